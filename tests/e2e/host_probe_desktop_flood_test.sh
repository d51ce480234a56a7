#!/bin/sh
# Another program changing the root window's properties without pause: a
# thousand changes of the current desktop and of a 1 MB RESOURCE_MANAGER,
# then ten seconds of new 3 KB resources.  Keys are answered within 100 ms
# all the while, and the memory the program holds stays where it was.
# Usage: host_probe_desktop_flood_test.sh <e2e-host-probe> <e2e-xtest-keys> <e2e-property-flood>
set -eu
probe="$1"
keys="$2"
flood="$3"
. "$(dirname "$0")/xsession.sh"

# kilobytes FIELD: the probe's VmRSS or VmHWM.
kilobytes() { awk -v f="$1:" '$1 == f { print $2 }' "/proc/$XS_PID/status"; }

# keys_answered WHAT COUNT: COUNT keys, each answered within 100 ms; the
# longest wait so far in WORST.
keys_answered() {
    "$keys" latency a "$2" "$log" >"$XS_DIR/latency" || fail "$1: keys went unanswered: $(cat "$XS_DIR/latency")"
    took=$(awk '{ print $3 }' "$XS_DIR/latency")
    [ "$took" -gt "$WORST" ] && WORST=$took
    [ "$took" -lt 100 ] || fail "$1: a key waited $took ms"
}
WORST=0

start_x_session
# Resources as a desktop that loads much into them has them, the density among them.
awk 'BEGIN { for (i = 0; i < 24000; i++) printf "app%d.widget%d.background: #%06x\n", i, i, i; print "Xft.dpi: 96" }' \
    >"$XS_DIR/large"
head -c 3000 "$XS_DIR/large" >"$XS_DIR/small"
"$flood" RESOURCE_MANAGER 1 "$XS_DIR/large" >/dev/null
log="$XS_DIR/probe.log"
launch "$log" "$probe"
window_of probe-main >/dev/null || fail "the main window never appeared"
expect_line "$log" "^activate 1 1$" "the main window activated:"
keys_answered "at rest" 10
echo "at rest: keys answered within $WORST ms"
resident=$(kilobytes VmRSS)

for changes in "_NET_CURRENT_DESKTOP 1000" "RESOURCE_MANAGER 1000 $XS_DIR/large" "RESOURCE_MANAGER 10s $XS_DIR/small"; do
    # shellcheck disable=SC2086
    "$flood" $changes >"$XS_DIR/flood" &
    flooding=$!
    track_pid $flooding
    started=$(date +%s%N)
    WORST=0
    keys_answered "during $changes" 20
    while is_running "$flooding"; do keys_answered "during $changes" 5; done
    wait "$flooding" || fail "the flood $changes failed"
    echo "$changes: $(cat "$XS_DIR/flood") in $((($(date +%s%N) - started) / 1000000)) ms, keys answered within $WORST ms"
    is_running "$XS_PID" || fail "the probe ended during $changes: $(tail -n 5 "$log")"
done
keys_answered "after the floods" 10
now=$(kilobytes VmRSS)
echo "resident: $resident kB at rest, $now kB after the floods, peak $(kilobytes VmHWM) kB"
[ $((now - resident)) -lt 10240 ] || fail "the floods left $((now - resident)) kB more resident"
kill -TERM "$XS_PID"
ends_within 50 "$XS_PID"
[ "$XS_STATUS" -eq 0 ] || fail "SIGTERM: exit code $XS_STATUS"
echo "host probe desktop flood: all checks passed"
