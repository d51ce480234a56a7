#!/bin/sh
# The compositor going away under the program, at any moment: killed 10 to
# 60 ms into the program's start (while it connects, asks for the globals,
# loads its fonts, makes its first windows), and during a session with its
# windows shown; on sway (its own title bars) and on weston (libdecor's).
# Each time the program ends by itself with exit code 1 and one line on
# standard error that starts "calcform: ": never a crash, an abort, a
# program left spinning, or one that a SIGTERM does not end (also while the
# compositor is stopped).
# Usage: calcform_wayland_kill_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"
. "$(dirname "$0")/wayland.sh"
. "$(dirname "$0")/sway.sh"

# ends_alone WHAT: the program ends within 5 s, with exit code 1 and one
# line of output that starts "calcform: ".
ends_alone() {
    if ! wait_until 50 '! is_running "$CALC_PID"'; then
        ticks=$(awk '{ print $14 + $15 }' "/proc/$CALC_PID/stat" 2>/dev/null || echo "?")
        kill -TERM "$CALC_PID" 2>/dev/null || true
        wait_until 30 '! is_running "$CALC_PID"' && how="it ended on SIGTERM" || how="SIGTERM did not end it either"
        fail "$1: the program went on running (CPU $ticks ticks; $how): $(cat "$XS_DIR/calcform.log")"
    fi
    XS_STATUS=0
    wait "$CALC_PID" || XS_STATUS=$?
    [ "$XS_STATUS" -eq 1 ] || fail "$1: exit code $XS_STATUS, not 1: $(cat "$XS_DIR/calcform.log")"
    [ "$(grep -c '' "$XS_DIR/calcform.log")" -eq 1 ] && grep -q '^calcform: ' "$XS_DIR/calcform.log" ||
        fail "$1: not one line starting \"calcform: \": $(cat "$XS_DIR/calcform.log")"
}

# on_sway_for MS: the program started on a new sway, which is killed MS
# milliseconds later.
on_sway_for() {
    start_sway 1
    launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        --default-signal=INT,TERM,HUP "$CALCFORM"
    CALC_PID=$XS_PID
    sleep "$(echo "$1" | awk '{ printf "%.3f", $1 / 1000 }')"
    kill -KILL "$SWAY_PID"
    wait "$SWAY_PID" 2>/dev/null || true
    rm -rf "$WAYLAND_RUNTIME"
}

# Fifty starts, the compositor killed 10, 11, ... 59 ms in.
ms=10
while [ "$ms" -lt 60 ]; do
    on_sway_for "$ms"
    ends_alone "sway killed ${ms} ms into the start"
    ms=$((ms + 1))
done

# During a session: the main window and a calculator shown.
render --windows "$XS_DIR" || fail "the headless rendering failed"
start_sway 1 'for_window [title="^Form1$"] floating enable'
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
    --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
sway_located "$XS_DIR/main.ppm" "main window"
type_keys d
sway_located "$XS_DIR/calculator.ppm" "Demo calculator"
kill -KILL "$SWAY_PID"
ends_alone "sway killed during a session"
rm -rf "$WAYLAND_RUNTIME"

# A compositor that stops answering (SIGSTOP) holds the program up, but a
# SIGTERM still ends it: with its windows shown, its usual shutdown (exit
# code 0); while it waits for the compositor at its start, with a line that
# says so.
start_sway 1 'for_window [title="^Form1$"] floating enable'
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
    --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
sway_located "$XS_DIR/main.ppm" "main window"
kill -STOP "$SWAY_PID"
kill -TERM "$CALC_PID"
ends_within 50 "$CALC_PID"
[ "$XS_STATUS" -eq 0 ] || fail "exit code $XS_STATUS after SIGTERM with sway stopped: $(cat "$XS_DIR/calcform.log")"
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
    --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
sleep 0.3
kill -TERM "$CALC_PID"
ends_alone "SIGTERM while sway is stopped, at the start"
kill -CONT "$SWAY_PID"
kill -KILL "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true
rm -rf "$WAYLAND_RUNTIME"

# weston, where libdecor draws the title bars: killed during the start and
# during a session.
XS_SCREEN=1056x800x24
start_x_session --no-wm
for ms in 15 30 45; do
    start_weston 1024 768
    launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        --default-signal=INT,TERM,HUP "$CALCFORM"
    CALC_PID=$XS_PID
    sleep "0.0$ms"
    kill -KILL "$WESTON_PID"
    ends_alone "weston killed ${ms} ms into the start"
    wait "$WESTON_PID" 2>/dev/null || true
    rm -rf "$WAYLAND_RUNTIME"
done
start_weston 1024 768
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
    --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
located "$XS_DIR/main.ppm" "main window"
xdotool key --clearmodifiers d
located "$XS_DIR/calculator.ppm" "calculator"
kill -KILL "$WESTON_PID"
ends_alone "weston killed during a session"
echo "calcform with its compositor killed: all checks passed"
