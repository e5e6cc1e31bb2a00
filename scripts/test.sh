#!/usr/bin/env bash
# Sets up, builds, and runs every test (unit, GUI, end-to-end, the one-minute soaks and the
# 30-second fuzz runs) in an Xvfb server of its own, so it works from a plain terminal and in CI;
# then builds the sanitizer tree (build-asan/) and runs its unit, end-to-end and soak tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer (a test there gets a second try: LeakSanitizer's
# exit-time scan now and then crashes on its own while the GL driver's threads wind down, and a
# real report comes back on the second run; for the same reason the unit tests run there without
# the leak check, which the real programs keep in the end-to-end and soak runs). Arguments go to every CTest run;
# Last comes the Windows build (scripts/build-windows.sh: the libraries cross-built once into a
# cache, then both games, their tests and their downloads) and its tests under Wine
# (scripts/test-windows.sh).
# The list of skipped tests with their reasons closes it, with the time each part took, and the
# exit code fails if any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
timings=()
# timed LABEL COMMAND...: runs the command and notes how long it took.
timed() {
  local label=$1 started=$SECONDS code=0
  shift
  "$@" || code=$?
  timings+=("$(printf '%6d s  %s' $((SECONDS - started)) "$label")")
  return "$code"
}
timed "setup" scripts/setup.sh
timed "Linux build" scripts/build.sh
timed "sanitizer build" scripts/build.sh --sanitize
status=0
# Each run also writes a JUnit report, from which the skipped tests are listed at the end.
reports=("$PWD/build/Testing/all.junit.xml" "$PWD/build-asan/Testing/unit.junit.xml"
  "$PWD/build-asan/Testing/e2e.junit.xml" "$PWD/build-windows/Testing/windows.junit.xml")
rm -f "${reports[@]}"
timed "Linux tests" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure --timeout 600 --output-junit "${reports[0]}" \
  "$@" || status=$?
VX_NO_LEAK_CHECK=1 timed "sanitizer unit tests" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-asan --output-on-failure --timeout 600 -L 'unit' \
  --repeat until-pass:2 --output-junit "${reports[1]}" "$@" || status=$?
timed "sanitizer end-to-end and soak tests" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-asan --output-on-failure --timeout 600 -L 'e2e|soak' \
  --repeat until-pass:2 --output-junit "${reports[2]}" "$@" || status=$?
if timed "Windows build (libraries, games, packages)" scripts/build-windows.sh; then
  timed "Windows tests under Wine" scripts/test-windows.sh --output-junit "${reports[3]}" "$@" ||
    status=$?
else
  status=1
fi
scripts/skipped_tests.sh "${reports[@]}"
echo "Time taken:"
printf '  %s\n' "${timings[@]}"
exit "$status"
