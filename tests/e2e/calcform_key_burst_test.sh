#!/bin/sh
# A burst of keys far faster than anyone types (automation, a remote
# desktop) costs each key the same and holds nothing up: the close box and
# SIGTERM are answered within a second while the burst goes on and once it
# is over, and the program's memory stays small.
# Usage: calcform_key_burst_test.sh <calcform> <e2e-calcform-render> <e2e-xtest-keys>
set -eu
. "$(dirname "$0")/calcform.sh"
XTEST_KEYS="$3"

start_x_session

# peak_megabytes PID: the most the process has held so far.  Read it while
# the program runs: once it has ended its status has no VmHWM line.
peak_megabytes() {
    set -- "$(awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$1/status" 2>/dev/null)"
    [ -n "$1" ] || fail "the program ended before its peak memory could be read"
    echo "$1"
}

# burst SECONDS: x pressed and released as fast as the server takes them, at
# the main window (where x does nothing), in the background; its pid in BURST.
burst() {
    activate "$MAIN"
    "$XTEST_KEYS" burst x "$1" >"$XS_DIR/burst.log" 2>&1 &
    BURST=$!
    track_pid $BURST
    sleep 1
}

# The close box, then SIGTERM, while the keys keep coming.
for way in closebox TERM; do
    start_calcform
    burst 10
    peak=$(peak_megabytes "$CALC_PID")
    case $way in
    closebox) click_close_box "$MAIN" ;;
    TERM) kill -s TERM "$CALC_PID" ;;
    esac
    ends_within 10 "$CALC_PID"
    [ "$XS_STATUS" -eq 0 ] || fail "$way during a burst: exit code $XS_STATUS"
    [ "$peak" -lt 200 ] || fail "$way during a burst: the program took $peak MB"
    kill "$BURST" 2>/dev/null || true
    wait "$BURST" 2>/dev/null || true
done

# After three seconds of keys, the close box within a second of their end.
start_calcform
burst 3
wait "$BURST" || fail "the burst failed: $(cat "$XS_DIR/burst.log")"
peak=$(peak_megabytes "$CALC_PID")
click_close_box "$MAIN"
ends_within 10 "$CALC_PID"
[ "$XS_STATUS" -eq 0 ] || fail "after a burst ($(cat "$XS_DIR/burst.log")): exit code $XS_STATUS"
[ "$peak" -lt 200 ] || fail "after a burst: the program took $peak MB"
echo "calcform key burst: $(cat "$XS_DIR/burst.log") keys drained; all checks passed"
