#!/bin/sh
# The two uses of the calculator, typed on the real keyboard: a Demo
# calculator closes on Enter and Show Result fetches its result; a Use
# calculator stays after Enter; and a calculator opened while an operator
# waits for its second operand takes the Enter key of every window.
# Usage: calcform_demo_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
start_calcform

# D, then 1 2 + 3 and Enter: the result on the display, then the
# calculator hidden.
xdotool key --clearmodifiers d
calculator Calculator
demo=$CALC
xdotool key --clearmodifiers 1 2 plus 3
expect_display calculator "$demo" 3
xdotool key --clearmodifiers Return
wait_until 30 '! is_mapped "$demo"' || fail "Enter left the Demo calculator shown"

# S fetches "15" into the main window's display and destroys the calculator.
activate "$MAIN"
xdotool key --clearmodifiers s
expect_display main "$MAIN" 15
wait_until 30 '! xwininfo -id "$demo" >/dev/null 2>&1' || fail "Show Result left the Demo calculator in being"

# U: a calculator that stays after Enter and shows its result (the name is
# free again once the Demo calculator is gone).
xdotool key --clearmodifiers u
calculator Calculator
use=$CALC
xdotool key --clearmodifiers 6 asterisk 7 Return
expect_display calculator "$use" 42
is_mapped "$use" || fail "Enter closed the Use calculator"
# A second Enter stores the same result again, still open.
xdotool key --clearmodifiers Return
expect_display calculator "$use" 42
is_mapped "$use" || fail "a second Enter closed the Use calculator"

# All calculators share one entry: a new one shows "0", but a digit typed
# in it is appended to the "42" left by the other.
activate "$MAIN"
xdotool key --clearmodifiers d
calculator Calculator_1
expect_display calculator "$CALC" 0
xdotool key --clearmodifiers 5
expect_display calculator "$CALC" 425

# The hook: C, then 5 + in that Demo calculator leaves the entry empty, so
# the Use calculator opened next installs itself for the Enter key.  Enter
# typed at the main window then runs that calculator's Enter: 5 + with an
# empty entry is 5 + 0, so it shows "5" and stays; the main window's focused
# Demo button is not pressed (no further calculator opens).
xdotool key --clearmodifiers c 5 plus
activate "$MAIN"
xdotool key --clearmodifiers u
calculator Calculator_2
hook=$CALC
expect_display calculator "$hook" 0
activate "$MAIN"
xdotool key --clearmodifiers Return
expect_display calculator "$hook" 5
is_mapped "$hook" || fail "the hook's Enter closed a Use calculator"
sleep 0.3
xdotool search --name '^Calculator_3$' >/dev/null 2>&1 && fail "Enter in the main window pressed its Demo button"

# Alt+Enter is no Enter for the hook: + 3, Alt+Enter at the main window,
# then 1 shows "31" (after an Enter it would be "81"), and plain Enter at the
# main window gives 5 + 31.
activate "$hook"
xdotool key --clearmodifiers plus 3
activate "$MAIN"
xdotool key alt+Return
activate "$hook"
xdotool key --clearmodifiers 1
expect_display calculator "$hook" 31
activate "$MAIN"
xdotool key --clearmodifiers Return
expect_display calculator "$hook" 36

# A Demo calculator opened after + becomes the hook; Show Result destroys
# it, and the Enter key goes back to the focused button: at the main window
# that is Demo, which opens another calculator (the name is free again).
activate "$hook"
xdotool key --clearmodifiers plus
activate "$MAIN"
xdotool key --clearmodifiers d
calculator Calculator_3
gone=$CALC
activate "$MAIN"
xdotool key --clearmodifiers s
wait_until 30 '! xwininfo -id "$gone" >/dev/null 2>&1' || fail "Show Result left the hook's Demo calculator in being"
xdotool key --clearmodifiers Return
calculator Calculator_3
is_running "$CALC_PID" || fail "Enter after the hook's window was destroyed ended the program"
# Beneath the new calculator, the former hook's still shows its last result.
xdotool key --clearmodifiers Escape
wait_until 30 '! is_mapped "$CALC"' || fail "Escape left the new calculator open"
expect_display calculator "$hook" 36

activate "$MAIN"
xdotool key --clearmodifiers c
ends_with_zero "the letter C"
echo "calcform demo: all checks passed"
