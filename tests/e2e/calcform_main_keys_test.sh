#!/bin/sh
# The main window's keyboard on the real window: its accelerator letters in
# either case and with Alt, Enter and Space on the focused button, and Tab,
# Shift+Tab and the arrows between its shown buttons (the hidden Show Result
# is passed over).  Each row starts the program afresh, the focus on Demo;
# what follows is a Demo calculator (Enter hides it), a Use calculator
# (Enter leaves it open) or the end of the program.
# Usage: calcform_main_keys_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session

while IFS='|' read -r keys outcome; do
    start_calcform
    xdotool key --clearmodifiers $keys
    case $outcome in
    demo | use)
        calculator Calculator
        xdotool key --clearmodifiers 1 Return
        if [ "$outcome" = demo ]; then
            wait_until 30 '! is_mapped "$CALC"' || fail "$keys: Enter left the calculator open: no Demo calculator"
        else
            expect_display calculator "$CALC" 1
            is_mapped "$CALC" || fail "$keys: Enter closed the calculator: no Use calculator"
        fi
        kill -TERM "$CALC_PID"
        ends_with_zero "$keys, then SIGTERM"
        ;;
    closes) ends_with_zero "$keys" ;;
    esac
done <<'EOF_KEYS'
d|demo
D|demo
alt+d|demo
Return|demo
space|demo
u|use
alt+U|use
Tab Return|closes
Tab Tab Return|use
shift+Tab space|use
Right Right Return|use
Down Left Return|demo
alt+c|closes
C|closes
EOF_KEYS
echo "calcform main window keys: all checks passed"
