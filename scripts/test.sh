#!/usr/bin/env bash
# Sets up, builds, and runs every test (unit, GUI, end-to-end, the one-minute soaks and the
# 30-second fuzz runs) in an Xvfb server of its own, so it works from a plain terminal and in CI;
# then builds the sanitizer tree (build-asan/) and runs its unit, end-to-end and soak tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer (a test there gets a second try: LeakSanitizer's
# exit-time scan now and then crashes on its own while the GL driver's threads wind down, and a
# real report comes back on the second run; for the same reason the unit tests run there without
# the leak check, which the real programs keep in the end-to-end and soak runs). Arguments go to every CTest run;
# the list of skipped tests with their reasons closes it, and the exit code fails if any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
scripts/build.sh --sanitize
status=0
# Each run also writes a JUnit report, from which the skipped tests are listed at the end.
reports=("$PWD/build/Testing/all.junit.xml" "$PWD/build-asan/Testing/unit.junit.xml"
  "$PWD/build-asan/Testing/e2e.junit.xml")
rm -f "${reports[@]}"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure --timeout 600 --output-junit "${reports[0]}" \
  "$@" || status=$?
VX_NO_LEAK_CHECK=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-asan --output-on-failure --timeout 600 -L 'unit' \
  --repeat until-pass:2 --output-junit "${reports[1]}" "$@" || status=$?
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build-asan --output-on-failure --timeout 600 -L 'e2e|soak' \
  --repeat until-pass:2 --output-junit "${reports[2]}" "$@" || status=$?
scripts/skipped_tests.sh "${reports[@]}"
exit "$status"
