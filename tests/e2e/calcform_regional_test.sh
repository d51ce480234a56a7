#!/bin/sh
# The decimal symbol follows the user's regional settings while the program
# runs: the per-user locale.conf set to a locale with a decimal comma makes
# results come out with a comma, and set back, with a point again; no
# restart.  (The point key types the symbol of the moment too, so that a
# fraction typed is one the conversions read, and under a comma so does the
# comma key.)
# Usage: calcform_regional_test.sh <calcform> <e2e-calcform-render>
# LOCPATH names a folder holding the de_DE.UTF-8 locale.
set -eu
. "$(dirname "$0")/calcform.sh"

config="$XS_DIR/config"
mkdir -p "$config"
XDG_CONFIG_HOME="$config" LANG=C
export XDG_CONFIG_HOME LANG
unset LC_ALL LC_NUMERIC

start_x_session
start_calcform
xdotool key --clearmodifiers u
calculator Calculator
xdotool key --clearmodifiers 5 slash 2 Return
expect_display calculator "$CALC" 2.5

# shows_after_change TEXT: 5 / 2 typed until the display shows TEXT, since
# the program sees the saved file a moment later.
shows_after_change() {
    XS_SHOWN="$XS_DIR/settings-$(printf %s "$1" | od -An -tx1 | tr -d ' \n').ppm"
    XS_AREA=$("$CALCFORM_RENDER" --display calculator "$1" "$XS_SHOWN") || fail "cannot render the display"
    wait_until 30 'xdotool key --clearmodifiers c 5 slash 2 Return; sleep 0.1; grab_matches "$XS_SHOWN" "$CALC" "$XS_AREA"' ||
        fail "the display never showed \"$1\" after the settings changed"
}

echo "LC_NUMERIC=de_DE.UTF-8" >"$config/locale.conf"
shows_after_change "2,5"
# The comma key types the comma, as the point key and the keypad's do.
xdotool key --clearmodifiers c 1 comma 5 plus 1 Return
expect_display calculator "$CALC" "2,5"
xdotool key --clearmodifiers c 1 period 5 plus KP_Decimal 5 Return
expect_display calculator "$CALC" "2"
echo "LC_NUMERIC=C" >"$config/locale.conf"
shows_after_change 2.5
# Under a point the comma key does nothing.
xdotool key --clearmodifiers c 1 comma 5 plus 1 Return
expect_display calculator "$CALC" 16

# A locale the file names that this system lacks gives ".", and is told
# once, however often the file is saved.
said='calcform: locale.conf names the locale "xx_NOWHERE.UTF-8", which this system lacks (see locale -a): the decimal symbol is "."'
echo "LC_NUMERIC=de_DE.UTF-8" >"$config/locale.conf"
shows_after_change "2,5"
echo "LC_NUMERIC=xx_NOWHERE.UTF-8" >"$config/locale.conf"
shows_after_change 2.5
echo "# saved again" >>"$config/locale.conf"
sleep 0.5
xdotool key --clearmodifiers c 5 slash 2 Return
expect_display calculator "$CALC" 2.5
[ "$(grep -cxF "$said" "$XS_DIR/calcform.log")" -eq 1 ] ||
    fail "the missing locale was not told once: $(cat "$XS_DIR/calcform.log")"

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform regional settings: all checks passed"
