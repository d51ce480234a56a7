#!/bin/sh
# A screen reader's registry that answers each key in 150 ms, under the
# limit a key waits for it (slow_registry.py, on a bus of its own that the
# program is pointed at): nine digits typed back to back are all on the
# display within 300 ms of the last one, not once each key's question has
# waited for all those before it (2.6 s).
# Usage: calcform_slow_registry_test.sh <calcform> <e2e-calcform-render> <e2e-xtest-keys>
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/calcform.sh"
XTEST_KEYS="$3"
start_x_session

# The accessibility bus, the program told of it as a reader's session tells it.
dbus-daemon --session --nofork --nopidfile --address="unix:dir=$XS_DIR" --print-address=3 \
    3>"$XS_DIR/bus.address" >/dev/null 2>&1 &
track_pid $!
wait_until 50 '[ -s "$XS_DIR/bus.address" ]' || fail "no bus for the registry"
AT_SPI_BUS_ADDRESS=$(head -n 1 "$XS_DIR/bus.address")
export AT_SPI_BUS_ADDRESS
/usr/bin/python3 "$here/slow_registry.py" "$AT_SPI_BUS_ADDRESS" 150 >"$XS_DIR/registry.log" 2>&1 &
track_pid $!
wait_until 50 'grep -q ready "$XS_DIR/registry.log"' || fail "the registry did not start: $(cat "$XS_DIR/registry.log")"

start_calcform
wait_until 50 'grep -q embedded "$XS_DIR/registry.log"' || fail "the program never joined the registry"
xdotool key --clearmodifiers u
calculator Calculator
xdotool key --clearmodifiers c
expect_display calculator "$CALC" 0
lag=$("$XTEST_KEYS" lag "$CALC" 1 2 3 4 5 6 7 8 9) || fail "the digits had no effect"
echo "$lag"
expect_display calculator "$CALC" 123456789
settled=$(echo "$lag" | awk '{ print $2 }')
[ "$settled" -le 300 ] || fail "the digits were on the display $settled ms after the last one was typed"
kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM after the keys"
echo "calcform slow registry: all checks passed"
