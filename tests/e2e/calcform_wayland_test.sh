#!/bin/sh
# The program on a Wayland compositor, with no X server of its own: weston
# nested in the virtual X server (its output a window there; keys typed and
# clicks made there reach it), the program started with WAYLAND_DISPLAY
# alone.  Each window shows, pixel for pixel, what the headless host paints;
# the main window, D, 1 2 + 3 Enter, S showing 15; the error box, its caption
# and its place as the main window's child; C after it showing 0.  The app
# id is the desktop entry's name.  At an output scale of 2 the windows have
# their pixels at 192 pixels per inch.  A window that cannot be drawn ends the
# program with a message and exit code 1.
#
# weston 10 offers no xdg-activation: a window that hides leaves the keyboard
# with no window, so the test clicks the window it types at next, as a user
# of such a compositor does (the README says so).
# Usage: calcform_wayland_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"
. "$(dirname "$0")/wayland.sh"
text="'ERROR' is not a valid floating point value."

render --windows "$XS_DIR" || fail "the headless rendering failed"
set -- $(render --error-box "$text" "$XS_DIR/box.ppm") || fail "cannot render the error box"
main_display=$(render --display main 15 "$XS_DIR/main-15.ppm")
calc_display3=$(render --display calculator 3 "$XS_DIR/calc-3.ppm")
calc_display0=$(render --display calculator 0 "$XS_DIR/calc-0.ppm")

start_on_weston
grep -q 'set_app_id("io.github.calcform.calcform")' "$XS_DIR/calcform.log" ||
    fail "the app id is not the desktop entry's name: $(grep -m1 set_app_id "$XS_DIR/calcform.log")"
# Title bars: libdecor found its plugin, which draws them on surfaces of their own.
grep -q "No plugins found" "$XS_DIR/calcform.log" && fail "libdecor has no plugin: no title bars"
grep -q 'get_subsurface(' "$XS_DIR/calcform.log" || fail "no title bar was drawn (libdecor made no surface)"

# A new window has the keyboard, so D reaches the main window and Enter the
# calculator it opens.
xdotool key --clearmodifiers d
located "$XS_DIR/calculator.ppm" "calculator"
calc_at=$XS_AT
xdotool key --clearmodifiers 1 2 plus 3
shown_at "$XS_DIR/calc-3.ppm" "$calc_at" "$calc_display3" "the calculator does not show 3"
xdotool key --clearmodifiers Return
wait_until 30 'grab && ! blue_at "$(echo $calc_at | awk "{ print \$1 + 1, \$2 + 1 }")"' ||
    fail "Enter left the Demo calculator shown"
click_at "$main_at" 8 8
xdotool key --clearmodifiers s
shown_at "$XS_DIR/main-15.ppm" "$main_at" "$main_display" "the main window does not show 15 after S"

# The error box: the program's title as its caption, the main window's child.
xdotool key --clearmodifiers u
located "$XS_DIR/calculator.ppm" "Use calculator"
use_at=$XS_AT
xdotool key --clearmodifiers 7 slash 0 Return
located "$XS_DIR/box.ppm" "error box"
grep -q 'set_title("Calculator form by QAV Software")' "$XS_DIR/calcform.log" || fail "the box has not the program's title as caption"
grep -q 'set_parent(xdg_toplevel@' "$XS_DIR/calcform.log" || fail "no window was made a child of another"
xdotool key --clearmodifiers Return
wait_until 30 'grab && ! "$LOCATE" "$XS_DIR/screen.ppm" "$XS_DIR/box.ppm" >/dev/null' ||
    fail "the error box stayed after Return"
is_running "$CALC_PID" || fail "the program ended with the error box"
click_at "$use_at" 8 8
xdotool key --clearmodifiers c
shown_at "$XS_DIR/calc-0.ppm" "$use_at" "$calc_display0" "C did not end with 0"

kill -TERM "$CALC_PID"
ends_within 50 "$CALC_PID"
[ "$XS_STATUS" -eq 0 ] || fail "exit code $XS_STATUS after SIGTERM"

# No shared memory for the windows (a file-size limit of 0 makes a buffer's
# file fail to grow): a message that says so, and exit code 1, rather than a
# program that runs on unseen.  Without title bars: libdecor's own buffers
# would fail first (and libdecor 0.1.1 ends the program on that).  The
# output goes through a pipe, which no file-size limit stops.
( ( trap '' XFSZ
    ulimit -f 0
    exec env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        timeout 20 "$CALCFORM" ) 2>&1 && echo "exit code 0" || echo "exit code $?"
) | cat >"$XS_DIR/nodraw.log"
grep -q '^exit code 1$' "$XS_DIR/nodraw.log" || fail "not exit code 1 with windows that cannot be drawn: $(cat "$XS_DIR/nodraw.log")"
grep -q '^calcform: cannot draw the window "Form1": no shared memory' "$XS_DIR/nodraw.log" ||
    fail "no message about the window that cannot be drawn: $(cat "$XS_DIR/nodraw.log")"
# At an output scale of 2 the windows are drawn at the full density, as the
# headless host paints them at 192 pixels per inch, rather than at 96 and
# enlarged by the compositor.
(
    set -- "$CALCFORM" "$CALCFORM_RENDER"
    . "$(dirname "$0")/calcform.sh"
    XS_SCREEN=2100x1600x24
    start_x_session --no-wm
    start_weston 1024 768 2
    "$CALCFORM_RENDER" --screen 2048x1536 --ppi 192 --title-bar 19,200 --windows "$XS_DIR" ||
        fail "the headless rendering at 192 failed"
    launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        "$CALCFORM"
    located "$XS_DIR/main.ppm" "main window at the scale of 2"
    kill -TERM "$XS_PID"
)
echo "calcform on Wayland: all checks passed"
