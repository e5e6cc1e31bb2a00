#!/usr/bin/env bash
# Sets up, builds, and runs every test (unit, GUI, end-to-end and the 30-second fuzz runs) in an
# Xvfb server of its own, so it works from a plain terminal and in CI. CTest's summary closes it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure --timeout 600 "$@"
