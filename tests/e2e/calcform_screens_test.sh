#!/bin/sh
# Screens of every shape: on 640 x 480, 800 x 600, 1280 x 1024, 1920 x 1080,
# 2560 x 1080, 3440 x 1440 and, at 200 % (Xft.dpi 192), 2560 x 1600, the
# main window, a calculator, Enter included, and the error box are wholly in
# the work area (the screen, less a panel where the window manager has one).
# On the first four, at 96 pixels per inch, the calculator is scaled by the
# screen's width alone, as it always was.
# Usage: calcform_screens_test.sh <calcform> <e2e-calcform-render>
set -eu
program="$1"
render="$2"

# on_screen WIDTH HEIGHT PPI: a session of that screen and density.
on_screen() (
    set -- "$program" "$render" "$1" "$2" "$3"
    . "$(dirname "$0")/calcform.sh"
    XS_SCREEN="${3}x${4}x24"
    start_x_session
    [ "$5" = 96 ] || echo "Xft.dpi: $5" | xrdb -merge
    start_calcform
    wholly_in_work_area "$MAIN" "the main window on $3 x $4 at $5"
    xdotool key --clearmodifiers d
    calculator Calculator
    wholly_in_work_area "$CALC" "the calculator on $3 x $4 at $5"
    if [ "$5" = 96 ] && [ "$3" -le 1920 ]; then
        # MulDiv(140, W, 640) x MulDiv(289, W, 640), rounded to nearest.
        expected="$(((140 * $3 + 320) / 640)) $(((289 * $3 + 320) / 640))"
        [ "$(client_size "$CALC")" = "$expected" ] ||
            fail "the calculator on $3 x $4 is $(client_size "$CALC"), not $expected"
    fi
    xdotool key --clearmodifiers 7 slash 0 Return
    box=$(window_of "$TITLE")
    [ -n "$box" ] || fail "no error box on $3 x $4"
    wholly_in_work_area "$box" "the error box on $3 x $4 at $5"
    kill -TERM "$CALC_PID"
    ends_with_zero "on $3 x $4 at $5"
)

on_screen 640 480 96
on_screen 800 600 96
on_screen 1280 1024 96
on_screen 1920 1080 96
on_screen 2560 1080 96
on_screen 3440 1440 96
on_screen 2560 1600 192
echo "calcform screens: all checks passed"
