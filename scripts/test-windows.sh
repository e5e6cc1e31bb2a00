#!/usr/bin/env bash
# Runs the Windows build's tests (build-windows/, made by scripts/build-windows.sh) under Wine, in
# an Xvfb of its own (1280x1024, as the Linux tests): the unit tests that make sense on Windows, and the end-to-end runs of both
# games and of their installers. Arguments go to CTest (e.g. -L unit, -R arcade).
#
# Wine keeps its Windows side (registry, C: drive, the player's %APPDATA%) in a prefix: this one
# is build-windows/wine/, made on the first run (about half a minute). A persistent wineserver
# serves every test, so each program starts in a fraction of a second instead of seconds. A test
# gets a second try, as in the sanitizer tree: Wine's timing on a busy machine now and then
# fails a test that passes alone.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$PWD/build-windows
[[ -f $dir/CTestTestfile.cmake ]] || { echo "test-windows: build it first: scripts/build-windows.sh" >&2; exit 2; }

# Everything below runs in one Xvfb: Wine's desktop takes its size from the display its
# services first meet, and every program of the run shares those services.
if [[ -z ${VX_WINDOWS_TESTS_SCREEN:-} ]]; then
  VX_WINDOWS_TESTS_SCREEN=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

export WINEPREFIX=$dir/wine WINEDEBUG=-all WINEARCH=win64
# No .NET or Internet Explorer stand-ins: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's services outlive the programs that start them and keep their open files: they are
# started here with none of this script's output streams (see scripts/wine_run.sh). Those the
# build left (painting the art) are ended first: they met no display.
wineserver -k 2>/dev/null || true
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  started=$SECONDS
  /usr/lib/wine/wine64 wineboot --init </dev/null >/dev/null 2>&1
  wineserver -w
  echo "test-windows: Wine prefix made in $((SECONDS - started)) s" >&2
fi
wineserver -p </dev/null >/dev/null 2>&1 || true
/usr/lib/wine/wine64 wineboot </dev/null >/dev/null 2>&1
trap 'wineserver -k 2>/dev/null || true' EXIT

ctest --test-dir "$dir" --output-on-failure --timeout 600 --repeat until-pass:2 "$@"
