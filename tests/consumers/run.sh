#!/usr/bin/env bash
# Loads bin.dat where users load it: fixcode's into 16-bit words of an Icarus
# Verilog simulation with $readmemb (every word must be the file's code, and
# the simulator must not warn), flagrow's into numpy.loadtxt (a table of
# records x 1024 flags, each as the record's field gives it). Both on the
# examples and on a generated file of a few thousand records.
#
#   tests/consumers/run.sh BUILD      (needs iverilog and python3-numpy)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "consumers: $*" >&2; exit 1; }
python=
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import numpy' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || fail "no python3 with numpy"

# Records of signed decimals, and of fields whose text is binary digits (their
# code is the text itself), some empty: every code then holds binary digits
# only, as a memory of words does.
generated() {
  awk 'BEGIN {
    srand(20261231)
    for (row = 0; row < 3000; ++row) {
      line = row
      for (field = 0; field < 1 + int(rand() * 40); ++field) {
        kind = int(rand() * 4)
        if (kind == 0) value = (rand() < 0.5 ? "-" : "") int(rand() * 40) "." int(rand() * 10000)
        else if (kind == 1) value = substr("0110100111", 1 + int(rand() * 6), int(rand() * 5))
        else if (kind == 2) value = int(rand() * 2)
        else value = (rand() < 0.5 ? "-" : "") "0." int(rand() * 3000)
        line = line "," value
      }
      print line
    }
  }'
}

for input in examples generated; do
  for program in fixcode flagrow; do
    dir=$work/$input-$program
    mkdir -p "$dir"
    if [ "$input" = examples ]; then
      cp "$root/examples/$program/data.txt" "$dir/"
    else
      generated >"$dir/data.txt"
    fi
    (cd "$dir" && "$build/$program/$program" >/dev/null)
  done

  dir=$work/$input-fixcode
  tr ' ' '\n' <"$dir/bin.dat" | grep -v '^$' >"$dir/codes" || true
  words=$(wc -l <"$dir/codes")
  iverilog -g2005 -P "load.WORDS=$words" -o "$dir/load.vvp" "$here/readmemb.v"
  (cd "$dir" && vvp -n load.vvp >loaded 2>&1)
  if grep -qi 'warning\|error' "$dir/loaded"; then
    fail "$input: the simulator: $(grep -i 'warning\|error' "$dir/loaded" | head -n 3)"
  fi
  cmp -s "$dir/codes" "$dir/loaded" ||
    fail "$input: \$readmemb loads other words than bin.dat's codes: $(diff "$dir/codes" "$dir/loaded" | head -n 4)"
  echo "readmemb: $input, $words codes loaded into 16-bit words as they stand"

  (cd "$work/$input-flagrow" && "$python" "$here/loadtxt.py") || fail "$input: numpy.loadtxt"
done
