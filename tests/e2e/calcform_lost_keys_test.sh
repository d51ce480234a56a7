#!/bin/sh
# A key a user pressed never vanishes: 300 presses of U, each press and its
# release back to back by XTEST as automation tools and remote-desktop
# clients send them, with the main window active, open 300 calculators;
# and 300 more with the program on two cores kept busy.
# Usage: calcform_lost_keys_test.sh <calcform> <e2e-calcform-render> <e2e-xtest-keys>
set -eu
. "$(dirname "$0")/calcform.sh"
XTEST_KEYS="$3"

start_x_session

start_calcform
"$XTEST_KEYS" open-windows "$MAIN" u 300 >"$XS_DIR/opened.log" 2>&1 ||
    fail "$(cat "$XS_DIR/opened.log")"
kill -s TERM "$CALC_PID"
ends_with_zero "300 calculators"

# Two of the cores this test may use, each kept busy, and the program on them.
busy=$(python3 -c 'import os; c = sorted(os.sched_getaffinity(0)); print(",".join(map(str, c[:2])))')
for i in 1 2; do
    taskset -c "$busy" sh -c 'while :; do :; done' &
    track_pid $!
done
launch "$XS_DIR/calcform.log" taskset -c "$busy" env --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
MAIN=$(window_of Form1)
[ -n "$MAIN" ] || fail "the main window never appeared on busy cores: $(cat "$XS_DIR/calcform.log")"
"$XTEST_KEYS" open-windows "$MAIN" u 300 >"$XS_DIR/opened.log" 2>&1 ||
    fail "on two busy cores: $(cat "$XS_DIR/opened.log")"
kill -s TERM "$CALC_PID"
ends_with_zero "300 calculators on busy cores"
echo "calcform lost keys: all checks passed"
