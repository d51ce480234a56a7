#!/bin/sh
# Copy and paste between the program and another client (wl-clipboard's
# wl-copy and wl-paste) on a Wayland compositor: Ctrl+C puts the shown text
# on the clipboard, Ctrl+V and Shift+Insert type a pasted number, text that
# is no number changes nothing, an owner that never answers holds nothing up
# for long and keeps its clipboard, the main window copies its display, and
# the compositor keeps the last copy once the program has ended.
#
# weston 10 has no protocol that lets a client without the keyboard use the
# clipboard: wl-copy and wl-paste show a surface of their own for a moment,
# take the keyboard with it, and leave the keyboard with no window. So the
# test clicks the window it types at after each of them, as a user who
# copied in another program clicks back into this one.
# Usage: calcform_wayland_clipboard_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"
. "$(dirname "$0")/wayland.sh"

# pasted: what a client pasting now gets, as it came.
pasted() { on_wayland timeout 5 wl-paste --no-newline 2>/dev/null; }

# expect_clipboard TEXT: waits until the clipboard holds TEXT.
expect_clipboard() {
    XS_WANT="$1"
    wait_until 30 '[ "$(pasted)" = "$XS_WANT" ]' || fail "the clipboard holds \"$(pasted | head -c 80)\", not \"$1\""
}

# offer TEXT: another client offers TEXT (printf's escapes allowed) on the
# clipboard until something else is offered; its pid in OFFER_PID.
offer() {
    printf "$1" >"$XS_DIR/offered"
    env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        wl-copy --foreground --type 'text/plain;charset=utf-8' <"$XS_DIR/offered" >/dev/null 2>&1 &
    OFFER_PID=$!
    track_pid $OFFER_PID
    wait_until 30 'pasted | cmp -s - "$XS_DIR/offered"' || fail "wl-copy did not take the clipboard"
}

render --windows "$XS_DIR" || fail "the headless rendering failed"
start_on_weston
xdotool key --clearmodifiers u
located "$XS_DIR/calculator.ppm" "Use calculator"
calc_at=$XS_AT

# Copy: the result as shown.
xdotool key --clearmodifiers 1 2 plus 3 Return ctrl+c
shows calculator "$calc_at" 15
expect_clipboard 15

# Paste: keys typed right after the paste act after it.
offer '1234.5'
click_at "$calc_at" 8 8
xdotool key --clearmodifiers c ctrl+v plus 1 Return
shows calculator "$calc_at" 1235.5
offer ' 1,234.5\n'
click_at "$calc_at" 8 8
xdotool key --clearmodifiers c shift+Insert
shows calculator "$calc_at" 1234.5

# No number, or far too long: nothing changes, and the program goes on.
offer hello
click_at "$calc_at" 8 8
xdotool key --clearmodifiers c 5 ctrl+v 6
shows calculator "$calc_at" 56
offer "$(head -c 100000 /dev/zero | tr '\0' 7)"
click_at "$calc_at" 8 8
xdotool key --clearmodifiers c 5 ctrl+v 8
shows calculator "$calc_at" 58
is_running "$CALC_PID" || fail "a paste ended the program"
grep -q "set_title(\"$TITLE\")" "$XS_DIR/calcform.log" && fail "a paste showed an error box"

# An owner that never answers: the paste is given up within its time limit,
# the window goes on answering keys, and the owner keeps its clipboard.
offer 99
kill -STOP "$OFFER_PID"
click_at "$calc_at" 8 8
started=$(date +%s%N)
xdotool key --clearmodifiers c ctrl+v 4
shows calculator "$calc_at" 4
elapsed=$((($(date +%s%N) - started) / 1000000))
[ "$elapsed" -lt 2500 ] || fail "the keys after a paste from a hung owner waited ${elapsed} ms"
xdotool key --clearmodifiers plus 1 Return
shows calculator "$calc_at" 5
kill -CONT "$OFFER_PID"
expect_clipboard 99

# The main window copies its display once Show Result has shown it (the Use
# calculator closed, as it would cover the display).
click_at "$calc_at" 8 8
xdotool key --clearmodifiers Escape
wait_until 30 'grab && ! blue_at "$(echo $calc_at | awk "{ print \$1 + 1, \$2 + 1 }")"' ||
    fail "Escape left the Use calculator shown"
click_at "$main_at" 8 8
xdotool key --clearmodifiers d
located "$XS_DIR/calculator.ppm" "Demo calculator"
demo_at=$XS_AT
xdotool key --clearmodifiers c 2 asterisk 2 1 Return
wait_until 30 'grab && ! blue_at "$(echo $demo_at | awk "{ print \$1 + 1, \$2 + 1 }")"' ||
    fail "Enter left the Demo calculator shown"
offer other
click_at "$main_at" 8 8
xdotool key --clearmodifiers ctrl+c
sleep 0.3
expect_clipboard other
click_at "$main_at" 8 8
xdotool key --clearmodifiers s
shows main "$main_at" 42
xdotool key --clearmodifiers ctrl+c
expect_clipboard 42

# weston keeps what the program offered after it has ended.
kill -TERM "$CALC_PID"
ends_within 50 "$CALC_PID"
[ "$XS_STATUS" -eq 0 ] || fail "exit code $XS_STATUS after SIGTERM"
expect_clipboard 42
echo "calcform clipboard on Wayland: all checks passed"
