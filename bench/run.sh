#!/usr/bin/env bash
# Times fixcode and flagrow on generated data sets beside the syscall floor and
# prints a table of medians. Not a test: the figures depend on the machine.
#
#   bench/run.sh [runs]     every data set, each program run `runs` times (11),
#                           then the peers (bench/peers.sh, 3 runs a cell)
#   bench/run.sh memory     peak memory of both programs on a 1 GB input
#
# BENCH_DIR: where the data sets go (default: a new temporary directory, removed
# afterwards); BEFORE: the build directory of an earlier version, whose
# programs are then timed in the same runs, for a side-by-side comparison.
# The floor is bench/floor.c, built here. A run of every set without BEFORE
# also writes its table to bench/speed.txt, which the documents' tables come
# from (bench/tables.py), and then times what one would write instead: awk,
# Python and iostreams peers and split parts on more cores (bench/peers.sh,
# which writes bench/peers.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBINCONV_BENCH=ON -DBINCONV_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 >/dev/null

args=(--gendata "$build/bench/gendata" --fixcode "$build/fixcode/fixcode"
      --flagrow "$build/flagrow/flagrow")
cc -O2 -o "$build/floor" "$root/bench/floor.c"
args+=(--floor "$build/floor")

if [ -n "${BEFORE:-}" ]; then
  args+=(--before-fixcode "$BEFORE/fixcode/fixcode" --before-flagrow "$BEFORE/flagrow/flagrow")
fi

if [ -n "${BENCH_DIR:-}" ]; then
  dir=$BENCH_DIR
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi

if [ "${1:-}" = memory ]; then
  # 600,000 pixel rows: about 1.1 GB of input.
  "$build/bench/runbench" "${args[@]}" --dir "$dir/memory" --sets pixels --rows 600000 --runs 1
elif [ -n "${BEFORE:-}" ]; then
  "$build/bench/runbench" "${args[@]}" --dir "$dir" --runs "${1:-11}"
else
  {
    echo "# bench/run.sh: ${1:-11} runs a cell, medians, on $(nproc) cores of"
    echo "# $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
    "$build/bench/runbench" "${args[@]}" --dir "$dir" --runs "${1:-11}"
  } | tee "$dir/speed.txt"
  cp "$dir/speed.txt" "$root/bench/speed.txt"
  BENCH_DIR=$dir "$root/bench/peers.sh"
fi
