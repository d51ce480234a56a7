#!/bin/sh
# The end of the session while the X server does not answer (stopped): the
# program's shutdown waits for it, and the end it was asked for comes all
# the same, within the limit, with exit code 0 and a line that says so.
# Copied text makes the shutdown ask the server about a clipboard manager.
# Usage: calcform_frozen_server_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
start_calcform
xdotool key --clearmodifiers u
calculator Calculator
xdotool key --clearmodifiers 1 2 plus 3 Return ctrl+c
expect_display calculator "$CALC" 15
kill -STOP "$XS_SERVER_PID"
started=$(date +%s%N)
kill -TERM "$CALC_PID"
status=0
wait_until 60 '! is_running "$CALC_PID"' || status=timeout
took=$((($(date +%s%N) - started) / 1000000))
kill -CONT "$XS_SERVER_PID"
[ "$status" = 0 ] || fail "SIGTERM with the server stopped: still running after $took ms"
wait "$CALC_PID" || status=$?
echo "SIGTERM with the server stopped: exit code $status after $took ms"
[ "$status" -eq 0 ] || fail "SIGTERM with the server stopped: exit code $status"
grep -q "^calcform: .*did not end in time" "$XS_DIR/calcform.log" ||
    fail "no line said why: $(cat "$XS_DIR/calcform.log")"
echo "calcform frozen server: all checks passed"
