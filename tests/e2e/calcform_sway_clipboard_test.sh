#!/bin/sh
# Copy and paste between the program and wl-clipboard on sway, which has the
# primary selection beside the clipboard and lets wl-copy and wl-paste work
# without taking the keyboard: Ctrl+C puts the shown text on both, Ctrl+V
# types a pasted number and the keys after it act after it, an owner that
# never answers holds the window up no longer than the time limit and keeps
# its clipboard.
# Usage: calcform_sway_clipboard_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"
. "$(dirname "$0")/wayland.sh"
. "$(dirname "$0")/sway.sh"

# pasted [--primary]: what a client pasting now gets, as it came.
pasted() {
    env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        timeout 5 wl-paste --no-newline "$@" 2>/dev/null
}
# expect_pasted TEXT [--primary]: waits until a paste gives TEXT.
expect_pasted() {
    XS_WANT="$1"
    shift
    XS_FROM="$*"
    wait_until 30 '[ "$(pasted $XS_FROM)" = "$XS_WANT" ]' ||
        fail "the selection ${XS_FROM:-(clipboard)} holds \"$(pasted "$@" | head -c 80)\", not \"$XS_WANT\""
}
# offer TEXT: another client offers TEXT on the clipboard; its pid in OFFER_PID.
offer() {
    printf "$1" >"$XS_DIR/offered"
    env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        wl-copy --foreground --type 'text/plain;charset=utf-8' <"$XS_DIR/offered" >/dev/null 2>&1 &
    OFFER_PID=$!
    track_pid $OFFER_PID
    wait_until 30 'pasted | cmp -s - "$XS_DIR/offered"' || fail "wl-copy did not take the clipboard"
}

render --windows "$XS_DIR" || fail "the headless rendering failed"
start_sway 1 'for_window [title="^Form1$"] floating enable'
launch "$XS_DIR/calcform.log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
    --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
sway_located "$XS_DIR/main.ppm" "main window"
type_keys u
sway_located "$XS_DIR/calculator.ppm" "Use calculator"
calc_at=$XS_AT

# Copy: the result as shown, on the clipboard and as the primary selection.
type_keys 12+3 -k Return -M ctrl c -m ctrl
sway_shows calculator "$calc_at" 15
expect_pasted 15
expect_pasted 15 --primary

# Paste: keys typed right after the paste act after it.
offer '1234.5'
type_keys c -M ctrl v -m ctrl +1 -k Return
sway_shows calculator "$calc_at" 1235.5
offer ' 1,234.5\n'
type_keys c -M shift -k Insert -m shift
sway_shows calculator "$calc_at" 1234.5

# An owner that never answers: the paste is given up within its time limit,
# the window goes on answering keys, and the owner keeps its clipboard.
offer 99
kill -STOP "$OFFER_PID"
started=$(date +%s%N)
type_keys c -M ctrl v -m ctrl 4
sway_shows calculator "$calc_at" 4
elapsed=$((($(date +%s%N) - started) / 1000000))
[ "$elapsed" -lt 2500 ] || fail "the keys after a paste from a hung owner waited ${elapsed} ms"
type_keys +1 -k Return
sway_shows calculator "$calc_at" 5
kill -CONT "$OFFER_PID"
expect_pasted 99
is_running "$CALC_PID" || fail "a paste ended the program"

type_keys -M ctrl c -m ctrl
expect_pasted 5
kill -TERM "$CALC_PID"
ends_within 50 "$CALC_PID"
[ "$XS_STATUS" -eq 0 ] || fail "exit code $XS_STATUS after SIGTERM"
echo "calcform clipboard on sway: all checks passed"
