#!/bin/sh
# Start-up errors: a main window layout in the resource folder that cannot
# be read, and no font at all to draw text with.  Each shows the
# "Application Error" box (no owner, no window of the program), says the
# same on standard error, and after OK the program ends with exit code 1.
# A host name given in another case is still that host; one that names no
# host ends the program at once, saying so.
# Usage: calcform_startup_error_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

# expect_start_up_error LINE: the box, and LINE (a pattern) on standard error.
expect_start_up_error() {
    box=$(window_of "Application Error")
    [ -n "$box" ] || fail "no start-up error box: $(cat "$XS_DIR/calcform.log")"
    [ -z "$(transient_for "$box")" ] || fail "the start-up error box has an owner"
    if xdotool search --name '^Form1$' >/dev/null 2>&1; then fail "the main window appeared"; fi
    grep -qE "^calcform: $1\$" "$XS_DIR/calcform.log" ||
        fail "standard error does not say \"$1\": $(cat "$XS_DIR/calcform.log")"
    activate "$box"
    xdotool key --clearmodifiers Return
    ends_within 50 "$CALC_PID"
    [ "$XS_STATUS" -eq 1 ] || fail "exit code $XS_STATUS after the start-up error, not 1"
}

start_x_session

use_resource_folder
printf '[form]\nname = "Form1"\nleft = "far"\n' >"$RESOURCES/main.toml"
# The host by the name as people write it.
CALCFORM_HOST=$(printf %s "$CALCFORM_HOST" | tr a-z A-Z) launch_calcform
expect_start_up_error 'Error reading main\.toml line 3: .*'
unset CALCFORM_RESOURCES

# A font configuration that knows no font, and a font-file cache of its own.
printf '<?xml version="1.0"?>\n<fontconfig><cachedir>%s/fc-cache</cachedir></fontconfig>\n' "$XS_DIR" \
    >"$XS_DIR/no-fonts.conf"
FONTCONFIG_FILE="$XS_DIR/no-fonts.conf" XDG_CACHE_HOME="$XS_DIR/cache" launch_calcform
expect_start_up_error "No font to draw the windows' text with: no font is installed\."

# SDL, which the program once drew through, is no host any more.
for name in wayland2 sdl; do
    CALCFORM_HOST=$name launch_calcform
    ends_within 50 "$CALC_PID"
    [ "$XS_STATUS" -eq 1 ] || fail "exit code $XS_STATUS for the host $name that does not exist, not 1"
    grep -qx "calcform: CALCFORM_HOST=\"$name\" names no host: set it to x11 or wayland, or leave it unset" \
        "$XS_DIR/calcform.log" || fail "no word on the host $name that does not exist: $(cat "$XS_DIR/calcform.log")"
done
echo "calcform start-up error: all checks passed"
