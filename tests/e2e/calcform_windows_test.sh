#!/bin/sh
# The program's windows under openbox on a 1024 x 768 screen: where they
# open and how large, which of them the task list shows, and, pixel for
# pixel, that the main window and a new calculator look as the headless
# host paints them and as they were designed.
# Usage: calcform_windows_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

"$CALCFORM_RENDER" --windows "$XS_DIR" || fail "the headless rendering failed"

start_x_session
start_calcform

# The main window: where it was designed, at its designed client size, the
# one window on the task list.
[ "$(outer_at "$MAIN")" = "111 152" ] || fail "the main window's frame is at $(outer_at "$MAIN"), not 111 152"
[ "$(client_size "$MAIN")" = "466 153" ] || fail "the main window's client area is $(client_size "$MAIN"), not 466 153"
xprop -id "$MAIN" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the main window is off the task list"
[ -z "$(transient_for "$MAIN")" ] || fail "the main window is transient for another window"
expect_picture "$XS_DIR/main.ppm" "$MAIN" "" "the main window at start"
expect_picture "$GOLDEN/calcform-main.png" "$MAIN" "" "the main window at start, as designed"
# The class the desktop entry matches, and the program's 32 x 32 icon.
xprop -id "$MAIN" WM_CLASS | grep -q '= "calcform", "calcform"$' || fail "WM_CLASS: $(xprop -id "$MAIN" WM_CLASS)"
xprop -id "$MAIN" -notype 32c _NET_WM_ICON | grep -q '= 32, 32, ' || fail "the main window carries no 32 x 32 icon"

# D opens the calculator at its designed place.  Its client area is the
# design's 140 x 289 scaled by the screen's width against the design width:
# MulDiv(140, 1024, 640) = 224 and MulDiv(289, 1024, 640) = 462 (462.4).
xdotool key --clearmodifiers d
calculator Calculator
demo=$CALC
[ "$(outer_at "$demo")" = "288 75" ] || fail "the calculator's frame is at $(outer_at "$demo"), not 288 75"
[ "$(client_size "$demo")" = "224 462" ] || fail "the calculator's client area is $(client_size "$demo"), not 224 462"
expect_picture "$XS_DIR/calculator.ppm" "$demo" "" "a new calculator"
expect_picture "$GOLDEN/calcform-calculator.png" "$demo" "" "a new calculator, as designed"
xprop -id "$demo" -notype 32c _NET_WM_ICON | grep -q '= 32, 32, ' || fail "the calculator carries no 32 x 32 icon"
xprop -id "$demo" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the calculator is on the task list: $(xprop -id "$demo" _NET_WM_STATE)"
# A fixed size: the window manager offers no resizing.
hints=$(xprop -id "$demo" WM_NORMAL_HINTS)
echo "$hints" | grep -q "minimum size: 224 by 462" && echo "$hints" | grep -q "maximum size: 224 by 462" ||
    fail "the calculator can change size: $hints"
# Nor maximising: neither among the actions it allows nor among the buttons
# it asks for (the Motif hints' functions and decorations), and the window
# manager offers none.
set -- $(xprop -id "$demo" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ,)
[ $# -ge 3 ] && [ $(($2 & 0x10)) -eq 0 ] && [ $(($3 & 0x40)) -eq 0 ] ||
    fail "the calculator asks for maximising: $(xprop -id "$demo" _MOTIF_WM_HINTS)"
xprop -id "$demo" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE &&
    fail "the calculator can be maximised: $(xprop -id "$demo" _NET_WM_ALLOWED_ACTIONS)"

# Enter in the Demo calculator hides it; a Use calculator opened while it
# exists hidden takes the next free name and opens on the same place.
xdotool key --clearmodifiers Return
wait_until 30 '! is_mapped "$demo"' || fail "Enter left the Demo calculator shown"
activate "$MAIN"
xdotool key --clearmodifiers u
calculator Calculator_1
use=$CALC
[ "$(outer_at "$use")" = "288 75" ] || fail "the second calculator's frame is at $(outer_at "$use"), not 288 75"

# Calculators belong to the main window, hidden or shown; a shown one is off
# the task list (a hidden one is on no list at all).
for w in "$demo" "$use"; do
    [ "$(transient_for "$w")" = "$MAIN" ] || fail "calculator $w is not transient for the main window"
done
xprop -id "$use" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the second calculator is on the task list: $(xprop -id "$use" _NET_WM_STATE)"
xprop -id "$MAIN" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the main window went off the task list"

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform windows: all checks passed"
