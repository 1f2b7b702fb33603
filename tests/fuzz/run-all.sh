#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for a bounded time each, starting from the corpus
# kept in tests/fuzz/corpus/<name> (nrbf: the golden saves; json and rank_form: their seeds
# folders, which CTest's short runs share). New inputs go to the build folder;
# a finding is written there as crash-* and fails the run.
#   tests/fuzz/run-all.sh <folder of the fuzz_* programs> <seconds per target>
set -euo pipefail
bin_dir=$1
seconds=${2:-30}
source_dir=$(cd "$(dirname "$0")" && pwd)
status=0
for fuzzer in "$bin_dir"/fuzz_*; do
  [[ -x $fuzzer && -f $fuzzer ]] || continue
  name=$(basename "$fuzzer"); name=${name#fuzz_}
  seeds=$source_dir/corpus/$name
  case $name in
    nrbf) seeds=$source_dir/../data/golden ;;
    json) seeds=$source_dir/json_seeds ;;
    rank_form) seeds=$source_dir/rank_seeds ;;
  esac
  work=$bin_dir/corpus-$name
  mkdir -p "$work" "$bin_dir/findings"
  echo "== fuzz_$name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
       -max_len=8192 -print_final_stats=1 -artifact_prefix="$bin_dir/findings/$name-" \
       "$work" "$seeds" > "$bin_dir/fuzz_$name.log" 2>&1; then
    echo "fuzz_$name found a problem (input in $bin_dir/findings):"
    tail -n 40 "$bin_dir/fuzz_$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$bin_dir/fuzz_$name.log" | tr '\n' ' '; echo
  fi
done
exit $status
