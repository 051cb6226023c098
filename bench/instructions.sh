#!/usr/bin/env bash
# Counts the instructions of fixcode and flagrow on small copies of the
# benchmark's data sets, beside the syscall floor (bench/floor.c) on the same
# file, and prints the instructions per value field beyond the floor: figures
# that do not move with the machine's load. An x86-64 or i686 build is counted
# with valgrind's callgrind, a build for 64-bit or 32-bit ARM or for s390x
# under qemu-user with its instruction-counting plugin (built once, from
# Debian's qemu source of the installed version, into build/qemu-insn), each
# beside the floor built for its processor.
#
#   bench/instructions.sh                 x86-64, aarch64 and armhf side by side
#                                         (build/bench and two cross builds, built
#                                         first), also written to bench/counts.txt
#                                         (bench/counts-shapes.txt with --shapes),
#                                         which the documents' tables come from
#   bench/instructions.sh build-dir ...   a column for each build given (of other
#                                         versions, say)
#   bench/instructions.sh --shapes ...    the same for files of one shape of
#                                         field each (a space before a number,
#                                         NA, dates, ...) and for gendata's
#                                         framed set (random frames around
#                                         random bodies) in place of the sets
#   bench/instructions.sh --totals ...    each program's whole count a value
#                                         field and the floor's, "program/floor",
#                                         in place of the difference, not
#                                         recorded: the floors differ from one
#                                         processor to the next (its plain scan
#                                         of the commas compiles to more
#                                         instructions a byte on one than on
#                                         another), so this is how two
#                                         processors compare on fields of many
#                                         bytes (with --shapes too, either first)
#
# Each build's bin.dat must be the first build's: a difference fails. Needs
# valgrind, and for the ARM builds the cross compilers, qemu-user, dpkg-dev
# and libglib2.0-dev.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shapes=false
totals=false
while true; do
  case "${1:-}" in
    --shapes) shapes=true ;;
    --totals) totals=true ;;
    *) break ;;
  esac
  shift
done
builds=()
for build in "$@"; do builds+=("$(cd "$build" && pwd)"); done
record=/dev/null
if [ ${#builds[@]} -eq 0 ]; then
  $totals || record=$root/bench/counts$($shapes && echo -shapes || true).txt
  cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DBINCONV_BENCH=ON \
    -DBINCONV_TESTS=OFF >/dev/null
  cmake --build "$root/build/bench" -j 4 >/dev/null
  builds=("$root/build/bench")
  for triple in aarch64-linux-gnu arm-linux-gnueabihf; do
    cmake -S "$root" -B "$root/build/bench-$triple" --toolchain "$root/cmake/toolchains/$triple.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DBINCONV_TESTS=OFF >/dev/null
    cmake --build "$root/build/bench-$triple" -j 4 >/dev/null
    builds+=("$root/build/bench-$triple")
  done
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
floor_c=$root/bench/floor.c
# The data sets come from this checkout's generator.
gendata=$root/build/bench/bench/gendata
if [ ! -x "$gendata" ] || [ "$gendata" -ot "$root/bench/gendata.cpp" ]; then
  cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DBINCONV_BENCH=ON \
    -DBINCONV_TESTS=OFF >/dev/null
  cmake --build "$root/build/bench" -j 4 --target gendata >/dev/null
fi

# The processor a program is for, from its ELF header's machine field.
machine() {
  local field
  field=$(od -An -tu2 -j18 -N2 "$1" | tr -d ' ')
  if [ "$field" = 62 ]; then
    echo x86-64
  elif [ "$field" = 183 ]; then
    echo aarch64
  elif [ "$field" = 40 ]; then
    echo armhf
  elif [ "$field" = 3 ]; then
    echo i686
  elif [ "$field" = 5632 ]; then
    # (22, in the big-endian header of s390x, read as little-endian.)
    echo s390x
  else
    echo "instructions: $1 is for a processor this script does not count" >&2
    exit 1
  fi
}

# qemu's plugin that counts the instructions a program runs.
plugin=$root/build/qemu-insn/libinsn.so
make_plugin() {
  [ -f "$plugin" ] && return
  local dir=$root/build/qemu-insn version
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts"
  version=$(dpkg-query -W -f '${source:Version}' qemu-user)
  # The machine's own mirrors, for source packages, in a list of our own.
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$list" ] && sed -n 's/^deb /deb-src /p' "$list"
  done >"$dir/parts/sources.list"
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] && sed 's/^Types: deb$/Types: deb-src/' "$sources" >"$dir/parts/$(basename "$sources")"
  done
  local apt=(-o Dir::Etc::SourceList="$dir/parts/sources.list" -o Dir::Etc::SourceParts="$dir/parts"
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1)
  apt-get "${apt[@]}" update -qq >/dev/null
  (cd "$dir" && apt-get "${apt[@]}" source --download-only -qq "qemu=$version" >/dev/null 2>&1)
  local upstream=${version#*:}
  upstream=${upstream%-*}
  tar -xf "$dir/qemu_$upstream.orig.tar.xz" -C "$dir" --wildcards --strip-components=1 \
    '*/include/qemu/qemu-plugin.h' '*/tests/plugin/insn.c'
  gcc -shared -fPIC -O2 -o "$plugin" "$dir/tests/plugin/insn.c" -I"$dir/include/qemu" \
    $(pkg-config --cflags glib-2.0)
}

# The floor for a processor, built once (the ARM ones static, for qemu-user).
floor_for() {
  local floor=$work/floor-$1
  if [ ! -x "$floor" ]; then
    if [ "$1" = x86-64 ]; then
      cc -O2 -o "$floor" "$floor_c"
    elif [ "$1" = aarch64 ]; then
      aarch64-linux-gnu-gcc -O2 -static -o "$floor" "$floor_c"
    elif [ "$1" = i686 ]; then
      i686-linux-gnu-gcc -O2 -static -o "$floor" "$floor_c"
    elif [ "$1" = s390x ]; then
      s390x-linux-gnu-gcc -O2 -static -o "$floor" "$floor_c"
    else
      arm-linux-gnueabihf-gcc -O2 -static -o "$floor" "$floor_c"
    fi
  fi
  echo "$floor"
}

# The instructions of one run of a command for a processor in dir.
count() {
  local arch=$1 dir=$2 qemu=qemu-aarch64
  shift 2
  if [ "$arch" = x86-64 ] || [ "$arch" = i686 ]; then
    (cd "$dir" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  else
    [ "$arch" = armhf ] && qemu=qemu-arm
    [ "$arch" = s390x ] && qemu=qemu-s390x
    (cd "$dir" && "$qemu" -plugin "$plugin",inline=on -d plugin "$@" 2>&1 >/dev/null |
      sed -n 's/^insns: \([0-9]*\).*/\1/p')
  fi
}

arches=()
for build in "${builds[@]}"; do
  arch=$(machine "$build/fixcode/fixcode")
  arches+=("$arch")
  [ "$arch" = x86-64 ] || [ "$arch" = i686 ] || make_plugin
done

# What is counted: a data set of gendata's and its rows, or with --shapes a
# name and the texts of a file's fields (one of them at random for each).
if $shapes; then
  inputs=(
    "bare|shape:123.45"
    "spacebefore|shape: 123.45"
    "spaceafter|shape:123.45 "
    "tabbefore|shape:"$'\t'"123.45"
    "plus|shape:+123.45"
    "quoted|shape:\"123.45\""
    "fivedigits|shape:12345"
    "epoch|shape:1767139200"
    "NA|shape:NA"
    "nan|shape:nan|NaN|-nan"
    "inf|shape:inf|-inf|Inf"
    "nulls|shape:null|None|N/A|?|-"
    "booleans|shape:TRUE|FALSE"
    "words|shape:red|green|blue"
    "date|shape:2026-05-17"
    "time|shape:12:30:00"
    "exponent|shape:-1.234e+05"
    "hex|shape:0x1a2b"
    "empty|shape:"
    "framed|framed"
    "padded|shape:    1.2345|   -0.5000|   12.0000|  -12.5000"
    "mixed|shape:123.45| 123.45|123.45 |"$'\t'"123.45|+123.45|\"123.45\"|12345|1767139200|NA|nan|NaN|-nan|inf|-inf|Inf|null|None|N/A|?|-|TRUE|FALSE|red|2026-05-17|12:30:00|-1.234e+05|0x1a2b|"
  )
  rows=2000
else
  inputs=(pixels:2000 decimals:5000 missing:5000 short:20000 wide:50 numpy:3000 roundtrip:3000
    rcsv:3000 gcrlf:3000 spaced:5000 table:3000 counters:3000 numpynan:3000)
fi

{
printf '%-11s %-8s %8s' "$($shapes && echo shape || echo "data set")" program fields
for i in "${!builds[@]}"; do
  name=$(basename "${builds[$i]}")
  [ $# -eq 0 ] && name=${arches[$i]}
  printf ' %14s' "$name"
done
echo
for input in "${inputs[@]}"; do
  if $shapes; then
    set_name=${input%%|*}
    mkdir -p "$work/$set_name"
    "$gendata" "${input#*|}" "$rows" >"$work/$set_name/data.txt"
  else
    set_name=${input%%:*}
    mkdir -p "$work/$set_name"
    "$gendata" "$set_name" "${input##*:}" >"$work/$set_name/data.txt"
  fi
  # Value fields handled: the commas of each record, at most 783.
  fields=$(awk -F, '{ n += (NF > 784 ? 783 : NF - 1) } END { print n }' "$work/$set_name/data.txt")
  for program in fixcode flagrow; do
    printf '%-11s %-8s %8d' "$set_name" "$program" "$fields"
    for i in "${!builds[@]}"; do
      build=${builds[$i]}
      arch=${arches[$i]}
      floor=$(count "$arch" "$work/$set_name" "$(floor_for "$arch")" "$program")
      total=$(count "$arch" "$work/$set_name" "$build/$program/$program")
      awk -v total="$total" -v floor="$floor" -v fields="$fields" -v totals="$totals" \
        'BEGIN {
          if (totals == "true")
            printf " %14s", sprintf("%.1f/%.1f", total / fields, floor / fields)
          else
            printf " %14.1f", (total - floor) / fields
        }'
      if [ "$i" -eq 0 ]; then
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
} | tee "$work/table.txt"
[ "$record" = /dev/null ] || cp "$work/table.txt" "$record"
