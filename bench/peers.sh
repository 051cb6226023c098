#!/usr/bin/env bash
# Times fixcode beside what one would write in its place: an awk program, a
# Python program (the csv module, float and int) and a C++ program built on
# the definition (fieldCode) with iostreams (bench/peers/), and the syscall
# floor. Each peer's bin.dat is compared with fixcode's (cmp) before it is
# timed. Then what more cores give: data.txt split at line feeds into parts,
# converted side by side, the outputs joined. Not a test: the figures depend
# on the machine.
#
#   bench/peers.sh [runs]     (3) medians of that many runs, side by side
#
# Writes its table to standard output and to bench/peers.txt, which the
# documents' tables are made from (bench/tables.py). BENCH_DIR: where the data
# goes (default: a new temporary directory). Needs python3 (and awk, which
# every Debian has).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
build=$root/build/bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBINCONV_BENCH=ON -DBINCONV_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 >/dev/null
cc -O2 -o "$build/floor" "$root/bench/floor.c"
if [ -n "${BENCH_DIR:-}" ]; then
  dir=$BENCH_DIR
else
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
fi

# The seconds one run of a command takes in a folder.
seconds() {
  local folder=$1
  shift
  (cd "$folder" && TIMEFORMAT=%R && { time "$@" >/dev/null 2>&1; } 2>&1)
}
median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

fixcode=$build/fixcode/fixcode
peers=("awk -f $root/bench/peers/fixcode.awk data.txt >bin.dat"
  "python3 $root/bench/peers/fixcode.py"
  "$build/bench/peer_iostreams")
out=$root/bench/peers.txt
{
  echo "# bench/peers.sh: median seconds of $runs runs side by side, $(nproc) cores,"
  echo "# $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
  printf '%-9s %7s %8s %9s %9s %9s %9s %9s\n' set rows inputMB fixcode awk python iostreams floor
} >"$out"
cat "$out"
# A tenth of each set's rows: the peers take a hundred times fixcode's time.
for entry in pixels:6000 decimals:10000 numpy:2000 table:4000; do
  set=${entry%%:*}
  rows=${entry#*:}
  folder=$dir/peers-$set
  mkdir -p "$folder"
  "$build/bench/gendata" "$set" "$rows" >"$folder/data.txt"
  (cd "$folder" && "$fixcode" >/dev/null && mv bin.dat expected.dat)
  for peer in "${peers[@]}"; do
    (cd "$folder" && eval "$peer" >/dev/null)
    if ! cmp -s "$folder/bin.dat" "$folder/expected.dat"; then
      echo "peers: $peer writes another bin.dat than fixcode on $set" >&2
      exit 1
    fi
  done
  declare -A times=()
  for run in $(seq "$runs"); do
    times[fixcode]+="$(seconds "$folder" "$fixcode") "
    times[floor]+="$(seconds "$folder" "$build/floor" fixcode) "
    for i in "${!peers[@]}"; do
      times[$i]+="$(cd "$folder" && TIMEFORMAT=%R && { time eval "${peers[$i]}" >/dev/null 2>&1; } 2>&1) "
    done
  done
  row=$(printf '%-9s %7d %8.1f' "$set" "$rows" "$(du -m --apparent-size "$folder/data.txt" | cut -f1)")
  for name in fixcode 0 1 2 floor; do
    row+=$(printf ' %9.3f' "$(printf '%s\n' ${times[$name]} | median)")
  done
  echo "$row" | tee -a "$out"
  unset times
done

# More cores: the pixels set split at line feeds into as many parts as there
# are cores (at most 8), each converted in a folder of its own side by side,
# the outputs joined in order. Each part's run adds a final empty record, so
# the join drops each part's last line (fixcode's empty line) but the last.
folder=$dir/cores
mkdir -p "$folder"
"$build/bench/gendata" pixels >"$folder/data.txt"
parts=$(($(nproc) < 8 ? $(nproc) : 8))
whole=$(for run in $(seq "$runs"); do seconds "$folder" "$fixcode"; done | median)
split_s=0 convert_s=0 join_s=0
for run in $(seq "$runs"); do
  rm -rf "$folder/part."*
  start=$(date +%s.%N)
  (cd "$folder" && split -n "l/$parts" -d data.txt part.)
  middle=$(date +%s.%N)
  for part in "$folder"/part.*; do
    mkdir "$part.d" && mv "$part" "$part.d/data.txt"
    (cd "$part.d" && "$fixcode" >/dev/null) &
  done
  wait
  converted=$(date +%s.%N)
  for part in "$folder"/part.*.d; do head -n -1 "$part/bin.dat"; done >"$folder/joined.dat"
  echo >>"$folder/joined.dat"
  end=$(date +%s.%N)
  split_s="$split_s $(awk -v a="$middle" -v b="$start" 'BEGIN { print a - b }')"
  convert_s="$convert_s $(awk -v a="$converted" -v b="$middle" 'BEGIN { print a - b }')"
  join_s="$join_s $(awk -v a="$end" -v b="$converted" 'BEGIN { print a - b }')"
done
(cd "$folder" && "$fixcode" >/dev/null)
if ! cmp -s "$folder/joined.dat" "$folder/bin.dat"; then
  echo "peers: the joined parts differ from one run's bin.dat" >&2
  exit 1
fi
{
  echo "# more cores: the pixels set ($(du -m --apparent-size "$folder/data.txt" | cut -f1) MB), one run, and split into parts converted side by side"
  printf '%-9s %5s %9s %9s %9s %9s\n' cores parts whole split convert join
  printf '%-9s %5d %9.3f %9.3f %9.3f %9.3f\n' "$(nproc)" "$parts" "$whole" \
    "$(printf '%s\n' $split_s | tail -n +2 | median)" "$(printf '%s\n' $convert_s | tail -n +2 | median)" \
    "$(printf '%s\n' $join_s | tail -n +2 | median)"
} | tee -a "$out"
