#!/usr/bin/env bash
# Runs one fuzz target for a fixed time over its committed seed corpus:
#   run.sh <fuzzer> <seed-folder> <work-folder> <seconds>
# New inputs go to <work-folder>/corpus, so the committed seeds never change; an input that fails
# is kept as <work-folder>/crash-* (or leak-*, timeout-*) to replay with `<fuzzer> <file>`.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work/corpus"
exec "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=16384 \
     -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$seeds"
