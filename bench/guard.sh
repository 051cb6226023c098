#!/usr/bin/env bash
# CI's guard on speed: counts the instructions a value field beyond the floor
# of both programs on the benchmark's small sets and on the files of one shape
# of field each (bench/instructions.sh, x86-64 under callgrind), prints them
# beside the figures recorded in bench/instructions.txt, and fails when one
# exceeds its budget: the recorded figure plus 5 %, and at least 3
# instructions. Counts are the same from run to run for one compiler, so a
# figure beyond its budget is a change of the code, not noise: either mend it,
# or record the new figure in bench/instructions.txt in the same commit and
# say why there.
#
#   bench/guard.sh          (needs valgrind and libbenchmark-dev)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
recorded=$root/bench/instructions.txt
cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DBINCONV_BENCH=ON \
  -DBINCONV_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" -j 4 >/dev/null
counts=$(mktemp)
trap 'rm -f "$counts"' EXIT
{
  "$root/bench/instructions.sh" "$root/build/bench"
  "$root/bench/instructions.sh" --shapes "$root/build/bench"
} >"$counts"
awk -v recordedFile="$recorded" '
  BEGIN {
    while ((getline line < recordedFile) > 0) {
      if (line ~ /^#/ || line ~ /^[[:space:]]*$/) continue
      split(line, f, " ")
      budget[f[1] " " f[2]] = f[3]
    }
    printf "%-11s %-8s %10s %10s %10s\n", "set", "program", "recorded", "now", "budget"
  }
  $1 == "data" || $1 == "shape" { next }
  {
    key = $1 " " $2
    now = $4
    if (!(key in budget)) {
      printf "%-11s %-8s %10s %10.1f %10s  no figure recorded\n", $1, $2, "-", now, "-"
      failures++
      next
    }
    margin = budget[key] * 0.05
    if (margin < 0) margin = -margin
    if (margin < 3) margin = 3
    limit = budget[key] + margin
    over = now > limit
    printf "%-11s %-8s %10.1f %10.1f %10.1f%s\n", $1, $2, budget[key], now, limit, over ? "  OVER" : ""
    failures += over
  }
  END {
    if (failures > 0) {
      printf "guard: %d counts beyond their budgets (bench/instructions.txt says how to record a new figure)\n", failures
      exit 1
    }
    print "guard: every count within its budget"
  }' "$counts"
