#!/bin/sh
# wine_run.sh PROGRAM.exe [ARGUMENTS...] - runs a Windows program of the build under Wine's
# 64-bit loader: the art generators at build time and the unit tests under CTest (the Windows
# toolchain names this script as the tree's emulator).
#
# Wine's first program in a prefix also starts its services (wineserver, winedevice.exe, ...),
# which inherit that program's open files and outlive it, for seconds or, with a persistent
# wineserver, for good. Given the pipe that Ninja or CTest reads the program's output from, they
# would hold it open, and the build step would never end. So the program writes into files here,
# which are passed on when it ends; the services keep nothing but those deleted files.
#
# WINEPREFIX, when unset, is the folder `wine` of the build tree the program lies in (the
# nearest folder above it that holds CMakeCache.txt): made on first use.
set -u
if [ -z "${WINEPREFIX:-}" ]; then
  dir=$(cd "$(dirname "$1")" && pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" = / ] && dir=$(cd "$(dirname "$1")" && pwd)
  export WINEPREFIX="$dir/wine"
fi
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or Internet Explorer stand-ins: nothing needs them, and their installers would ask.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
/usr/lib/wine/wine64 "$@" </dev/null >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"
