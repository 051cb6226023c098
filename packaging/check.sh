#!/usr/bin/env bash
# Checks what users and packagers get, from the release files that
# packaging/release.sh makes: `cmake --install` into a temporary prefix yields
# both programs, both man pages (rendered without a warning) and the docs;
# lintian finds nothing in the Debian package, and rpmlint nothing in the RPM
# but the missing signature; the programs of the Debian package, the RPM and
# the Windows ZIP (under wine) reproduce the build's bin.dat on the examples;
# the source tarball, unpacked, builds and passes the tests with the README's
# commands; and SHA256SUMS holds for every file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
dist=$root/build/dist
"$root/packaging/release.sh"
version=$(sed -n 's/^project(binconv VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "packaging: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for file in bin/fixcode bin/flagrow share/man/man1/fixcode.1.gz share/man/man1/flagrow.1.gz \
  share/doc/binconv/copyright share/doc/binconv/changelog.gz; do
  [ -f "$work/prefix/$file" ] || fail "cmake --install did not install $file"
done
for page in "$work"/prefix/share/man/man1/*.1.gz; do
  warnings=$(gzip -dc "$page" | groff -ww -z -man 2>&1)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  rendered=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$rendered" ] || fail "man -l $(basename "$page"): $rendered"
  gzip -dc "$page" | grep -q "^\.TH .* \"binconv $version\"" || fail "$(basename "$page") lacks the version"
done
echo "install: both programs, man pages of $version rendered without warnings, copyright and changelog"

# What a build of the examples writes, for each package's programs to match.
for program in fixcode flagrow; do
  mkdir -p "$work/build-$program"
  cp "$root/examples/$program/data.txt" "$work/build-$program/"
  (cd "$work/build-$program" && "$build/$program/$program" >/dev/null)
done
# Runs the programs of a package (those in dir, with the suffix given, through
# the runner given if any) on the examples.
reproduces() {
  local name=$1 dir=$2 suffix=$3
  shift 3
  for program in fixcode flagrow; do
    mkdir -p "$work/$name-$program"
    cp "$root/examples/$program/data.txt" "$work/$name-$program/"
    (cd "$work/$name-$program" && "$@" "$dir/$program$suffix" >/dev/null)
    cmp "$work/build-$program/bin.dat" "$work/$name-$program/bin.dat" ||
      fail "the $name's $program writes another bin.dat"
  done
}

deb="$dist/binconv_${version}_amd64.deb"
lint=$(lintian "$deb") || true
[ -z "$lint" ] || fail "lintian on $(basename "$deb"): $lint"
dpkg-deb -x "$deb" "$work/deb"
reproduces deb "$work/deb/usr/bin" ""
echo "package: $(basename "$deb") passes lintian and reproduces the examples"

rpm=$(ls "$dist"/binconv-"$version"-*.rpm)
lint=$(rpmlint -c "$root/packaging/rpmlint.toml" "$rpm" 2>&1 | grep -E '^binconv[^ ]*: [EW]: ' |
  grep -v ': E: no-signature$') || true
[ -z "$lint" ] || fail "rpmlint on $(basename "$rpm"): $lint"
[ "$(rpm -qp --qf '%{LICENSE}' "$rpm")" = MIT ] || fail "the RPM's licence is not MIT"
for file in /usr/share/man/man1/fixcode.1.gz /usr/share/man/man1/flagrow.1.gz; do
  rpm -qlp "$rpm" | grep -qx "$file" || fail "the RPM lacks $file"
done
mkdir -p "$work/rpm"
(cd "$work/rpm" && rpm2cpio "$rpm" | cpio -idm --quiet)
reproduces RPM "$work/rpm/usr/bin" ""
echo "package: $(basename "$rpm") passes rpmlint (but for its missing signature) and reproduces the examples"

zip=$dist/binconv-$version-win64.zip
mkdir -p "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
folder=$(ls -d "$work"/zip/*/)
for file in fixcode.exe flagrow.exe README.md LICENSE CHANGELOG.md fixcode.txt flagrow.txt; do
  [ -f "$folder/$file" ] || fail "the ZIP lacks $file"
done
export WINEDEBUG=-all
reproduces ZIP "$folder" .exe wine
echo "ZIP: $(basename "$zip") holds the programs, the pages, the licence and the changelog, and reproduces the examples under wine"

# The tarball, unpacked, with the README's own commands: the examples, then
# every test.
tar -xzf "$dist/binconv-$version.tar.gz" -C "$work"
source=$work/binconv-$version
[ -f "$source/LICENSE" ] && [ ! -e "$source/build" ] || fail "the tarball does not hold the tracked files alone"
readme_command() { sed -n "s/^    \($1.*\)$/\1/p" "$root/README.md" | head -n 1; }
examples=$(readme_command 'cmake --preset release && ')
tests=$(readme_command 'cmake --workflow --preset dev')
[ -n "$examples" ] && [ -n "$tests" ] || fail "the README's commands are not found"
(cd "$source" && eval "$examples" >"$work/examples.out" 2>&1) || fail "the tarball's build: $(tail "$work/examples.out")"
cmp -s "$work/build-fixcode/bin.dat" "$source/examples/fixcode/bin.dat" || fail "the tarball's fixcode writes another bin.dat"
(cd "$source" && eval "$tests" >"$work/tests.out" 2>&1) || fail "the tarball's tests: $(tail -n 20 "$work/tests.out")"
echo "source: $(basename "$source").tar.gz builds, runs the examples and passes the tests with the README's commands"

(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not hold"
[ "$(wc -l <"$dist/SHA256SUMS")" -eq 4 ] || fail "SHA256SUMS does not cover the four release files"
echo "checksums: SHA256SUMS holds for $(cut -d ' ' -f 3 "$dist/SHA256SUMS" | tr '\n' ' ')"
