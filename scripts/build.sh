#!/usr/bin/env bash
# Configures (once) and builds everything into build/ with clang and Ninja; with --sanitize
# first, the sanitizer tree in build-asan/ instead (AddressSanitizer and UndefinedBehaviorSanitizer,
# no fuzz targets or benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build options=()
if [[ ${1:-} == --sanitize ]]; then
  dir=build-asan options=(-DVX_SANITIZE=ON)
  shift
fi
if [[ ! -f $dir/build.ninja ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
fi
cmake --build "$dir" "$@"
