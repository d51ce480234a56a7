#!/bin/sh
# The desktop's scale: Xft.dpi in the X resources (xrdb) at 144 and 192, a
# settings manager's Xft/DPI (xsettingsd) before the resources, and an X
# server started with -dpi 120 and no setting.  Each window is scaled by
# that density, its text measured in its scaled fonts (the main window's
# client about 699 x 230 at 144 and 932 x 306 at 192), and shows, pixel for
# pixel, what the headless host paints at that density: the main window, a
# new calculator (fitted to the screen with the frame it has), and the error
# box, its text whole.  A change of either setting while the program runs
# applies to the windows opened after it.
# Usage: calcform_density_test.sh <calcform> <e2e-calcform-render>
set -eu
program="$1"
render="$2"
text="'ERROR' is not a valid floating point value."
screen=1920x1200

# scaled_session PPI SETUP: a session of its own (the program's density is
# read from the desktop at each window), SETUP run once the server is up,
# then the program, its windows held against the headless ones at PPI.
scaled_session() (
    set -- "$program" "$render" "$1" "$2"
    . "$(dirname "$0")/calcform.sh"
    ppi="$3"
    XS_SCREEN="${screen}x24"
    case $4 in
    server) XS_SERVER_ARGS="-dpi $ppi" ;;
    esac
    start_x_session
    case $4 in
    resources) echo "Xft.dpi: $ppi" | xrdb -merge ;;
    settings)
        # The settings manager wins over the resources, which say otherwise.
        echo "Xft.dpi: 96" | xrdb -merge
        echo "Xft/DPI $((ppi * 1024))" >"$XS_DIR/xsettingsd.conf"
        xsettingsd -c "$XS_DIR/xsettingsd.conf" >"$XS_DIR/xsettingsd.log" 2>&1 &
        settings_pid=$!
        track_pid $settings_pid
        wait_until 50 'grep -q "Took ownership of selection _XSETTINGS_S0" "$XS_DIR/xsettingsd.log"' ||
            fail "xsettingsd did not start: $(cat "$XS_DIR/xsettingsd.log")" ;;
    esac
    start_calcform
    check_windows "$ppi" "$4"
    if [ "$ppi" = 144 ]; then
        # Changed while it runs: a calculator opened afterwards takes 192.
        case $4 in
        resources) echo "Xft.dpi: 192" | xrdb -merge ;;
        settings) echo "Xft/DPI $((192 * 1024))" >"$XS_DIR/xsettingsd.conf"
            kill -HUP "$settings_pid" ;;
        esac
        activate "$MAIN"
        xdotool key --clearmodifiers u
        calculator Calculator_1
        expect_scaled_calculator 192 "$CALC" "after the change to 192"
    fi
    kill -TERM "$CALC_PID"
    ends_with_zero "at $ppi ($4)"
)

# expect_scaled_calculator PPI WINDOW WHAT: the calculator as the headless
# host paints it at PPI with the window's frame.
expect_scaled_calculator() {
    set -- "$@" $(frame_of "$2")
    "$CALCFORM_RENDER" --screen "$screen" --ppi "$1" --frame "$4,$6,$5,$7" --windows "$XS_DIR" >/dev/null ||
        fail "cannot render the windows at $1"
    expect_picture "$XS_DIR/calculator.ppm" "$2" "" "the calculator at $1 pixels per inch ($3)"
}

check_windows() {
    "$CALCFORM_RENDER" --screen "$screen" --ppi "$1" --windows "$XS_DIR" || fail "cannot render the windows at $1"
    set -- "$1" "$2" $(identify -format '%w %h' "$XS_DIR/main.ppm")
    [ "$(client_size "$MAIN")" = "$3 $4" ] || fail "$2 $1: the main window's client is $(client_size "$MAIN"), not $3 $4"
    expect_picture "$XS_DIR/main.ppm" "$MAIN" "" "the main window at $1 pixels per inch ($2)"
    xdotool key --clearmodifiers d
    calculator Calculator
    expect_scaled_calculator "$1" "$CALC" "$2"
    wholly_in_work_area "$CALC" "the calculator at $1"
    xdotool key --clearmodifiers 7 slash 0 Return
    box=$(window_of "$TITLE")
    [ -n "$box" ] || fail "no error box at $1"
    "$CALCFORM_RENDER" --screen "$screen" --ppi "$1" --error-box "$text" "$XS_DIR/box.ppm" >/dev/null ||
        fail "cannot render the error box at $1"
    expect_picture "$XS_DIR/box.ppm" "$box" "" "the error box at $1 pixels per inch ($2)"
    xdotool key --clearmodifiers Return
    wait_until 30 '! is_mapped "$box"' || fail "the error box stayed after Return at $1"
}

scaled_session 144 resources
scaled_session 192 resources
scaled_session 120 server
scaled_session 144 settings
echo "calcform density: all checks passed"
