#!/bin/sh
# The Debian package made from the build folder: its files, its control
# fields and dependencies, lintian's verdict, and the program unpacked from it
# running under X.
# Usage: debian_package_test.sh <build dir> <version> <desktop id>
set -eu
build="$1"
version="$2"
app_id="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/xsession.sh"
. "$here/installed.sh"

# A package folder of its own, so that a package made at the same time by
# scripts/package.sh is not disturbed.
(cd "$build" && cpack -G DEB -B "$XS_DIR/out") >"$XS_DIR/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$XS_DIR/cpack.log")"
arch="$(dpkg --print-architecture)"
deb="$XS_DIR/out/calcform_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$XS_DIR/out")"
# The README's install line names the file as scripts/package.sh leaves it.
grep -qF "sudo apt install ./build-deb/$(basename "$deb")" "$here/../../README.md" ||
    fail "the README does not install ./build-deb/$(basename "$deb")"

# The files: what an install puts under /usr, the manual compressed, and the
# copyright and changelog Debian wants.
{
    installed_files "$app_id" | sed 's|^|usr/|; s|\.1$|.1.gz|'
    echo usr/share/doc/calcform/changelog.gz
    echo usr/share/doc/calcform/copyright
} | LC_ALL=C sort >"$XS_DIR/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | LC_ALL=C sort >"$XS_DIR/found"
same_list "the package's files differ" "$XS_DIR/expected" "$XS_DIR/found"
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1; print } END { exit bad }' ||
    fail "files in the package not owned by root"

while IFS='|' read -r field want; do
    got=$(dpkg-deb -f "$deb" "$field")
    [ "$got" = "$want" ] || fail "control field $field is '$got', not '$want'"
done <<TABLE
Package|calcform
Version|$version
Architecture|$arch
Section|utils
TABLE
# The libraries dpkg-shlibdeps found (the Wayland host's among them), the
# faces the program maps its fonts to, and the plugin that draws its title
# bars on Wayland; no SDL and no GL.
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
for want in libc6 libfreetype6 libfontconfig1 libx11-6 libwayland-client0 libxkbcommon0 libdecor-0-0 \
            fonts-dseg fonts-open-sans fonts-dejavu-core fonts-dejavu-extra libdecor-0-plugin-1-cairo; do
    echo "$depends" | grep -qx -- "$want" || fail "the package does not depend on $want: $(dpkg-deb -f "$deb" Depends)"
done
if echo "$depends" | grep -Eq '^lib(sdl|gl|egl|vulkan)'; then
    fail "the package depends on $(echo "$depends" | grep -E '^lib(sdl|gl|egl|vulkan)' | tr '\n' ' ')"
fi
# The D-Bus library, opened only when a screen reader runs: recommended, and
# never linked (which would make it a dependency and load it at every start).
recommends=$(dpkg-deb -f "$deb" Recommends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
echo "$recommends" | grep -qx libdbus-1-3 ||
    fail "the package does not recommend libdbus-1-3: '$(dpkg-deb -f "$deb" Recommends)'"
echo "$depends" | grep -qx libdbus-1-3 && fail "the package depends on libdbus-1-3: the program links it"

# Errors fail; what else lintian says is shown.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$XS_DIR/lintian.log" 2>&1 || {
    cat "$XS_DIR/lintian.log" >&2
    fail "lintian found errors"
}
grep -v "running with root privileges" "$XS_DIR/lintian.log" || true

root="$XS_DIR/root"
dpkg-deb -x "$deb" "$root"
zcat "$root/usr/share/man/man1/calcform.1.gz" | grep -q "calcform $version" ||
    fail "the package's manual page does not name version $version"
check_program_runs "$root/usr/bin/calcform" "$root/usr/share/applications/$app_id.desktop"
echo "debian package: ok"
