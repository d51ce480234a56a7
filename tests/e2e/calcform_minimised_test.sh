#!/bin/sh
# A minimised calculator can always be brought back: only the main window
# has a place on the task list, so the calculator takes one while it is
# minimised (icewm's task bar shows it there), comes back from it as from
# any entry there, and leaves it again once shown.
# Usage: calcform_minimised_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

# listed WINDOW: whether the window is on the task list.
listed() { ! xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR; }

start_x_session
start_calcform
xdotool key --clearmodifiers u
calculator Calculator
listed "$CALC" && fail "the shown calculator is on the task list"

xdotool windowminimize "$CALC"
wait_until 30 '! is_mapped "$CALC"' || fail "the calculator was not minimised"
wait_until 30 'listed "$CALC"' || fail "the minimised calculator is not on the task list"
# The task list's entry asks the window manager for it.
xdotool windowactivate "$CALC"
wait_until 30 'is_mapped "$CALC"' || fail "the calculator did not come back from the task list"
wait_until 30 '! listed "$CALC"' || fail "the calculator stayed on the task list once shown"

# It is the calculator it was, and goes on the task list whenever it is
# minimised.
activate "$CALC"
xdotool key --clearmodifiers c 4 plus 5 Return
expect_display calculator "$CALC" 9
xdotool windowminimize "$CALC"
wait_until 30 'listed "$CALC"' || fail "the calculator minimised again is not on the task list"
activate "$MAIN"
kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform minimised: all checks passed"
