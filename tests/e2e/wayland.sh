# Sourced, after calcform.sh, by the tests of the program on a Wayland
# compositor (start_weston): there are no X windows to ask about, so what
# the compositor's output shows is grabbed from the X server it is nested in,
# the windows are found there by their headless rendering, and keys and
# clicks are made there.

LOCATE="$(dirname "$CALCFORM_RENDER")/e2e-locate-picture"
# Where a failed comparison keeps its pictures.
WAYLAND_KEEP="${TMPDIR:-/tmp}/e2e-pictures/$(basename "$0" .sh)"

# The headless rendering, with no frame known and the title bars libdecor draws.
render() { "$CALCFORM_RENDER" --screen 1024x768 --title-bar 19,200 "$@"; }

# on_wayland PROGRAM [ARG...]: a client of the compositor, with nothing of the X server.
on_wayland() { env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" "$@"; }

# start_on_weston: the virtual X server, weston nested in it, and the program
# on weston with nothing of the X server, its Wayland requests and events in
# its log; waits for the main window (the headless rendering of the windows
# must be in XS_DIR).  The program's pid in CALC_PID, the main window's
# client area at main_at.
start_on_weston() {
    XS_SCREEN=1056x800x24
    start_x_session --no-wm
    start_weston 1024 768
    launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        WAYLAND_DEBUG=client --default-signal=INT,TERM,HUP "$CALCFORM"
    CALC_PID=$XS_PID
    located "$XS_DIR/main.ppm" "main window"
    main_at=$XS_AT
}

# grab: the screen, with the pointer, which weston draws into its output,
# out of the way in the output's bottom-right corner.
grab() {
    xdotool mousemove $WAYLAND_CORNER
    import -window root -depth 8 "$XS_DIR/screen.ppm" 2>/dev/null
}
# blue_at "X Y": whether the screen shows the calculators' blue there.
blue_at() {
    set -- $1
    [ "$(convert "$XS_DIR/screen.ppm" -crop "1x1+$1+$2" -depth 8 txt:- | grep -c '#0000FF')" -eq 1 ]
}
# keep_pictures EXPECTED [GRAB]: keeps the pictures of a failed comparison
# and the program's output.
keep_pictures() {
    mkdir -p "$WAYLAND_KEEP"
    cp "$XS_DIR/screen.ppm" "$WAYLAND_KEEP/screen.ppm"
    cp "$1" "$WAYLAND_KEEP/expected.ppm"
    [ -z "${2:-}" ] || cp "$2" "$WAYLAND_KEEP/grab.ppm"
    cp "$XS_DIR/calcform.log" "$WAYLAND_KEEP/calcform.log" 2>/dev/null || true
}
# The compositor's output, grabbed into $XS_DIR/screen.ppm: grab (weston's
# window on the X server) unless a test of another compositor names its own.
XS_GRAB=grab

# located PICTURE WHAT: waits until the compositor's output shows the
# picture somewhere; its top-left in XS_AT.
located() {
    XS_SOUGHT="$1"
    wait_until 50 '"$XS_GRAB" && XS_AT=$("$LOCATE" "$XS_DIR/screen.ppm" "$XS_SOUGHT")' ||
        { keep_pictures "$XS_SOUGHT"
          fail "the compositor shows no $2 as the headless host paints it (pictures and the program's output in $WAYLAND_KEEP)"; }
}
# shown_at PICTURE "X Y" AREA WHAT: the part AREA (WxH+L+T) of the window
# whose client area is at X Y shows the picture.
shown_at() {
    XS_SOUGHT="$1"
    set -- "$1" $2 "$3" "$4"
    XS_CROP=$(echo "$4" | awk -F'[x+]' -v x="$2" -v y="$3" '{ print $1 "x" $2 "+" x + $3 "+" y + $4 }')
    wait_until 30 '"$XS_GRAB" &&
        convert "$XS_DIR/screen.ppm" -crop "$XS_CROP" +repage "$XS_DIR/crop.ppm" &&
        [ "$(compare -metric AE "$XS_SOUGHT" "$XS_DIR/crop.ppm" null: 2>&1)" = "0" ]' ||
        { keep_pictures "$XS_SOUGHT" "$XS_DIR/crop.ppm"
          fail "$5 (pictures and the program's output in $WAYLAND_KEEP)"; }
}
# shows main|calculator "X Y" TEXT: the display of the window whose client
# area is at X Y shows TEXT.
shows() {
    display_picture "$1" "$3"
    shown_at "$XS_SHOWN.ppm" "$2" "$XS_AREA" "the $1 display does not show \"$3\""
}
# click_at "X Y" DX DY: a click at that point of a client area.
click_at() {
    set -- $1 "$2" "$3"
    xdotool mousemove $(($1 + $3)) $(($2 + $4)) click 1
}
