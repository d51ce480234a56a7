#!/bin/sh
# Show Result on the real window: it shows the result stored by the latest
# Demo calculator's Enter, or nothing when there was none (shown at once, or
# closed by its off key), and destroys that calculator only: an earlier Demo
# calculator stays in being.
# Usage: calcform_show_result_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
start_calcform

# demo KEYS: a Demo calculator opened from the main window, KEYS typed at
# it, then the main window active again; its id in CALC.
demo() {
    activate "$MAIN"
    xdotool key --clearmodifiers d
    calculator "$1"
    xdotool key --clearmodifiers $2
    wait_until 30 '! is_mapped "$CALC"' || fail "$2 left the Demo calculator open"
    activate "$MAIN"
}

# At once: nothing stored, an empty display, the calculator gone.
activate "$MAIN"
xdotool key --clearmodifiers d
calculator Calculator
first=$CALC
activate "$MAIN"
xdotool key --clearmodifiers s
expect_display main "$MAIN" ""
wait_until 30 '! xwininfo -id "$first" >/dev/null 2>&1' || fail "Show Result left the calculator in being"

# Two Demo calculators: the later one's result, and the earlier one lives on.
demo Calculator "7 Return"
first=$CALC
demo Calculator_1 "4 Return"
second=$CALC
xdotool key --clearmodifiers s
expect_display main "$MAIN" 4
wait_until 30 '! xwininfo -id "$second" >/dev/null 2>&1' || fail "Show Result left the second calculator in being"
xwininfo -id "$first" >/dev/null 2>&1 || fail "Show Result destroyed the earlier calculator"

# Closed by its off key before any Enter: nothing stored.
demo Calculator_1 "6 f"
xdotool key --clearmodifiers s
expect_display main "$MAIN" ""

xdotool key --clearmodifiers c
ends_with_zero "the letter C"
echo "calcform show result: all checks passed"
