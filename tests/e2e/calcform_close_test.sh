#!/bin/sh
# Every way a user closes the main window ends the program with exit code 0
# and takes every calculator window with it, hidden or shown: the Close
# button, its letter C, the title bar's close box and Alt+F4.
# Usage: calcform_close_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session

for way in button letter closebox altf4; do
    start_calcform
    # A Demo calculator hidden by its Enter, and a Use calculator shown.
    xdotool key --clearmodifiers d
    calculator Calculator
    hidden=$CALC
    xdotool key --clearmodifiers 1 Return
    wait_until 30 '! is_mapped "$hidden"' || fail "$way: Enter left the Demo calculator shown"
    activate "$MAIN"
    xdotool key --clearmodifiers u
    calculator Calculator_1
    activate "$MAIN"
    case $way in
    # The part of the Close button (client 330,122, 105 x 25) that the
    # calculator, open on top of the main window, leaves uncovered.
    button) xdotool mousemove --window "$MAIN" 420 134 click 1 ;;
    letter) xdotool key --clearmodifiers c ;;
    closebox) click_close_box "$MAIN" ;;
    altf4) xdotool key --clearmodifiers alt+F4 ;;
    esac
    ends_with_zero "closed by $way"
done
echo "calcform close: all checks passed"
