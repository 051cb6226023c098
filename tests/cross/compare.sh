#!/usr/bin/env bash
# Runs both programs of a native build and of a build for another platform on
# every case of the cross corpus (tests/cross/corpus.cpp) and fails when the
# two differ in bin.dat, the exit status, standard output or what a diagnostic
# names. Only two differences are the platform's own: Windows ends the lines of
# standard output with CR LF, and a failure's reason may be worded otherwise.
#
#   tests/cross/compare.sh NATIVE_BUILD OTHER_BUILD [RUNNER ...]
#
# RUNNER runs a program of the other build (qemu-aarch64, wine, ...).
set -euo pipefail
native=$(cd "$1" && pwd)
other=$(cd "$2" && pwd)
shift 2
runner=("$@")
suffix=""
[ -f "$other/fixcode/fixcode.exe" ] && suffix=.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$native/tests/crosscorpus" "$work/corpus"

failures=0
differs() {
  echo "compare: $1: $2 differs" >&2
  failures=$((failures + 1))
}

for case_dir in "$work"/corpus/*/; do
  name=$(basename "$case_dir")
  for program in fixcode flagrow; do
    for side in native other; do
      dir=$work/$side/$name-$program
      mkdir -p "$dir"
      cp -R "$case_dir". "$dir"
      if [ "$side" = native ]; then
        command=("$native/$program/$program")
      else
        command=("${runner[@]}" "$other/$program/$program$suffix")
      fi
      status=0
      (cd "$dir" && "${command[@]}" </dev/null >"$work/$side.out" 2>"$work/$side.err") || status=$?
      echo "$status" >"$work/$side.status"
      tr -d '\r' <"$work/$side.out" >"$work/$side.lines"
      # What a diagnostic names: "program: file", without the reason.
      sed 's/^\([^:]*: [^:]*\): .*$/\1/' "$work/$side.err" >"$work/$side.names"
    done
    what="$name, $program"
    cmp -s "$work/native.status" "$work/other.status" ||
      differs "$what" "the exit status ($(cat "$work/native.status") against $(cat "$work/other.status"))"
    cmp -s "$work/native.lines" "$work/other.lines" || differs "$what" "standard output"
    cmp -s "$work/native.names" "$work/other.names" ||
      differs "$what" "standard error ($(head -c 200 "$work/other.err"))"
    if [ -z "$suffix" ] && ! cmp -s "$work/native.out" "$work/other.out"; then
      differs "$what" "standard output's line ends"
    fi
    native_out=$work/native/$name-$program/bin.dat
    other_out=$work/other/$name-$program/bin.dat
    if [ -f "$native_out" ] || [ -f "$other_out" ]; then
      cmp -s "$native_out" "$other_out" || differs "$what" "bin.dat"
    fi
    rm -rf "$work/native/$name-$program" "$work/other/$name-$program"
  done
done
if [ "$failures" -ne 0 ]; then
  echo "compare: $failures differences between $native and $other" >&2
  exit 1
fi
echo "compare: $other writes what $native writes on $(ls "$work/corpus" | wc -l) cases"
