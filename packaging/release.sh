#!/usr/bin/env bash
# Makes the release files in build/dist: the source tarball of the tracked
# files as committed (binconv-VERSION.tar.gz), the Debian package, the RPM and
# the Windows ZIP, and SHA256SUMS over all four. The version is the one of
# CMakeLists.txt's project() line.
#
#   packaging/release.sh      (needs git, dpkg-dev, file, rpm, groff-base and
#                              the mingw-w64 cross compiler)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
version=$(sed -n 's/^project(binconv VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: uncommitted changes are in the packages but not in the source tarball" >&2
fi
dist=$root/build/dist
rm -rf "$dist"
mkdir -p "$dist"

git archive --format=tar.gz --prefix="binconv-$version/" -o "$dist/binconv-$version.tar.gz" HEAD

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
(cd build/release && rm -f binconv[-_]*.deb binconv-*.rpm && cpack -G "DEB;RPM" >/dev/null)
cp build/release/binconv_"$version"_*.deb build/release/binconv-"$version"-*.rpm "$dist/"

windows=build/x86_64-w64-mingw32
cmake -S . -B "$windows" --toolchain cmake/toolchains/x86_64-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBINCONV_TESTS=OFF >/dev/null
cmake --build "$windows" -j 4 >/dev/null
(cd "$windows" && rm -f binconv-*.zip && cpack -G ZIP >/dev/null)
cp "$windows"/binconv-"$version"-*.zip "$dist/"

(cd "$dist" && sha256sum binconv* >SHA256SUMS)
echo "release: $(cd "$dist" && ls | tr '\n' ' ')in $dist"
