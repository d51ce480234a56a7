# Sourced by the end-to-end tests: a virtual X server on a display nobody
# else uses, openbox on it, and helpers to wait for what a program prints.
# Everything started here, and every program registered with track_pid, is
# killed when the test ends, however it ends.

XS_DIR="$(mktemp -d)"
XS_PIDS=""

stop_x_session() {
    for pid in $XS_PIDS; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $XS_PIDS; do
        wait "$pid" 2>/dev/null || true
    done
    XS_PIDS=""
    rm -rf "$XS_DIR"
}
trap stop_x_session EXIT
trap 'exit 1' INT TERM HUP

track_pid() { XS_PIDS="$1 $XS_PIDS"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Polls a shell condition every 0.1 s for up to $1 tenths of a second.
wait_until() {
    tenths="$1"
    shift
    while [ "$tenths" -gt 0 ]; do
        if eval "$*"; then return 0; fi
        sleep 0.1
        tenths=$((tenths - 1))
    done
    eval "$*"
}

# start_x_session [--no-wm]: the server, and openbox unless told otherwise.
start_x_session() {
    # Xvfb picks a free display itself and writes its number once it accepts
    # clients, so parallel tests never race for one.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$XS_DIR/display" 2>"$XS_DIR/xvfb.log" &
    track_pid $!
    wait_until 100 '[ -s "$XS_DIR/display" ]' || fail "Xvfb did not start: $(cat "$XS_DIR/xvfb.log")"
    DISPLAY=":$(cat "$XS_DIR/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    [ "${1:-}" = "--no-wm" ] && return 0
    openbox --sm-disable >"$XS_DIR/openbox.log" 2>&1 &
    track_pid $!
    wait_until 100 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "openbox did not start: $(cat "$XS_DIR/openbox.log")"
}

# launch LOG PROGRAM [ARG...]: starts the program in the background with its
# output in LOG, from whose start expect_line then reads; its pid in XS_PID.
launch() {
    XS_LOG="$1"
    shift
    "$@" >"$XS_LOG" 2>&1 &
    XS_PID=$!
    track_pid $XS_PID
    XS_MARK=0
}

# mark_log FILE: remembers how long FILE is, for since_mark and expect_line.
mark_log() { XS_MARK=$(wc -l <"$1"); }

# since_mark FILE: the lines of FILE after the mark.
since_mark() { tail -n +$((XS_MARK + 1)) "$1"; }

# expect_line FILE REGEX [WHAT]: waits until a line after the mark matches.
expect_line() {
    XS_FILE="$1"
    XS_RE="$2"
    if wait_until 30 'since_mark "$XS_FILE" | grep -Eq "$XS_RE"'; then return 0; fi
    echo "--- output since the mark:" >&2
    since_mark "$XS_FILE" >&2
    fail "${3:-expected} a line matching /$XS_RE/"
}

# window_of NAME: the X window with that title, waiting for it to be mapped.
# (xdotool's own --sync looks only every half second.)
window_of() {
    XS_NAME="^$1\$"
    wait_until 100 'xdotool search --onlyvisible --name "$XS_NAME" >/dev/null 2>&1' || return 0
    xdotool search --onlyvisible --name "$XS_NAME" 2>/dev/null | head -n 1
}

# client_at WINDOW: where the window's client area is on the screen, "x y".
client_at() { xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'; }

# transient_for WINDOW: the window it is transient for, in decimal as xdotool
# gives ids; nothing when it is transient for none.
transient_for() {
    XS_OWNER=$(xprop -id "$1" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*') && printf '%d\n' "$XS_OWNER"
}

# outer_at WINDOW: where the window's frame is on the screen, "x y": the
# client area less the frame the window manager reports.
outer_at() {
    set -- "$1" $(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    [ $# -eq 5 ] || { echo "no frame"; return 0; }
    set -- "$(client_at "$1")" "$2" "$4"
    echo "$1 $2 $3" | awk '{ print $1 - $3, $2 - $4 }'
}

# click_close_box WINDOW: a click on the close box, which openbox puts at the
# right end of the title bar, 8 pixels in from the frame's right edge.
click_close_box() {
    set -- $(outer_at "$1") $(client_size "$1") $(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    xdotool mousemove $(($1 + $5 + $3 + $6 - 8)) $(($2 + $7 / 2)) click 1
}

# client_size WINDOW: the size of its client area, "width height".
client_size() { xwininfo -id "$1" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }'; }

# is_mapped WINDOW: whether the window is shown.
is_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# grab_matches PICTURE WINDOW [GEOMETRY]: whether the window's client area,
# or the part GEOMETRY (WxH+X+Y) of it, is PICTURE pixel for pixel.  The last
# grab and the difference stay in $XS_DIR for a failure to keep.
grab_matches() {
    import -window "$2" "$XS_DIR/grab.ppm" 2>/dev/null || return 1
    if [ -n "${3:-}" ]; then
        convert "$XS_DIR/grab.ppm" -crop "$3" +repage "$XS_DIR/grab.ppm" || return 1
    fi
    [ "$(compare -metric AE "$1" "$XS_DIR/grab.ppm" "$XS_DIR/difference.png" 2>&1)" = "0" ]
}

# expect_picture PICTURE WINDOW GEOMETRY WHAT: waits until grab_matches;
# otherwise keeps the pictures and fails.
expect_picture() {
    XS_PICTURE="$1" XS_WINDOW="$2" XS_AREA="$3"
    if wait_until 30 'grab_matches "$XS_PICTURE" "$XS_WINDOW" "$XS_AREA"'; then return 0; fi
    keep="${TMPDIR:-/tmp}/e2e-pictures/$(basename "$0" .sh)"
    mkdir -p "$keep"
    cp "$XS_PICTURE" "$keep/expected.${XS_PICTURE##*.}"
    cp "$XS_DIR/grab.ppm" "$keep/grab.ppm" 2>/dev/null || true
    cp "$XS_DIR/difference.png" "$keep/difference.png" 2>/dev/null || true
    fail "$4: the window does not show what is expected (pictures in $keep)"
}

# is_running PID: whether the process runs; an ended child stays a zombie
# until it is waited for, and that counts as ended.
is_running() { [ -r "/proc/$1/stat" ] && ! grep -q ') Z ' "/proc/$1/stat" 2>/dev/null; }

# ends_within TENTHS PID: waits for the program to end, its exit code in
# XS_STATUS; fails if it is still running after TENTHS tenths of a second.
ends_within() {
    XS_ENDING="$2"
    wait_until "$1" '! is_running "$XS_ENDING"' || fail "the program is still running"
    XS_STATUS=0
    wait "$XS_ENDING" || XS_STATUS=$?
}
