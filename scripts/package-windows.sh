#!/bin/sh
# Builds the Windows program with mingw-w64 and packs it twice, from one
# staged folder: build-win64/calcform-<version>-setup.exe (the NSIS
# installer) and build-win64/calcform-<version>-portable.zip (the same files
# to unpack anywhere).  CALCFORM_EXE names a program already built, which is
# then packed as it is.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh --windows
out="${OUT:-build-win64}"
version="$(sed -n 's/^project(calcform VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
exe="${CALCFORM_EXE:-}"
if [ -z "$exe" ]; then
  cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$out" -j"${JOBS:-$(nproc)}" --target calcform
  exe="$out/bin/calcform.exe"
fi
[ -f "$exe" ] || { echo "package-windows: no program at $exe" >&2; exit 1; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"

# The faces the layouts' families come to, and each face's licence.
stage="$out/stage"
rm -rf "$stage"
mkdir -p "$stage/fonts" "$stage/licences"
cp "$exe" "$stage/calcform.exe"
for face in dseg/DSEG7Classic-Regular.ttf dseg/DSEG7Classic-Bold.ttf open-sans/OpenSans-ExtraBold.ttf \
  dejavu/DejaVuSansCondensed.ttf dejavu/DejaVuSansCondensed-Bold.ttf; do
  cp "/usr/share/fonts/truetype/$face" "$stage/fonts/"
done
cp LICENSE "$stage/licences/LICENSE.txt"
cp /usr/share/doc/fonts-dseg/copyright "$stage/licences/DSEG.txt"
cp /usr/share/doc/fonts-open-sans/copyright "$stage/licences/OpenSans.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licences/DejaVu.txt"

setup="$out/calcform-$version-setup.exe"
zip="$out/calcform-$version-portable.zip"
rm -f "$setup" "$zip"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
  packaging/windows/calcform.nsi
(cd "$stage" && zip -q -r -X "../$(basename "$zip")" calcform.exe fonts licences)
echo "installer: $setup"
echo "portable:  $zip"
