#!/usr/bin/env bash
# Sets up, builds and starts VxGloam from its ready-to-run folder (it opens "data\..." and
# "bs.vxt" by bare relative names).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build/arcade
exec ./VxGloam
