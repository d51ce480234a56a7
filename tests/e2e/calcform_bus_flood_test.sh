#!/bin/sh
# Messages as long as the buses take (32 MB and 128 MB arrays to the root
# object on the accessibility bus, and as long a signal to the program alone
# on the session bus, bus_flood.py) cost the program no more than a few
# megabytes: its peak memory grows by less than 50 MB, keys typed meanwhile
# are each answered within 100 ms, and afterwards it is on the bus and
# answers there again.
# Usage: calcform_bus_flood_test.sh <calcform> <e2e-calcform-render> <e2e-xtest-keys> [MEGABYTES...]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"

# A runtime folder and session bus of its own, as the accessibility test has.
if [ -z "${A11Y_TEST_IN_SESSION:-}" ]; then
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CONFIG_HOME="$runtime/config" A11Y_TEST_IN_SESSION=1 \
        dbus-run-session -- sh "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi

. "$here/calcform.sh"
XTEST_KEYS="$3"
shift 3
start_x_session

peak_megabytes() { awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$1/status"; }

dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true \
    >/dev/null || fail "the accessibility bus launcher did not start"

start_calcform
xdotool key --clearmodifiers u
calculator Calculator
# Settled on the bus, with keys typed once, before the idle figure.
"$XTEST_KEYS" answers "$CALC" 1 >/dev/null || fail "keys had no effect before the flood"
idle=$(peak_megabytes "$CALC_PID")

/usr/bin/python3 "$here/bus_flood.py" "$CALC_PID" "$@" >"$XS_DIR/flood.log" 2>&1 &
flood=$!
track_pid $flood
# Keys all through the flood (and the rejoining after it).
lost=0
while is_running "$flood"; do
    "$XTEST_KEYS" answers "$CALC" 2 >>"$XS_DIR/keys.log" 2>&1 || lost=1
done
status=0
wait "$flood" || status=$?
cat "$XS_DIR/flood.log"
is_running "$CALC_PID" || fail "the program ended during the flood: $(tail -n 5 "$XS_DIR/calcform.log")"
peak=$(peak_megabytes "$CALC_PID")
slowest=$(awk '/^keys/ { if ($4 > s) s = $4 } END { print s + 0 }' "$XS_DIR/keys.log")
echo "peak $idle MB idle, $peak MB after; $(awk '/^keys/ { n += $2 } END { print n }' "$XS_DIR/keys.log") keys," \
    "slowest $slowest ms"
[ "$lost" -eq 0 ] || fail "a key had no effect: $(grep -v '^keys' "$XS_DIR/keys.log" | head -n 3)"
[ $((peak - idle)) -lt 50 ] || fail "the flood took the program from $idle MB to $peak MB"
[ "$slowest" -le 100 ] || fail "a key during the flood waited $slowest ms"
[ "$status" -eq 0 ] || fail "the flood's checks failed"
kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM after the flood"
echo "calcform bus flood: all checks passed"
