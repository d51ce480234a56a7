# Sourced, after calcform.sh and wayland.sh, by the tests of the program on
# sway, a tiling compositor that runs headless, with no X server at all:
# keys typed through its virtual keyboard (wtype), pictures of its output
# (grim), windows, their places and the focus from its tree (swaymsg).

# start_sway [SCALE] [RULE...]: sway headless with one output of 1024 x 768
# units at SCALE pixels a unit (1 unless given), the sway configuration
# lines RULE after it; its socket in WAYLAND_SOCKET, its runtime folder in
# WAYLAND_RUNTIME and its control socket in SWAYSOCK.  sway refuses to run
# as root: then as nobody, in a runtime folder nobody owns (the program and
# the tools stay root, who may use the socket).
start_sway() {
    SWAY_SCALE="${1:-1}"
    [ $# -gt 0 ] && shift
    WAYLAND_RUNTIME="$XS_DIR/sway-runtime"
    mkdir -m 0700 "$WAYLAND_RUNTIME"
    {
        echo "output HEADLESS-1 resolution $((1024 * SWAY_SCALE))x$((768 * SWAY_SCALE)) scale $SWAY_SCALE"
        echo "default_border normal"
        for rule in "$@"; do echo "$rule"; done
    } >"$WAYLAND_RUNTIME/config"
    as_user=""
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$WAYLAND_RUNTIME" "$WAYLAND_RUNTIME/config"
        # nobody passes through the test's folder to its own, and sees nothing else there.
        chmod 0711 "$XS_DIR"
        as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    fi
    $as_user env -i HOME="$WAYLAND_RUNTIME" XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" PATH=/usr/bin:/bin \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$WAYLAND_RUNTIME/config" >"$XS_DIR/sway.log" 2>&1 &
    SWAY_PID=$!
    track_pid $SWAY_PID
    wait_until 100 'WAYLAND_SOCKET=$(cd "$WAYLAND_RUNTIME" && ls wayland-* 2>/dev/null | grep -v lock | head -n 1) &&
        [ -n "$WAYLAND_SOCKET" ] && SWAYSOCK=$(ls "$WAYLAND_RUNTIME"/sway-ipc.* 2>/dev/null) && [ -n "$SWAYSOCK" ]' ||
        fail "sway did not start: $(cat "$XS_DIR/sway.log")"
    export SWAYSOCK
}

# on_sway PROGRAM [ARG...]: a client of sway (a function: not for launch,
# whose pid would be the shell's).
on_sway() { env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" "$@"; }

# type_keys WTYPE-ARGS...: keys through sway's virtual keyboard.  sway gives
# the seat its keyboard only when wtype's comes, and a key sent at once
# would come before the program has taken it: wtype waits a moment first.
type_keys() { on_sway wtype -s 150 "$@"; }

# sway_grab: the output, as a picture the tools read.
sway_grab() {
    on_sway grim -t ppm "$XS_DIR/screen.ppm" 2>/dev/null
}

# sway_window TITLE: "X Y W H FOCUSED FLOATING" of the client area of the
# window with that title (the first one), from sway's tree; fails if there
# is none.
sway_window() {
    swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
title = sys.argv[1]
def walk(n, floating):
    if n.get("name") == title and n.get("pid"):
        r, w = n["rect"], n["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"],
              int(bool(n.get("focused"))), int(floating))
        sys.exit(0)
    for c in n.get("nodes", []):
        walk(c, floating)
    for c in n.get("floating_nodes", []):
        walk(c, True)
walk(json.load(sys.stdin), False)
sys.exit(1)' "$1"
}

# sway_located, sway_shown_at, sway_shows: located, shown_at and shows on
# sway's output.
sway_located() { XS_GRAB=sway_grab; located "$@"; XS_GRAB=grab; }
sway_shown_at() { XS_GRAB=sway_grab; shown_at "$@"; XS_GRAB=grab; }
sway_shows() { XS_GRAB=sway_grab; shows "$@"; XS_GRAB=grab; }
