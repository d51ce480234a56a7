#!/bin/sh
# However many termination signals come, and whenever, the program ends
# with exit code 0: 200 SIGTERM and SIGINT in a burst, the first starting
# the shutdown and the rest arriving during it, fifty times over.
# Usage: calcform_signal_storm_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
run=1
while [ "$run" -le 50 ]; do
    start_calcform
    i=0
    # kill is the shell's own: the burst takes no process per signal.
    while [ "$i" -lt 200 ] && kill -s TERM "$CALC_PID" 2>/dev/null && kill -s INT "$CALC_PID" 2>/dev/null; do
        i=$((i + 2))
    done
    ends_with_zero "run $run of 50, after $i signals"
    run=$((run + 1))
done
echo "calcform signal storm: all checks passed"
