#!/bin/sh
# `cmake --install` into a temporary prefix, and with DESTDIR: exactly the
# program, its desktop entry, icons, metadata and manual page, each of which
# its validator accepts.
# Usage: install_tree_test.sh <build dir> <source dir> <desktop id> <version>
set -eu
build="$1"
source="$2"
app_id="$3"
version="$4"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/xsession.sh"
. "$here/installed.sh"

prefix="$XS_DIR/prefix"
install_into "$build" "$prefix"
installed_files "$app_id" >"$XS_DIR/expected"
files_under "$prefix" >"$XS_DIR/found"
same_list "the installed files differ" "$XS_DIR/expected" "$XS_DIR/found"

# A staged install (as a package build makes it) lands under DESTDIR and
# nowhere else, and AppStream finds the entry, its metadata and its icons
# together there as it would under /usr.
DESTDIR="$XS_DIR/stage" cmake --install "$build" --prefix /usr >/dev/null 2>&1 ||
    fail "the DESTDIR install failed"
sed 's|^|usr/|' "$XS_DIR/expected" >"$XS_DIR/expected-staged"
files_under "$XS_DIR/stage" >"$XS_DIR/found-staged"
same_list "the DESTDIR install differs" "$XS_DIR/expected-staged" "$XS_DIR/found-staged"
appstreamcli validate-tree --no-net "$XS_DIR/stage" >"$XS_DIR/tree.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$XS_DIR/tree.log")"

# The desktop entry.
desktop="$prefix/share/applications/$app_id.desktop"
desktop-file-validate "$desktop" >"$XS_DIR/validate.log" 2>&1 || fail "desktop-file-validate: $(cat "$XS_DIR/validate.log")"
[ ! -s "$XS_DIR/validate.log" ] || fail "desktop-file-validate: $(cat "$XS_DIR/validate.log")"
while IFS='|' read -r key want; do
    got=$(desktop_key "$desktop" "$key")
    [ "$got" = "$want" ] || fail "desktop entry: $key is '$got', not '$want'"
done <<TABLE
Type|Application
Name|Calcform
GenericName|Calculator
Exec|calcform
Icon|$app_id
Terminal|false
Categories|Utility;Calculator;
StartupWMClass|calcform
TABLE
[ -n "$(desktop_key "$desktop" Comment)" ] || fail "desktop entry: no Comment"
[ -x "$prefix/bin/$(desktop_key "$desktop" Exec)" ] || fail "desktop entry: Exec names no installed program"

# The icons: each PNG of its directory's size; 32 x 32 is the window's icon
# with its black background made transparent; the larger ones and the
# scalable one draw the same design in smooth shapes: the SVG, rendered at
# each of those sizes, is the PNG of that size but for the edges' shading.
icons="$prefix/share/icons/hicolor"
for size in 16 22 24 32 64 128 256; do
    icon="$icons/${size}x${size}/apps/$app_id.png"
    got=$(identify -format '%m %wx%h' "$icon") || fail "$icon is no picture"
    [ "$got" = "PNG ${size}x${size}" ] || fail "$icon is $got, not a ${size}x${size} PNG"
done
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
convert "$icons/32x32/apps/$app_id.png" -background black -flatten "$XS_DIR/flat32.png"
[ "$(differing "$XS_DIR/flat32.png" "$source/resources/program-icon.bmp")" = "0" ] ||
    fail "the 32x32 icon is not the program's icon (packaging/draw-icons.py redraws it)"
svg="$icons/scalable/apps/$app_id.svg"
for size in 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$XS_DIR/svg-$size.png" || fail "the scalable icon does not render"
    error=$(compare -metric RMSE "$XS_DIR/svg-$size.png" "$icons/${size}x${size}/apps/$app_id.png" null: 2>&1 |
        sed 's/.*(\(.*\))/\1/') || true
    awk -v e="$error" 'BEGIN { exit !(e < 0.05) }' ||
        fail "the ${size}x${size} icon is not the scalable one at that size (RMSE $error)"
done
python3 "$source/packaging/draw-icons.py" "$XS_DIR" ||
    fail "packaging/draw-icons.py failed"
for icon in 16x16.png 22x22.png 24x24.png 32x32.png 64x64.png 128x128.png 256x256.png scalable.svg; do
    cmp -s "$XS_DIR/$icon" "$source/packaging/icons/$icon" ||
        fail "packaging/icons/$icon is not what packaging/draw-icons.py draws now"
done

# The metadata.
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$XS_DIR/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$XS_DIR/appstream.log")"
for want in "<id>$app_id</id>" "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
            "<release version=\"$version\"" "<project_license>MIT</project_license>" "<screenshot type=\"default\">"; do
    grep -qF "$want" "$metainfo" || fail "the metadata has no $want"
done
size=$(identify -format '%wx%h' "$source/docs/screenshot.png")
grep -q "width=\"${size%x*}\" height=\"${size#*x}\"" "$metainfo" ||
    fail "the metadata does not give the screenshot's size $size"

# The manual page: rendered without a warning, and with what a user looks up.
page="$prefix/share/man/man1/calcform.1"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=all -l "$page" >"$XS_DIR/page.txt" 2>"$XS_DIR/man.log" ||
    fail "man -l failed: $(cat "$XS_DIR/man.log")"
[ ! -s "$XS_DIR/man.log" ] || fail "man -l warns: $(cat "$XS_DIR/man.log")"
# The KEYS tables whole at 80 and 100 columns, as many lines as they have
# rows: tbl kept each table together across a page boundary and printed a
# blank line in the middle of it, at a different row at each width.
rows=$(awk '/^\.TS/ { t = 1; n = 0; next } /^\.TE/ { printf "%d ", n; t = 0 } t && /\|/ && !/^tab\(/ && !/^Key\|/ { n++ }' \
    "$page")
for width in 80 100; do
    shown=$(LC_ALL=C.UTF-8 MANWIDTH=$width man -l "$page" 2>/dev/null | awk '
        /^[A-Z]/ { keys = ($0 == "KEYS") }
        keys && /^ +Key +Effect *$/ { counting = 1; n = -1; next }
        counting && /^ *$/ { printf "%d ", n; counting = 0; next }
        counting { n++ }')
    [ "$shown" = "$rows" ] || fail "at $width columns the KEYS tables show $shown lines for $rows rows"
done
groff -ww -t -man -Tutf8 -z "$page" 2>"$XS_DIR/groff.log"
[ ! -s "$XS_DIR/groff.log" ] || fail "groff -ww warns: $(cat "$XS_DIR/groff.log")"
for want in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS ENVIRONMENT "EXIT STATUS" FILES \
            /regserver /unregserver /automation /embedding CALCFORM_RESOURCES LC_NUMERIC \
            locale.conf Backspace Escape "calcform $version" Wayland xdg-activation Xft.dpi "work area" \
            "maximise box" 9.99999E-6 "cannot draw the window"; do
    grep -qF -- "$want" "$XS_DIR/page.txt" || fail "the manual page does not mention $want"
done
echo "install tree: ok"
