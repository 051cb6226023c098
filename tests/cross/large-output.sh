#!/usr/bin/env bash
# Has flagrow write more than 2 GiB (1,100,000 records "1,5", each a row of
# 2,048 bytes), as a 32-bit build must be able to, and checks the exit status,
# "Over!", the size and the last lines of bin.dat. Skips, saying so, where the
# disk lacks room.
#
#   tests/cross/large-output.sh FLAGROW [RUNNER ...]
set -euo pipefail
flagrow=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
records=1100000
size=$(((records + 1) * 2048)) # and the empty record after the last line feed
free_kib=$(df -Pk "$dir" | awk 'NR == 2 { print $4 }')
if [ "$free_kib" -lt $((size / 1024 + 512 * 1024)) ]; then
  echo "large-output: skipped: $((free_kib / 1024)) MiB free where $((size / 1048576 + 512)) MiB are needed"
  exit 0
fi
awk -v n="$records" 'BEGIN { for (i = 0; i < n; i++) print "1,5" }' >"$dir/data.txt"
fail() { echo "large-output: $*" >&2; exit 1; }
status=0
out=$(cd "$dir" && "$@" "$flagrow") || status=$?
[ "$status" -eq 0 ] || fail "flagrow ended with status $status"
[ "$out" = "Over!" ] || fail "standard output is '$out'"
[ "$(stat -c %s "$dir/bin.dat")" -eq "$size" ] || fail "bin.dat has $(stat -c %s "$dir/bin.dat") bytes, not $size"
row() { printf '%s' "$1"; for _ in $(seq 2 1023); do printf '0,'; done; printf '0\n'; }
expected=$( { row "1,"; row "0,"; } | od -An -c | tr -s ' ')
last=$(tail -c 4096 "$dir/bin.dat" | od -An -c | tr -s ' ')
[ "$last" = "$expected" ] || fail "the last two lines of bin.dat are not the last record's and the empty one's"
echo "large-output: bin.dat of $size bytes, its last lines whole"
