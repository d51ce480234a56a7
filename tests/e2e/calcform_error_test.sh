#!/bin/sh
# An error in a calculator under openbox: 7 / 0 and Enter shows "ERROR" and
# cannot store it as the result, and so does every Enter after it.  The box
# that reports it is captioned with the program's title, says so in words
# the headless host paints alike and holds the keyboard until OK (Return or
# a click) or its title bar's close box, after which the calculator is still
# open, active again, still shows "ERROR" and works on.  The same through the
# hook.
# Usage: calcform_error_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

text="'ERROR' is not a valid floating point value."
set -- $("$CALCFORM_RENDER" --error-box "$text" "$XS_DIR/box.ppm") || fail "cannot render the error box"
[ $# -eq 2 ] || fail "no OK button in the rendered box"
ok_x=$1 ok_y=$2

start_x_session
start_calcform

# expect_box CALCULATOR: the error box is up, in front of the calculators
# and off the task list, and reads $text.
expect_box() {
    box=$(window_of "$TITLE")
    [ -n "$box" ] || fail "no box captioned \"$TITLE\" appeared"
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the error box is no dialog"
    xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the error box is on the task list"
    [ "$(transient_for "$box")" = "$MAIN" ] || fail "the error box is not transient for the main window"
    expect_picture "$XS_DIR/box.ppm" "$box" "" "the error box"
    expect_picture "$GOLDEN/calcform-error-box.png" "$box" "" "the error box, as designed"
    # While it is up the calculator takes no key: C would show "0".
    xdotool key --clearmodifiers c
    sleep 0.2
    is_mapped "$box" || fail "the letter C closed the error box"
    expect_display calculator "$1" ERROR
}

# box_closes WINDOW: the box goes, the program runs on, and the window that
# was active before the box is active again.
box_closes() {
    wait_until 30 '! is_mapped "$box"' || fail "the error box stayed after OK"
    is_running "$CALC_PID" || fail "the program ended with the error box"
    XS_BEFORE="$1"
    wait_until 30 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$XS_BEFORE" ]' ||
        fail "window $(xdotool getactivewindow) is active after the box, not $XS_BEFORE"
}

xdotool key --clearmodifiers u
calculator Calculator
use=$CALC
xdotool key --clearmodifiers 7 slash 0 Return
expect_box "$use"
xdotool key --clearmodifiers Return
box_closes "$use"
is_mapped "$use" || fail "the calculator closed with the error box"
expect_display calculator "$use" ERROR
# Enter again: "ERROR" still cannot be read.  OK by a click this time.
xdotool key --clearmodifiers Return
expect_box "$use"
xdotool mousemove --window "$box" "$ok_x" "$ok_y" click 1
box_closes "$use"
# And by its title bar's close box: the next Enter goes to the calculator
# again, not to the main window's default button.
xdotool key --clearmodifiers Return
expect_box "$use"
click_close_box "$box"
box_closes "$use"
# The calculator works on: the keys reach it again.
xdotool key --clearmodifiers c 2 plus 2 Return
expect_display calculator "$use" 4

# Through the hook: + leaves the entry empty, the next calculator takes the
# Enter key, and 7 / 0 there with Enter typed at the main window fails the
# same way, in the hook's window, and the program goes on.
xdotool key --clearmodifiers plus
activate "$MAIN"
xdotool key --clearmodifiers u
calculator Calculator_1
hook=$CALC
xdotool key --clearmodifiers c 7 slash 0
activate "$MAIN"
xdotool key --clearmodifiers Return
expect_box "$hook"
xdotool key --clearmodifiers Return
box_closes "$MAIN"
is_mapped "$hook" || fail "the hook's calculator closed with the error box"
expect_display calculator "$hook" ERROR
activate "$hook"
xdotool key --clearmodifiers c 1 plus 2
activate "$MAIN"
xdotool key --clearmodifiers Return
expect_display calculator "$hook" 3

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM after the error boxes"
echo "calcform error box: all checks passed"
