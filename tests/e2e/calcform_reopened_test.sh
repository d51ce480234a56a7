#!/bin/sh
# Calculators opened after others were closed (hidden) are framed as the
# first one was: on a 1920 x 1080 screen at Xft.dpi 144 and 192, where the
# calculator takes nearly the screen's height, each one is wholly in the work
# area, title bar and Enter row included.  (A window manager may announce an
# empty frame for a hidden window; that says nothing of the next one's.)
# Usage: calcform_reopened_test.sh <calcform> <e2e-calcform-render>
set -eu
program="$1"
render="$2"

# at_density PPI: a session of that density, and calculators opened after a
# Use calculator closed by Escape and a Demo calculator closed by Enter.
at_density() (
    set -- "$program" "$render" "$1"
    . "$(dirname "$0")/calcform.sh"
    XS_SCREEN=1920x1080x24
    start_x_session
    echo "Xft.dpi: $3" | xrdb -merge
    start_calcform
    xdotool key --clearmodifiers u
    calculator Calculator
    wholly_in_work_area "$CALC" "the first calculator at $3"
    xdotool key --clearmodifiers Escape
    wait_until 30 '! is_mapped "$CALC"' || fail "Escape left the calculator open"
    activate "$MAIN"
    xdotool key --clearmodifiers u
    calculator Calculator_1
    wholly_in_work_area "$CALC" "the calculator after one closed by Escape at $3"
    xdotool key --clearmodifiers Escape
    wait_until 30 '! is_mapped "$CALC"' || fail "Escape left the second calculator open"
    activate "$MAIN"
    xdotool key --clearmodifiers d
    calculator Calculator_2
    xdotool key --clearmodifiers 2 Return
    wait_until 30 '! is_mapped "$CALC"' || fail "Enter left the Demo calculator open"
    activate "$MAIN"
    xdotool key --clearmodifiers u
    calculator Calculator_3
    wholly_in_work_area "$CALC" "the calculator after the Demo one closed by Enter at $3"
    kill -TERM "$CALC_PID"
    ends_with_zero "at $3"
)

at_density 144
at_density 192
echo "calcform reopened: all checks passed"
