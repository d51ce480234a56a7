#!/bin/sh
# The X11 host on a screen of another depth (XS_SCREEN, e.g. 1024x768x16 or
# 1024x768x30): the windows look as designed, each channel within the
# depth's rounding, and the keys work; on a screen with a colour map, a
# refusal that says what the program needs, and exit code 1.
# Usage: calcform_depths_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
case "$XS_SCREEN" in
*x8)
    launch_calcform
    ends_within 100 "$CALC_PID"
    [ "$XS_STATUS" -eq 1 ] || fail "exit code $XS_STATUS on an 8-bit screen, not 1"
    grep -q "^calcform: .*cannot draw on the X server's screen: the screen is 8-bit with a colour map; the program needs a true-colour screen of 15, 16, 24 or 30 bits" \
        "$XS_DIR/calcform.log" || fail "no clear refusal on an 8-bit screen: $(cat "$XS_DIR/calcform.log")"
    echo "calcform on an 8-bit screen: all checks passed"
    exit 0
    ;;
esac

# Five bits a channel round each level by at most half of 255 / 31; the
# grab expands them again.  A channel in the wrong place is far off.
XS_FUZZ=3%
start_calcform
expect_picture "$GOLDEN/calcform-main.png" "$MAIN" "" "the main window at ${XS_SCREEN##*x} bits"
xdotool key --clearmodifiers d
calculator Calculator
demo=$CALC
expect_picture "$GOLDEN/calcform-calculator.png" "$demo" "" "a new calculator at ${XS_SCREEN##*x} bits"
# Only the display's rectangle is put after a key: it is converted too.
xdotool key --clearmodifiers 1 2 plus 3
expect_display calculator "$demo" 3
echo "calcform at ${XS_SCREEN##*x} bits: all checks passed"
