#!/usr/bin/env bash
# Sets up, builds and starts ridgegun from its ready-to-run folder (it reads "models\..." and
# the textures by relative names).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build/gunner
exec ./ridgegun
