#!/usr/bin/env bash
# reproducible.sh FIRST_PACKAGES SOURCE_DIR SCRATCH [CMAKE_OPTION...]
# Builds the packages a second time and checks that they are byte for byte those of the first
# build (FIRST_PACKAGES). The second build starts from a copy of the source tree in another
# folder (SCRATCH/src, built in its own build/ as the README's commands do), later, under another
# umask, time zone and locale, with the configure options of the first (CMAKE_OPTION...: its
# compiler launcher too, as a launcher such as ccache may rewrite the paths the compiler sees),
# and builds only what the packages hold. Both builds take SOURCE_DATE_EPOCH from the source tree's
# last commit. On a difference compare_packages.sh names the first differing file, and the
# scratch folder is kept for a look; on success it is removed.
set -euo pipefail
first=$1 src=$2 scratch=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

SOURCE_DATE_EPOCH=$("$src/scripts/source_date_epoch.sh" "$src")
export SOURCE_DATE_EPOCH
echo "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH ($(date -u -d "@$SOURCE_DATE_EPOCH"))"

rm -rf "$scratch"
mkdir -p "$scratch/src"
# The tree as it stands, uncommitted changes included: what git knows of and does not ignore,
# or without git everything but the build folders.
if git -C "$src" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$src" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$scratch/src"
else
  (cd "$src" && tar --exclude='./build*' -cf - .) | tar -xf - -C "$scratch/src"
fi

# Another umask, time zone and locale than the first build's.
if [[ $(umask) == 0002 ]]; then umask 0022; else umask 0002; fi
export TZ=XYZ-14
if [[ ${LC_ALL:-${LANG:-}} == C.UTF-8 ]]; then export LC_ALL=C; else export LC_ALL=C.UTF-8; fi
echo "second build in $scratch/src/build (umask $(umask), TZ=$TZ, LC_ALL=$LC_ALL)"

build=$scratch/src/build
cmake -S "$scratch/src" -B "$build" -G Ninja "$@" >"$scratch/configure.log" ||
  { cat "$scratch/configure.log"; exit 1; }
cmake --build "$build" --target package_contents >"$scratch/build.log" ||
  { tail -n 50 "$scratch/build.log"; exit 1; }
# Packing runs under umask 022 as every packing command does: the DEB generator gives the
# archive's members the modes of the files it wrote them from.
umask 0022
cpack --config "$build/CPackConfig.cmake" -B "$scratch/packages" >"$scratch/cpack.log" ||
  { cat "$scratch/cpack.log"; exit 1; }

"$here/compare_packages.sh" "$first" "$scratch/packages"
rm -rf "$scratch"
