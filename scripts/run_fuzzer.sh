#!/usr/bin/env bash
# run_fuzzer.sh FUZZER CORPUS_DIR [SEED_DIR...]
# Runs a libFuzzer target for 30 seconds; a crash, leak or out-of-memory exits non-zero.
set -euo pipefail
fuzzer=$1; corpus=$2; shift 2
mkdir -p "$corpus"
artifacts="$corpus.findings/"
mkdir -p "$artifacts"
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=1024 \
  -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "$@"
