#!/usr/bin/env bash
# run_fuzzer.sh FUZZER CORPUS_DIR [SEED_DIR...]
# Runs a libFuzzer target for 30 seconds; a crash, leak or out-of-memory exits non-zero.
# A seed folder that does not exist (the shared real-world corpus beside a checkout is optional)
# is left out with a note on stderr; the target's own seeds still start the run.
set -euo pipefail
fuzzer=$1; corpus=$2; shift 2
seeds=()
for dir in "$@"; do
  if [[ -d $dir ]]; then
    seeds+=("$dir")
  else
    echo "run_fuzzer.sh: seed folder $dir is absent; left out" >&2
  fi
done
mkdir -p "$corpus"
artifacts="$corpus.findings/"
mkdir -p "$artifacts"
exec "$fuzzer" -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=1024 \
  -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$artifacts" "$corpus" "${seeds[@]}"
