#!/bin/sh
# The program on sway, a tiling compositor, headless and with no X server:
# the windows float at their own size (the calculators and the error box by
# themselves, as their sizes are fixed; the main window, which the user may
# resize and sway would tile, by a rule of the user's), each showing, pixel
# for pixel, what the headless host paints, with the title bars sway draws
# (xdg-decoration); D, 1 2 + 3 Enter, the keyboard back on the main window
# once the Demo calculator hides, S showing 15; the error box, its caption,
# and the keyboard back on the Use calculator after it, where C ends with 0.
# A window that cannot be drawn ends the program with a message and exit
# code 1.  At an output scale of 2 the windows have their pixels at 192 pixels
# per inch and fit on the output, title bars included.
# Usage: calcform_sway_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"
. "$(dirname "$0")/wayland.sh"
. "$(dirname "$0")/sway.sh"
text="'ERROR' is not a valid floating point value."
float_main='for_window [title="^Form1$"] floating enable'

render --windows "$XS_DIR" || fail "the headless rendering failed"
render --error-box "$text" "$XS_DIR/box.ppm" >/dev/null || fail "cannot render the error box"

# focused TITLE: whether the window of that title has the keyboard.
focused() { [ "$(sway_window "$1" | awk '{ print $5 }')" = 1 ]; }
# floating TITLE W H: the window of that title floats with a client area of W x H units.
floating() {
    set -- "$1" "$2" "$3" $(sway_window "$1" || echo none)
    [ "$#" -eq 9 ] || fail "sway has no window \"$1\""
    [ "$9" = 1 ] || fail "sway tiles the window \"$1\""
    [ "$6 $7" = "$2 $3" ] || fail "the window \"$1\" is $6 x $7, not $2 x $3"
}
# size_of PICTURE: "W H" of a picture.
size_of() { identify -format '%w %h' "$1"; }

start_sway 1 "$float_main"
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
    WAYLAND_DEBUG=client --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
sway_located "$XS_DIR/main.ppm" "main window"
main_at=$XS_AT
floating Form1 $(size_of "$XS_DIR/main.ppm")
grep -q 'zxdg_toplevel_decoration_v1@[0-9]*.set_mode(2)' "$XS_DIR/calcform.log" ||
    fail "the program did not ask sway for its title bars"
grep -q "libdecor" "$XS_DIR/calcform.log" && fail "libdecor was used where sway draws the title bars"

type_keys d
sway_located "$XS_DIR/calculator.ppm" "Demo calculator"
calc_at=$XS_AT
floating Calculator $(size_of "$XS_DIR/calculator.ppm")
focused Calculator || fail "the new calculator does not have the keyboard"
type_keys 12+3
sway_shows calculator "$calc_at" 3
type_keys -k Return
wait_until 30 '! sway_window Calculator >/dev/null' || fail "Enter left the Demo calculator shown"
wait_until 30 'focused Form1' || fail "the keyboard did not come back to the main window"
grep -q 'xdg_activation_v1@[0-9]*.activate(' "$XS_DIR/calcform.log" ||
    fail "the program did not ask for the keyboard back through xdg-activation"
type_keys s
sway_shows main "$main_at" 15

# The error box: the program's title as its caption, floating as the Use
# calculator's child; Return closes it and the keyboard goes back.
type_keys u
sway_located "$XS_DIR/calculator.ppm" "Use calculator"
use_at=$XS_AT
type_keys 7/0
type_keys -k Return
sway_located "$XS_DIR/box.ppm" "error box"
floating "$TITLE" $(size_of "$XS_DIR/box.ppm")
grep -q 'set_parent(xdg_toplevel@' "$XS_DIR/calcform.log" || fail "the box was not made a child of its owner"
type_keys -k Return
wait_until 30 '! sway_window "$TITLE" >/dev/null' || fail "the error box stayed after Return"
wait_until 30 'focused Calculator' || fail "the keyboard did not come back to the Use calculator"
type_keys c
sway_shows calculator "$use_at" 0

kill -TERM "$CALC_PID"
ends_within 50 "$CALC_PID"
[ "$XS_STATUS" -eq 0 ] || fail "exit code $XS_STATUS after SIGTERM"

# No shared memory for the windows: a message that says so, and exit code 1.
( ( trap '' XFSZ
    ulimit -f 0
    exec env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        timeout 20 "$CALCFORM" ) 2>&1 && echo "exit code 0" || echo "exit code $?"
) | cat >"$XS_DIR/nodraw.log"
grep -q '^exit code 1$' "$XS_DIR/nodraw.log" || fail "not exit code 1 with windows that cannot be drawn: $(cat "$XS_DIR/nodraw.log")"
[ "$(grep -c . "$XS_DIR/nodraw.log")" -eq 2 ] || fail "more than one line about the windows that cannot be drawn: $(cat "$XS_DIR/nodraw.log")"
grep -q '^calcform: cannot draw the window "Form1": no shared memory' "$XS_DIR/nodraw.log" ||
    fail "no message about the window that cannot be drawn: $(cat "$XS_DIR/nodraw.log")"

# At an output scale of 2: the windows at 192 pixels per inch, and each on
# the output whole, with the title bar sway gives it.
(
    set -- "$CALCFORM" "$CALCFORM_RENDER"
    . "$(dirname "$0")/calcform.sh"
    . "$(dirname "$0")/wayland.sh"
    . "$(dirname "$0")/sway.sh"
    "$CALCFORM_RENDER" --screen 2048x1536 --ppi 192 --frame 0,48,0,0 --pixels-per-unit 2 --title-bar 19,200 \
        --windows "$XS_DIR" ||
        fail "the headless rendering at 192 failed"
    start_sway 2 "$float_main"
    launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        "$CALCFORM"
    sway_located "$XS_DIR/main.ppm" "main window at the scale of 2"
    type_keys d
    sway_located "$XS_DIR/calculator.ppm" "Demo calculator at the scale of 2"
    # Each client area on the output, and room on it for the title bar too
    # (sway 1.7 centres a floating window by its client area, so the title
    # bar of a window that nearly fills the output's height reaches past its top).
    for title in Form1 Calculator; do
        swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("name") == sys.argv[1] and n.get("pid"):
        r, w, d = n["rect"], n["window_rect"], n["deco_rect"]
        x, y = r["x"] + w["x"], r["y"] + w["y"]
        inside = x >= 0 and y >= 0 and x + w["width"] <= 1024 and y + w["height"] <= 768
        sys.exit(0 if inside and r["height"] + d["height"] <= 768 and r["width"] <= 1024 else 1)
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))
sys.exit(1)' "$title" || fail "the window \"$title\" is not wholly on the output at the scale of 2: $(sway_window "$title")"
    done
    kill -TERM "$XS_PID"
)
echo "calcform on sway: all checks passed"
