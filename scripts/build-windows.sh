#!/usr/bin/env bash
# Cross-builds both games for 64-bit Windows on this Debian machine (MinGW-w64, run under Wine).
#
# 1. Installs the Debian packages it needs when they are missing (through sudo when not root).
# 2. Builds the libraries the games link, from Debian's own source packages, once: SDL2,
#    FreeType, libjpeg-turbo and FLTK as static Windows libraries, and GoogleTest for the unit
#    tests. Each lands in a cache outside the checkout, in a folder named after its version:
#      ${XDG_CACHE_HOME:-$HOME/.cache}/vxgloam-ridgegun/windows/<library>-<version>/
#    A folder is only ever made whole: the library is built and installed in a temporary folder
#    beside it and renamed into place at the end, so an interrupted run leaves no half-filled
#    folder and the next run builds that library again from the start. Folders that exist are
#    not looked at again: a second run takes seconds.
# 3. Builds the games, their tests and the Windows benchmark into build-windows/ with
#    cmake/mingw-w64-x86_64.cmake, and their downloads into build-windows/packages/: a portable
#    zip and an installer per game (build_games below).
#
#   scripts/build-windows.sh [--libraries | --no-packages] [cmake --build arguments...]
set -euo pipefail
shopt -s inherit_errexit  # a failure inside $(...) ends the script too
cd "$(dirname "$0")/.."
checkout=$(pwd)
toolchain=$checkout/cmake/mingw-w64-x86_64.cmake

# The versions built, as Debian's source packages name them (the cache folders are named after
# them). A new version is a new folder: the old one is simply no longer used. FLTK's images
# library links libjpeg-turbo's, so FLTK's folder also names the libjpeg-turbo it was built with.
sdl2_version=2.26.5+dfsg-1
freetype_version=2.12.1+dfsg-5+deb12u4
jpeg_version=1:2.1.5-2
fltk_version=1.3.11-2
# Where each comes from: bookworm's fltk1.3 source files could not be fetched from the mirror
# (404); trixie's 1.3.11 builds unchanged.
fltk_suite=trixie

packages=(
  cmake ninja-build pkg-config xz-utils g++ libx11-dev
  mingw-w64 g++-mingw-w64-x86-64-posix nasm
  wine64 wine nsis zip unzip googletest libglm-dev libstb-dev fonts-liberation
  xvfb xauth xdotool x11-utils imagemagick
)

log() { echo "build-windows: $*" >&2; }

install_missing() {
  local missing=() p status
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
  done
  ((${#missing[@]} == 0)) && return 0
  log "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# --- Debian's source packages -------------------------------------------------------------
#
# The machine's apt sources usually list binary packages only. The project adds a deb-src
# entry of its own (its own file, so the machine's entries are never edited), with the mirror,
# components and signing key of the machine's own Debian entry: apt then fetches the sources
# from the same mirror and checks them against the same signed indexes.

apt_file=/etc/apt/sources.list.d/vxgloam-ridgegun-src.sources
sources_ready=0

# Prints "URIs|Components|Signed-By" of the machine's Debian bookworm entry.
machine_debian_entry() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$apt_file" ]] || continue
    awk -v RS= -F '\n' '
      {
        types = uris = suites = comps = key = ""
        for (i = 1; i <= NF; i++) {
          line = $i
          if (line ~ /^#/) continue
          split(line, kv, /:[ \t]*/)
          value = substr(line, index(line, ":") + 1); sub(/^[ \t]+/, "", value)
          if (kv[1] == "Types") types = value
          else if (kv[1] == "URIs") uris = value
          else if (kv[1] == "Suites") suites = value
          else if (kv[1] == "Components") comps = value
          else if (kv[1] == "Signed-By") key = value
        }
        if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ / bookworm /) {
          print uris "|" comps "|" key; exit
        }
      }' "$f"
  done | head -n 1
}

prepare_sources() {
  ((sources_ready)) && return 0
  local entry uris comps key wanted
  entry=$(machine_debian_entry)
  if [[ -n $entry ]]; then
    IFS='|' read -r uris comps key <<<"$entry"
  else
    # A machine with one-line sources.list entries only: Debian's own mirror and key.
    uris=http://deb.debian.org/debian comps=main
    key=/usr/share/keyrings/debian-archive-keyring.gpg
  fi
  wanted=$(for suite in bookworm "$fltk_suite"; do
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uris" "$suite" "$comps"
    [[ -n $key ]] && printf 'Signed-By: %s\n' "$key"
    echo
  done)
  if [[ ! -f $apt_file || "$(cat "$apt_file")" != "$wanted" ]]; then
    log "adding the source package entry $apt_file"
    printf '%s\n' "$wanted" | "${sudo_cmd[@]}" tee "$apt_file" >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  sources_ready=1
}

# fetch_source PACKAGE VERSION: prints the path of the upstream tarball, downloaded once into
# the cache's sources/ folder. Only that tarball is used, and only it is required: the mirror
# has been seen to answer 404 for a package's .dsc and Debian changes while serving its upstream
# tarball. So a failed fetch is forgiven when the tarball came through, and the tarball is
# checked here against the SHA-256 the signed index gives for it.
fetch_source() {
  local package=$1 version=$2 upstream tarball entry name sum
  upstream=${version#*:}
  upstream=${upstream%-*}
  tarball=$(compgen -G "$cache/sources/${package}_${upstream}.orig.tar.*" | head -n 1 || true)
  if [[ -n $tarball ]]; then
    echo "$tarball"
    return 0
  fi
  prepare_sources
  mkdir -p "$cache/sources"
  # 'URI' NAME SIZE SHA256:HASH, one line per file of the source package.
  entry=$(apt-get source -qq --print-uris "$package=$version" |
    grep -F "_${upstream}.orig.tar." | head -n 1) ||
    { log "apt knows no $package $version (is the deb-src entry in $apt_file?)"; return 1; }
  name=$(awk '{print $2}' <<<"$entry")
  sum=$(grep -o 'SHA256:[0-9a-f]*' <<<"$entry") ||
    { log "no SHA-256 for $name in the index"; return 1; }
  # apt downloads as its own user, who cannot write into root's home: root's run says
  # outright that it downloads as root rather than have apt warn about it.
  local as_root=()
  [[ $(id -u) -eq 0 ]] && as_root=(-o APT::Sandbox::User=root)
  (cd "$cache/sources" && apt-get source -qq "${as_root[@]}" --download-only "$package=$version" >&2) ||
    log "$package $version: some of the package's files could not be fetched; its upstream tarball is all that is needed"
  tarball=$cache/sources/$name
  if [[ ! -f $tarball ]] || ! echo "${sum#SHA256:}  $tarball" | sha256sum --check --quiet --status; then
    rm -f "$tarball"
    log "$package $version: the upstream tarball $name could not be fetched intact"
    return 1
  fi
  echo "$tarball"
}

# --- The library cache --------------------------------------------------------------------

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vxgloam-ridgegun/windows
prefixes=()   # the cache folders the games build against, filled as they are made

key_name() { local v=${2#*:}; echo "$1-$v"; }

# in_cache NAME VERSION: true when the folder exists (and records it among the prefixes).
in_cache() {
  local key
  key=$cache/$(key_name "$1" "$2")
  prefixes+=("$key")
  if [[ -d $key ]]; then
    log "$1 ${2#*:}: cached"
    return 0
  fi
  return 1
}

# cmake_library NAME VERSION SOURCE_DIR [CMAKE OPTIONS...]: configures, builds and installs a
# CMake project into NAME-VERSION: installed with DESTDIR into the work folder, then renamed
# into place. The install prefix is the final folder, so the paths written into pkg-config and
# CMake package files are the ones the games will use.
cmake_library() {
  local name=$1 version=$2 source=$3 key started=$SECONDS deps
  shift 3
  key=$cache/$(key_name "$name" "$version")
  local work=$cache/.work-$(key_name "$name" "$version")
  mkdir -p "$work"
  # All prefixes made so far but this one: FLTK finds libjpeg-turbo among them.
  deps=$(IFS=';'; echo "${prefixes[*]:0:${#prefixes[@]}-1}")
  log "$name ${version#*:}: building"
  cmake -S "$source" -B "$work/build" -G Ninja --log-level=WARNING -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVX_WINDOWS_PREFIX="$deps" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$key" "$@" >"$work/configure.log" ||
    { cat "$work/configure.log"; return 1; }
  cmake --build "$work/build" >"$work/build.log" || { tail -n 50 "$work/build.log"; return 1; }
  DESTDIR=$work/stage cmake --install "$work/build" >/dev/null
  mv -T "$work/stage$key" "$key"
  rm -rf "$work"
  log "$name ${version#*:}: built in $((SECONDS - started)) s"
}

# debian_library NAME VERSION PACKAGE [CMAKE OPTIONS...]: a library from Debian's source
# package, the upstream tarball as it is (Debian's patches are for its Linux build). VERSION may
# carry "+jpegVERSION" (FLTK): the package's own version is what comes before it.
debian_library() {
  local name=$1 version=$2 package=$3 tarball src
  shift 3
  in_cache "$name" "$version" && return 0
  tarball=$(fetch_source "$package" "${version%%+jpeg*}")
  src=$cache/.work-$(key_name "$name" "$version")/src
  rm -rf "${src%/src}"
  mkdir -p "$src"
  tar -C "$src" --strip-components=1 -xf "$tarball"
  cmake_library "$name" "$version" "$src" "$@"
}

build_libraries() {
  debian_library libjpeg-turbo "$jpeg_version" libjpeg-turbo \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=ON -DWITH_TURBOJPEG=ON
  local jpeg_prefix=${prefixes[-1]}

  debian_library freetype "$freetype_version" freetype \
    -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE

  debian_library sdl2 "$sdl2_version" libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

  # FLTK's folder names the libjpeg-turbo it links; it sees only that prefix.
  local saved=("${prefixes[@]}")
  prefixes=("$jpeg_prefix")
  debian_library fltk "$fltk_version+jpeg${jpeg_version#*:}" fltk1.3 \
    -DOPTION_USE_GL=ON -DOPTION_BUILD_SHARED_LIBS=OFF -DFLTK_BUILD_TEST=OFF \
    -DOPTION_USE_SYSTEM_ZLIB=OFF -DOPTION_USE_SYSTEM_LIBPNG=OFF -DOPTION_USE_SYSTEM_LIBJPEG=ON
  prefixes=("${saved[@]}" "${prefixes[-1]}")

  # GoogleTest from the googletest package's sources (the same version the Linux build uses).
  local gtest_version
  gtest_version=$(dpkg-query -W -f='${Version}' googletest)
  if ! in_cache googletest "$gtest_version"; then
    cmake_library googletest "$gtest_version" /usr/src/googletest \
      -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF
  fi
}

# --- The games ----------------------------------------------------------------------------

# The games' own build: configures build-windows/ once with the toolchain and the cache's
# prefixes (a new prefix list, after a library's version changed, configures it again), then
# builds both games, their tests and the packages.
build_games() {
  local dir=$checkout/build-windows prefix_list
  prefix_list=$(IFS=';'; echo "${prefixes[*]}")
  if [[ ! -f $dir/build.ninja ]] ||
    ! grep -qxF "VX_WINDOWS_PREFIX:STRING=$prefix_list" "$dir/CMakeCache.txt"; then
    log "configuring $dir"
    cmake -S "$checkout" -B "$dir" -G Ninja --log-level=WARNING \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DVX_WINDOWS_PREFIX="$prefix_list" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  local started=$SECONDS
  cmake --build "$dir" "${build_args[@]}"
  log "games built in $((SECONDS - started)) s"
  if ((make_packages)); then
    started=$SECONDS
    cmake --build "$dir" --target windows_packages
    log "packages made in $((SECONDS - started)) s: $dir/packages/"
  fi
}

# --- Main ---------------------------------------------------------------------------------

# --libraries: the library cache only; --no-packages: the games without their packages.
# Other arguments go to the games' build (cmake --build), e.g. --target VxGloam.
libraries_only=0 make_packages=1 build_args=()
for argument in "$@"; do
  case $argument in
    --libraries) libraries_only=1 ;;
    --no-packages) make_packages=0 ;;
    *) build_args+=("$argument") ;;
  esac
done

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

install_missing
mkdir -p "$cache"
# One run at a time per cache; what an interrupted run left behind is cleared first.
exec 9>"$cache/.lock"
flock 9
rm -rf "$cache"/.work-*
trap 'rm -rf "$cache"/.work-*' EXIT

build_libraries
(IFS=';'; echo "${prefixes[*]}") >"$cache/prefixes"
((libraries_only)) || build_games
