#!/usr/bin/env bash
# Runs the end-to-end tests with both programs under valgrind's memcheck: any
# memory error or leak changes a program's exit status or standard error, which
# the tests compare exactly. The tests of huge inputs are left out (too slow).
#
#   tests/valgrind.sh [build-dir]      (default: build/release, built first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
if [ "$build" = "$root/build/release" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release >/dev/null
fi
export BINCONV_RUN_UNDER="valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible -q"
ctest --test-dir "$build" --output-on-failure -j 4 --no-tests=error \
  -R '^(Fixcode|Flagrow|BothPrograms/Failure)\.|Faults\.(OddBytes|HundredThousand|EveryLine|KilledRun)'
