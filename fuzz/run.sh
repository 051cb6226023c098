#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer) and runs each for a bounded time on
# the seed corpus. Fails on any finding; the input that caused it is kept in
# the work folder it names (make it a regression test).
#
#   fuzz/run.sh [seconds per target]      (default 30)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null
work=$(mktemp -d)
status=0
for target in fuzz_encodefield fuzz_flagfield fuzz_convert; do
  mkdir -p "$work/$target"
  # New inputs go to the work folder; the seed corpus is only read.
  if ! "$root/build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$target-" \
      "$work/$target" "$root/fuzz/corpus" >"$work/$target.log" 2>&1; then
    status=1
    echo "$target: FINDING (log and input in $work)"
    tail -n 40 "$work/$target.log"
    continue
  fi
  echo "$target: $(grep -E '^Done [0-9]+ runs' "$work/$target.log")"
done
[ "$status" -eq 0 ] && rm -rf "$work"
exit "$status"
