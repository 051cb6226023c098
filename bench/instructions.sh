#!/usr/bin/env bash
# Counts the instructions of fixcode and flagrow on small copies of the
# benchmark's data sets with valgrind's callgrind, beside the syscall floor on
# the same file, and prints the instructions per value field beyond the floor.
# Unlike times, the counts do not move with the machine's load.
#
#   bench/instructions.sh [build-dir ...]     (default: build/bench, built first)
#
# With several build directories (of other versions, say), each gets a column,
# and each build's bin.dat must be the first build's: a difference fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
if [ ${#builds[@]} -eq 0 ]; then
  cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DBINCONV_BENCH=ON \
    -DBINCONV_TESTS=OFF >/dev/null
  cmake --build "$root/build/bench" -j 4 >/dev/null
  builds=("$root/build/bench")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
floor_c=${FLOOR_C:-$root/../shared/bench/floor.c}
cc -O2 -o "$work/floor" "$floor_c"
# (The newest build, given last, knows every data set.)
gendata=${builds[-1]}/bench/gendata

# The instructions of one run of a command in dir.
count() {
  (cd "$1" && shift && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
}

printf '%-10s %-8s %8s' "data set" program fields
for build in "${builds[@]}"; do printf ' %12s' "$(basename "$(dirname "$build")")/$(basename "$build")"; done
echo
for set_rows in pixels:2000 decimals:5000 missing:5000 short:20000 wide:50 numpy:3000 roundtrip:3000 rcsv:3000 gcrlf:3000; do
  set_name=${set_rows%%:*}
  mkdir -p "$work/$set_name"
  "$gendata" "$set_name" "${set_rows##*:}" >"$work/$set_name/data.txt"
  # Value fields handled: the commas of each record, at most 783.
  fields=$(awk -F, '{ n += (NF > 784 ? 783 : NF - 1) } END { print n }' "$work/$set_name/data.txt")
  for program in fixcode flagrow; do
    floor=$(count "$work/$set_name" "$work/floor" "$program")
    printf '%-10s %-8s %8d' "$set_name" "$program" "$fields"
    for build in "${builds[@]}"; do
      total=$(count "$work/$set_name" "$build/$program/$program")
      awk -v total="$total" -v floor="$floor" -v fields="$fields" \
        'BEGIN { printf " %12.1f", (total - floor) / fields }'
      if [ "$build" = "${builds[0]}" ]; then
        mv "$work/$set_name/bin.dat" "$work/$set_name/first.dat"
      elif ! cmp -s "$work/$set_name/bin.dat" "$work/$set_name/first.dat"; then
        echo
        echo "instructions: $build/$program/$program writes another bin.dat on $set_name" >&2
        exit 1
      fi
    done
    echo
  done
done
