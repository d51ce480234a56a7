#!/bin/sh
# The keyboard goes through the screen reader first: orca echoes the digits
# typed in a calculator, and keeps its own commands (Where Am I on the
# keypad's Enter) from the program, which would otherwise press Enter.
# Usage: calcform_orca_keys_test.sh <calcform> <e2e-calcform-render>
set -eu
here="$(cd "$(dirname "$0")" && pwd)"

ORCA_SCRIPT="$0"
. "$here/orca_session.sh"

start_calcform
mark_spoken
LC_ALL=C.UTF-8 LANGUAGE= orca --debug-file="$XS_DIR/orca.log" >"$XS_DIR/orca.out" 2>&1 &
track_pid $!
heard "Demo Calculator 1 push button."

# Each digit echoed as it is typed (orca's key echo, on by default), then the
# display's new value; keys the reader has no use for reach the program.
mark_spoken
xdotool key --clearmodifiers u
heard "Enter push button."
CALC=$(window_of Calculator)
for digit in 1 2; do
    mark_spoken
    xdotool key --clearmodifiers "$digit"
    XS_ECHO="$digit"
    wait_until 100 'spoken_since_mark | sed "s/ *$//" | grep -Fxq -- "$XS_ECHO"' ||
        fail "the digit $digit was not echoed; heard: $(spoken_since_mark | tr '\n' '|')"
    sleep 0.3
done
expect_display calculator "$CALC" 12
xdotool key --clearmodifiers plus 3
expect_display calculator "$CALC" 3

# The keypad's Enter is orca's Where Am I in the desktop layout: the reader
# tells where the user is, and the calculator's Enter is not pressed (it
# would show the sum).
mark_spoken
xdotool key --clearmodifiers KP_Enter
heard "Enter push button."
sleep 0.5
expect_display calculator "$CALC" 3
grep -q "CONSUME: *True" "$XS_DIR/orca.log" || fail "the reader kept no key"
# The main keyboard's Enter is no command of the reader: it reaches the program.
mark_spoken
xdotool key --clearmodifiers Return
heard "15"
expect_display calculator "$CALC" 15

kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM with the reader running"
