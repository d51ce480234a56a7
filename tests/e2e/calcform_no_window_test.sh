#!/bin/sh
# A window system that makes no window (as one going away during start-up:
# no_windows.c, preloaded): neither the main window nor the start-up error
# box can be made, and the program ends with exit code 1 and the error on a
# line of standard error, not by an escaped exception (134).
# Usage: calcform_no_window_test.sh <calcform> <e2e-calcform-render> <no-windows library>
set -eu
. "$(dirname "$0")/calcform.sh"
NO_WINDOWS="$3"

start_x_session
launch "$XS_DIR/calcform.log" env LD_PRELOAD="$NO_WINDOWS" "$CALCFORM"
CALC_PID=$XS_PID
ends_within 100 "$CALC_PID"
log="$(cat "$XS_DIR/calcform.log")"
[ "$XS_STATUS" -eq 1 ] || fail "exit code $XS_STATUS without windows, not 1: $log"
grep -q '^calcform: .*cannot create a window' "$XS_DIR/calcform.log" || fail "no line on standard error: $log"
if grep -q 'terminate called' "$XS_DIR/calcform.log"; then fail "an exception escaped: $log"; fi
echo "calcform without windows: all checks passed"
