#!/bin/sh
# On a Wayland compositor every window fits its output, title bar included:
# weston with a 1920 x 1080 output at scale 1 and at scale 2 (960 x 540
# units, where the calculator is scaled by the density as well).  The main
# window, a calculator and the error box are each shown whole, as the
# headless host paints them with libdecor's title bar of 24 units for a
# frame, and the window geometry each gives the compositor (its title bar
# included, in units) is no larger than the output.  (weston 10 places a
# window's content, not its geometry, at random within the output: the title
# bar above the content may still start above the output's top edge, which
# no client can change, so where it lands is not checked.)
# Usage: calcform_wayland_fit_test.sh <calcform> <e2e-calcform-render>
set -eu
program="$1"
render="$2"
text="'ERROR' is not a valid floating point value."

# at_scale SCALE: the three windows on an output of that scale.
at_scale() (
    set -- "$program" "$render" "$1"
    . "$(dirname "$0")/calcform.sh"
    . "$(dirname "$0")/wayland.sh"
    scale=$3
    bar=$((24 * scale))
    XS_SCREEN=1960x1120x24
    start_x_session --no-wm
    start_weston $((1920 / scale)) $((1080 / scale)) "$scale"
    shown() {
        "$CALCFORM_RENDER" --screen 1920x1080 --ppi $((96 * scale)) --frame 0,$bar,0,0 --title-bar 19,200 \
            --pixels-per-unit "$scale" "$@"
    }
    shown --windows "$XS_DIR" || fail "the headless rendering failed"
    shown --error-box "$text" "$XS_DIR/box.ppm" >/dev/null || fail "cannot render the error box"

    # on_output PICTURE WHAT: the window showing PICTURE is shown whole, and
    # every window's geometry so far fits the output's units.
    on_output() {
        located "$1" "$2 at scale $scale"
        grep -o 'xdg_surface@[0-9]*\.set_window_geometry([-0-9, ]*)' "$XS_DIR/calcform.log" | tr -d ' ' |
            sed 's/.*(\(.*\),\(.*\),\(.*\),\(.*\))/\3 \4 \2/' >"$XS_DIR/geometries"
        [ -s "$XS_DIR/geometries" ] || fail "no window geometry was given at scale $scale"
        while read -r width height top; do
            [ "$top" -eq -24 ] || fail "a window's geometry at scale $scale starts $top units above its content, not 24 (the title bar)"
            [ "$width" -le $((1920 / scale)) ] && [ "$height" -le $((1080 / scale)) ] ||
                fail "a window of $width x $height units, title bar included, at scale $scale: larger than the output's $((1920 / scale)) x $((1080 / scale))"
        done <"$XS_DIR/geometries"
    }

    launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        WAYLAND_DEBUG=client --default-signal=INT,TERM,HUP "$CALCFORM"
    CALC_PID=$XS_PID
    on_output "$XS_DIR/main.ppm" "main window"
    xdotool key --clearmodifiers u
    on_output "$XS_DIR/calculator.ppm" "calculator"
    xdotool key --clearmodifiers 7 slash 0 Return
    on_output "$XS_DIR/box.ppm" "error box"
    kill -TERM "$CALC_PID"
    ends_within 50 "$CALC_PID"
    [ "$XS_STATUS" -eq 0 ] || fail "exit code $XS_STATUS after SIGTERM at scale $scale"
)

at_scale 1
at_scale 2
echo "calcform on Wayland, fitted: all checks passed"
