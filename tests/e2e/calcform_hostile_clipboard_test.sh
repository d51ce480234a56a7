#!/bin/sh
# Clipboard owners that do not play fair: one that floods the reader's window
# with junk events and never answers, one that answers with a picture where
# text was asked.  A paste is given up within its time limit whatever comes
# in meanwhile, the keys after it count, the memory the program holds stays
# where it was, and what is not text is not pasted.
# Usage: calcform_hostile_clipboard_test.sh <calcform> <e2e-calcform-render> <e2e-hostile-owner>
set -eu
hostile="$3"
. "$(dirname "$0")/calcform.sh"

# kilobytes FIELD: the program's VmRSS or VmHWM.
kilobytes() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$CALC_PID/status"; }

# own ARG...: the hostile owner takes the clipboard; its pid in OWNER_PID.
own() {
    "$hostile" "$@" >"$XS_DIR/owner" 2>"$XS_DIR/owner.log" &
    OWNER_PID=$!
    track_pid $OWNER_PID
    wait_until 30 'grep -q owner "$XS_DIR/owner"' || fail "the hostile owner did not take the clipboard"
}

start_x_session
start_calcform
xdotool key --clearmodifiers u
calculator Calculator
xdotool key --clearmodifiers 1 2 plus 3 Return
expect_display calculator "$CALC" 15
resident=$(kilobytes VmRSS)

# A picture's bytes are no text, whatever they spell.
own type image/png 42
activate "$CALC"
xdotool key --clearmodifiers c 8 ctrl+v 9
expect_display calculator "$CALC" 89
kill "$OWNER_PID"

# Junk events for three seconds, and no answer.
own flood 3
activate "$CALC"
started=$(date +%s%N)
xdotool key --clearmodifiers c 5 ctrl+v 6
expect_display calculator "$CALC" 56
elapsed=$((($(date +%s%N) - started) / 1000000))
echo "a paste from a flooding owner: the keys after it shown after $elapsed ms"
[ "$elapsed" -lt 2500 ] || fail "the keys after a paste from a flooding owner waited ${elapsed} ms"
wait_until 200 '! is_running "$OWNER_PID"' || fail "the flood did not end"
cat "$XS_DIR/owner.log"
# The next paste, from an owner that plays fair, works (xclip serves it
# from the background until the server ends) once the reader has dropped
# what the flood left queued for it, which takes a busy machine a while.
printf 31 | xclip -selection clipboard -i 2>/dev/null
display_picture calculator 31
tries=0
until xdotool key --clearmodifiers c ctrl+v && sleep 1.5 && grab_matches "$XS_SHOWN.ppm" "$CALC" "$XS_AREA"; do
    tries=$((tries + 1))
    [ "$tries" -lt 10 ] || fail "no paste worked after the flood"
done
now=$(kilobytes VmRSS)
echo "resident: $resident kB before, $now kB after the flood, peak $(kilobytes VmHWM) kB"
[ $((now - resident)) -lt 4096 ] || fail "the flood left $((now - resident)) kB more resident"

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform hostile clipboard: all checks passed"
