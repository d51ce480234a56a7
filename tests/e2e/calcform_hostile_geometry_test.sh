#!/bin/sh
# Frames and work areas are properties any client may set.  Another client
# writes ones no screen can have (frames of 100000, INT_MAX and INT_MIN as
# CARDINALs, a 10 x 10 work area): the program believes none of them, each
# new calculator keeps its size (140 x 289 on 640 x 480) and every new window
# is on the screen.
# Usage: calcform_hostile_geometry_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

# on_screen WINDOW WHAT: the window's client area is wholly on the 640 x 480 screen.
on_screen() {
    set -- "$1" "$2" $(client_at "$1") $(client_size "$1")
    [ "$3" -ge 0 ] && [ "$4" -ge 0 ] && [ $(($3 + $5)) -le 640 ] && [ $(($4 + $6)) -le 480 ] ||
        fail "$2 is at $3,$4 sized $5 x $6, off the screen"
}

# hostile_frame WINDOW "L, R, T, B": another client's _NET_FRAME_EXTENTS on it.
hostile_frame() {
    xprop -id "$1" -f _NET_FRAME_EXTENTS 32c -set _NET_FRAME_EXTENTS "$2"
    # The program has seen it once the server has answered a later request of ours.
    sleep 0.3
}

XS_SCREEN=640x480x24
start_x_session
start_calcform
XS_COUNT=0
XS_NEXT=Calculator

# next_calculator WHAT: a new Use calculator, of its usual size and on the screen.
next_calculator() {
    activate "$MAIN"
    xdotool key --clearmodifiers u
    calculator "$XS_NEXT"
    XS_COUNT=$((XS_COUNT + 1))
    XS_NEXT="Calculator_$XS_COUNT"
    [ "$(client_size "$CALC")" = "140 289" ] || fail "$1: the calculator is $(client_size "$CALC"), not 140 289"
    on_screen "$CALC" "$1: the calculator"
}

# error_box: the error box of a division by zero in the calculator, in BOX.
error_box() {
    xdotool key --clearmodifiers c 7 slash 0 Return
    BOX=$(window_of "$TITLE")
    [ -n "$BOX" ] || fail "no error box appeared"
}

next_calculator "at first"
for frame in "100000, 100000, 100000, 100000" "2147483647, 2147483647, 2147483647, 2147483647" \
    "2147483648, 2147483648, 2147483648, 2147483648" "0, 0, 2147483647, 0"; do
    # The next calculator is decorated alike: it would take this frame.
    hostile_frame "$CALC" "$frame"
    next_calculator "after frames of $frame"
done

# The error box, after another box was given a frame of 100000.
error_box
hostile_frame "$BOX" "100000, 100000, 100000, 100000"
xdotool key --clearmodifiers Return
wait_until 30 '! is_mapped "$BOX"' || fail "the first error box stayed"
next_calculator "after the first box"
error_box
on_screen "$BOX" "the error box after a frame of 100000"
xdotool key --clearmodifiers Return
wait_until 30 '! is_mapped "$BOX"' || fail "the second error box stayed"

# A work area of 10 x 10 in the middle of the screen.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "300, 200, 10, 10"
sleep 0.3
next_calculator "in a 10 x 10 work area"

kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM after the hostile geometry"
echo "calcform hostile geometry: all checks passed"
