# Sourced by the end-to-end tests: a virtual X server on a display nobody
# else uses, a window manager on it (openbox, or CALCFORM_WM), and helpers
# to wait for what a program prints.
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

# The window manager the session runs: CALCFORM_WM, openbox unless it names
# icewm or metacity.
XS_WM="${CALCFORM_WM:-openbox}"
case $XS_WM in
openbox | icewm | metacity) ;;
*) echo "FAIL: CALCFORM_WM=$XS_WM: the tests run under openbox, icewm or metacity" >&2; exit 1 ;;
esac

# start_x_session [--no-wm]: the server (its pid in XS_SERVER_PID), and the window manager unless told
# otherwise.  XS_SCREEN (WIDTHxHEIGHTxDEPTH, 1024x768x24 unless set) and
# XS_SERVER_ARGS shape the server; without them its resolution is 96 pixels
# per inch, as a desktop's X server has it (Xvfb's own is 100), which is the
# density programs take when the desktop sets none.
start_x_session() {
    # Xvfb picks a free display itself and writes its number once it accepts
    # clients, so parallel tests never race for one.  -noreset: with no window
    # manager nothing stays connected, and the server would reset each time the
    # last short-lived client leaves; a client connecting during the reset is
    # refused.
    # shellcheck disable=SC2086
    Xvfb -displayfd 3 -noreset -screen 0 "${XS_SCREEN:-1024x768x24}" ${XS_SERVER_ARGS:--dpi 96} -nolisten tcp \
        3>"$XS_DIR/display" 2>"$XS_DIR/xvfb.log" &
    XS_SERVER_PID=$!
    track_pid $XS_SERVER_PID
    wait_until 100 '[ -s "$XS_DIR/display" ]' || fail "Xvfb did not start: $(cat "$XS_DIR/xvfb.log")"
    DISPLAY=":$(cat "$XS_DIR/display")"
    export DISPLAY
    unset WAYLAND_DISPLAY
    [ "${1:-}" = "--no-wm" ] && return 0
    start_window_manager
}

# start_window_manager: XS_WM on the session's display, with a home of the
# test's own so that no user's settings reach it; waits until it manages.
start_window_manager() {
    mkdir -p "$XS_DIR/wm-home"
    case $XS_WM in
    # It says when it has started: a window shown before may be lost.
    openbox) HOME="$XS_DIR/wm-home" openbox --sm-disable --startup "touch $XS_DIR/wm-started" \
        >"$XS_DIR/wm.log" 2>&1 & ;;
    # The task bar stays: a panel that takes part of the screen is what the
    # work area is for.
    # Shift+Escape is a key the tests type at the program: no window menu on it.
    icewm) mkdir -p "$XS_DIR/wm-home/.icewm"
        echo 'KeySysWinMenu=""' >"$XS_DIR/wm-home/.icewm/preferences"
        HOME="$XS_DIR/wm-home" icewm >"$XS_DIR/wm.log" 2>&1 & ;;
    # Its settings come from GSettings, kept in memory here.
    metacity) HOME="$XS_DIR/wm-home" GSETTINGS_BACKEND=memory metacity --sm-disable --no-composite \
        >"$XS_DIR/wm.log" 2>&1 & ;;
    esac
    track_pid $!
    wait_until 100 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        fail "$XS_WM did not start: $(cat "$XS_DIR/wm.log")"
    if [ "$XS_WM" = openbox ]; then
        wait_until 100 '[ -e "$XS_DIR/wm-started" ]' || fail "openbox did not finish starting: $(cat "$XS_DIR/wm.log")"
    fi
}

# start_weston WIDTH HEIGHT [SCALE]: a Wayland compositor (weston) nested in
# the running X server, its output a window there at the top left (WIDTH x
# HEIGHT of its units, SCALE pixels a unit, 1 unless given), keys and the
# mouse on the X server reaching its windows.  Its socket in WAYLAND_SOCKET,
# its runtime folder (mode 0700, as a session's is) in WAYLAND_RUNTIME, its
# pid in WESTON_PID: a
# client needs both, and nothing of the X server.  No panel, no screen lock.
# The X screen must be larger: weston takes the pointer (and with it, as
# there is no window manager, the keyboard) only when it enters its window,
# and draws it where it last was, so it waits at the output's bottom-right
# corner, out of the way of the windows.
start_weston() {
    WAYLAND_RUNTIME="$XS_DIR/wayland-runtime"
    WAYLAND_SOCKET=calcform-test
    set -- "$1" "$2" "${3:-1}"
    WAYLAND_CORNER="$(($1 * $3 - 1)) $(($2 * $3 - 1))"
    mkdir -m 0700 "$WAYLAND_RUNTIME"
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' >"$XS_DIR/weston.ini"
    XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" weston --backend=x11-backend.so --use-pixman --socket="$WAYLAND_SOCKET" \
        --width="$1" --height="$2" --scale="$3" --config="$XS_DIR/weston.ini" >"$XS_DIR/weston.log" 2>&1 &
    WESTON_PID=$!
    track_pid $WESTON_PID
    wait_until 100 '[ -S "$WAYLAND_RUNTIME/$WAYLAND_SOCKET" ] && xdotool search --onlyvisible --class weston >/dev/null 2>&1' ||
        fail "weston did not start: $(cat "$XS_DIR/weston.log")"
    xdotool mousemove $(($1 * $3 + 8)) $(($2 * $3 + 8)) sleep 0.1 mousemove $WAYLAND_CORNER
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

# click_close_box WINDOW: a click on the middle of the close box at the
# right end of the title bar, where the window manager draws it: so many
# pixels in from the frame's right edge and down from its top.
click_close_box() {
    set -- $(outer_at "$1") $(client_size "$1") $(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,)
    case $XS_WM in
    openbox) set -- "$@" 8 $(($7 / 2)) ;;
    icewm) set -- "$@" 17 15 ;;
    metacity) set -- "$@" 23 23 ;;
    esac
    xdotool mousemove $(($1 + $5 + $3 + $6 - $9)) $(($2 + ${10})) click 1
}

# client_size WINDOW: the size of its client area, "width height".
client_size() { xwininfo -id "$1" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }'; }

# is_mapped WINDOW: whether the window is shown.
is_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# grab_matches PICTURE WINDOW [GEOMETRY]: whether the window's client area,
# or the part GEOMETRY (WxH+X+Y) of it, is PICTURE pixel for pixel (or, with
# XS_FUZZ set, each pixel within that distance of PICTURE's, as a screen of
# fewer bits a channel rounds them).  The last grab and the difference stay
# in $XS_DIR for a failure to keep.
grab_matches() {
    import -window "$2" "$XS_DIR/grab.ppm" 2>/dev/null || return 1
    if [ -n "${3:-}" ]; then
        convert "$XS_DIR/grab.ppm" -crop "$3" +repage "$XS_DIR/grab.ppm" || return 1
    fi
    # shellcheck disable=SC2086
    [ "$(compare -metric AE ${XS_FUZZ:+-fuzz "$XS_FUZZ"} "$1" "$XS_DIR/grab.ppm" "$XS_DIR/difference.png" 2>&1)" = "0" ]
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
