#!/usr/bin/env bash
# Checks what users get: `cmake --install` into a temporary prefix yields both
# programs and both man pages, the man pages render without a warning, and the
# Debian package's unpacked programs reproduce the build's bin.dat on the
# examples.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "packaging: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/fixcode bin/flagrow share/man/man1/fixcode.1 share/man/man1/flagrow.1; do
  [ -f "$work/prefix/$file" ] || fail "cmake --install did not install $file"
done
for page in "$work"/prefix/share/man/man1/*.1; do
  warnings=$(groff -ww -z -man "$page" 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  rendered=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$rendered" ] || fail "man -l $(basename "$page"): $rendered"
done
echo "install: both programs and man pages, rendered without warnings"

(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/binconv_*.deb)
dpkg-deb -x "$deb" "$work/root"
for program in fixcode flagrow; do
  for tree in build unpacked; do
    mkdir -p "$work/$tree-$program"
    cp "$root/examples/$program/data.txt" "$work/$tree-$program/"
  done
  (cd "$work/build-$program" && "$build/$program/$program" >/dev/null)
  (cd "$work/unpacked-$program" && "$work/root/usr/bin/$program" >/dev/null)
  cmp "$work/build-$program/bin.dat" "$work/unpacked-$program/bin.dat" ||
    fail "the packaged $program writes another bin.dat"
done
echo "package: $(basename "$deb") reproduces the examples' bin.dat"

# The Windows ZIP: built from the mingw-w64 cross build, it holds both
# programs, the README and the manual pages as text, and its programs
# reproduce the examples under wine.
windows=$root/build/x86_64-w64-mingw32
cmake -S "$root" -B "$windows" --toolchain "$root/cmake/toolchains/x86_64-w64-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBINCONV_TESTS=OFF >/dev/null
cmake --build "$windows" -j 4 >/dev/null
(cd "$windows" && cpack -G ZIP >/dev/null)
zip=$(ls "$windows"/binconv-*.zip)
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
folder=$(ls -d "$work"/zip/*/)
for file in fixcode.exe flagrow.exe README.md fixcode.txt flagrow.txt; do
  [ -f "$folder/$file" ] || fail "the ZIP lacks $file"
done
for program in fixcode flagrow; do
  mkdir -p "$work/zip-$program"
  cp "$root/examples/$program/data.txt" "$work/zip-$program/"
  (cd "$work/zip-$program" && WINEDEBUG=-all wine "$folder/$program.exe" >/dev/null)
  cmp "$work/build-$program/bin.dat" "$work/zip-$program/bin.dat" ||
    fail "the ZIP's $program.exe writes another bin.dat"
done
echo "ZIP: $(basename "$zip") holds both programs and the pages, and reproduces the examples under wine"
