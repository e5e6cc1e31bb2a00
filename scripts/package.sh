#!/usr/bin/env bash
# Sets up, builds, and packs each game as a Debian package into build/packages/
# (vxgloam_*.deb, ridgegun_*.deb), then checks them with lintian, desktop-file-validate and
# appstreamcli validate.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
rm -rf build/packages
# The packages' archive members take the modes of the files cpack writes them from.
umask 022
cpack --config build/CPackConfig.cmake -B build/packages
rm -rf build/packages/_CPack_Packages
dist/e2e/check_packages.sh build/packages
ls build/packages/*.deb
