#!/bin/sh
# Copy and paste between the program and another one (xclip): Ctrl+C and
# Ctrl+Insert put the shown text on the clipboard and the primary selection,
# Ctrl+V and Shift+Insert and the middle button type a pasted number, text
# that is no number changes nothing, an owner that never answers holds
# nothing up for long and keeps its clipboard; "=" and the keypad's "="
# evaluate; the main window copies its display.
# Usage: calcform_clipboard_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

# expect_selection clipboard|primary TEXT: waits until the selection holds TEXT.
expect_selection() {
    XS_SEL="$1" XS_WANT="$2"
    wait_until 30 '[ "$(timeout 2 xclip -o -selection "$XS_SEL" 2>/dev/null)" = "$XS_WANT" ]' ||
        fail "the $1 holds \"$(timeout 2 xclip -o -selection "$1" 2>&1 | head -c 80)\", not \"$2\""
}

# offer clipboard|primary TEXT [TYPE]: another program offers TEXT there
# (printf's escapes allowed) as TYPE only (UTF8_STRING unless given) until
# something else is offered; its pid in OFFER_PID.
offer() {
    printf "$2" >"$XS_DIR/offered"
    XS_TYPE="${3:-UTF8_STRING}"
    xclip -quiet -selection "$1" -t "$XS_TYPE" -i <"$XS_DIR/offered" >/dev/null 2>&1 &
    OFFER_PID=$!
    track_pid $OFFER_PID
    XS_SEL="$1"
    wait_until 30 'timeout 2 xclip -o -selection "$XS_SEL" -t "$XS_TYPE" 2>/dev/null | cmp -s - "$XS_DIR/offered"' ||
        fail "xclip did not take the $1"
}

start_x_session
start_calcform
xdotool key --clearmodifiers u
calculator Calculator

# Copy: the result as shown, on both selections, by either key.
xdotool key --clearmodifiers 1 2 plus 3 Return ctrl+c
expect_display calculator "$CALC" 15
expect_selection clipboard 15
expect_selection primary 15
xdotool key --clearmodifiers c 0 period 1 plus 0 period 2 Return ctrl+Insert
expect_selection clipboard 0.30000000
expect_display calculator "$CALC" 0.30000000
# A program that reads only UTF-8 text must find it among the offered types.
timeout 2 xclip -o -selection clipboard -t TARGETS | grep -qx UTF8_STRING ||
    fail "the copy's TARGETS do not list UTF8_STRING: $(timeout 2 xclip -o -selection clipboard -t TARGETS | tr '\n' ' ')"

# Paste: keys typed right after the paste act after it.
offer clipboard '1234.5'
activate "$CALC"
xdotool key --clearmodifiers c ctrl+v plus 1 Return
expect_display calculator "$CALC" 1235.5
offer clipboard ' 1,234.5\n'
activate "$CALC"
xdotool key --clearmodifiers c shift+Insert
expect_display calculator "$CALC" 1234.5
# An owner with Latin-1 text only (its no-break space, byte 0xA0, groups the
# digits): the text is converted, not read as UTF-8.
offer clipboard '12\240345' STRING
activate "$CALC"
xdotool key --clearmodifiers c ctrl+v
expect_display calculator "$CALC" 12345

# No number, or far too long: nothing changes, and the program goes on.
offer clipboard hello
activate "$CALC"
xdotool key --clearmodifiers c 5 ctrl+v 6
expect_display calculator "$CALC" 56
offer clipboard "$(head -c 100000 /dev/zero | tr '\0' 7)"
activate "$CALC"
xdotool key --clearmodifiers c 5 ctrl+v 8
expect_display calculator "$CALC" 58
[ -z "$(window_of "$TITLE")" ] || fail "a paste showed an error box"

# An owner that never answers: the paste is given up within its time limit,
# the keys after it still count, and the owner keeps its clipboard.
offer clipboard 99
kill -STOP "$OFFER_PID"
activate "$CALC"
started=$(date +%s%N)
xdotool key --clearmodifiers c ctrl+v 4
expect_display calculator "$CALC" 4
elapsed=$((($(date +%s%N) - started) / 1000000))
[ "$elapsed" -lt 2500 ] || fail "the keys after a paste from a hung owner waited ${elapsed} ms"
kill -CONT "$OFFER_PID"
expect_selection clipboard 99

# The middle button pastes the primary selection.
offer primary 42
activate "$CALC"
xdotool key --clearmodifiers c
xdotool mousemove --window "$CALC" $CLICK_7 click 2
expect_display calculator "$CALC" 42

# "=" and the keypad's "=" evaluate.
xdotool key --clearmodifiers c 5 plus 5 equal
expect_display calculator "$CALC" 10
xdotool key --clearmodifiers c 6 plus 6 KP_Equal
expect_display calculator "$CALC" 12

# The main window copies its display once Show Result has shown it (the Use
# calculator closed, as it would cover the display).
xdotool key --clearmodifiers Escape
wait_until 30 '! is_mapped "$CALC"' || fail "the Use calculator stayed open"
activate "$MAIN"
xdotool key --clearmodifiers d
calculator Calculator_1
xdotool key --clearmodifiers c 2 asterisk 2 1 Return
wait_until 30 '! is_mapped "$CALC"' || fail "the Demo calculator stayed open"
offer clipboard other
activate "$MAIN"
xdotool key --clearmodifiers ctrl+c
sleep 0.3
expect_selection clipboard other
xdotool key --clearmodifiers s
expect_display main "$MAIN" 42
xdotool key --clearmodifiers ctrl+c
expect_selection clipboard 42
is_running "$CALC_PID" || fail "Ctrl+C in the main window ended the program"

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform clipboard: all checks passed"
