#!/bin/sh
# Builds the Debian package build-deb/calcform_<version>_<arch>.deb: a release
# build with Debian's hardening flags, packed by CPack from the same install
# rules as `cmake --install`, then checked by lintian (errors fail).
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh --package
jobs="${JOBS:-$(nproc)}"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCALC_BENCH=OFF \
  -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
# Only the program goes into the package: the tests and tools are not built
# (nor, with the option above, by the install step CPack runs).
cmake --build build-deb -j"$jobs" --target calcform
rm -f build-deb/calcform_*.deb
(cd build-deb && cpack -G DEB)
deb="$(ls build-deb/calcform_*.deb)"
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "package: $deb"
