#!/bin/sh
# A burst of keys, each pressed and released at once, as fast as XTEST sends
# them: every key-down and every key-up arrives, in pairs, none taken for an
# auto-repeat, and the last of them a moment after the burst ends however
# long it was.
# Usage: host_probe_burst_test.sh <e2e-host-probe binary>
set -eu
probe="$1"
. "$(dirname "$0")/xsession.sh"

start_x_session
log="$XS_DIR/probe.log"
launch "$log" "$probe"
window_of probe-main >/dev/null || fail "the main window never appeared"
expect_line "$log" "^activate 1 1$" "the main window activated:"

keys=3000
mark_log "$log"
xdotool type --delay 0 "$(head -c "$keys" /dev/zero | tr '\0' 'a')"
# Three seconds from the end of the burst for the last key-up.
wait_until 30 '[ "$(since_mark "$log" | grep -c "^keyup vk=0x41")" -ge "$keys" ]' ||
    fail "$(since_mark "$log" | grep -c '^keyup vk=0x41') of $keys key-ups arrived"
since_mark "$log" | grep -E '^key(down|up) vk=0x41' >"$XS_DIR/keys"
[ "$(grep -c '^keydown vk=0x41 char=97 mods=0 repeat=0$' "$XS_DIR/keys")" -eq "$keys" ] ||
    fail "not $keys key-downs of new presses: $(grep -c '^keydown' "$XS_DIR/keys") key-downs, $(grep -c 'repeat=1' "$XS_DIR/keys") repeats"
# Down, up, down, up: each key-up follows its own key-down.
awk '{ want = NR % 2 ? "keydown" : "keyup"; if ($1 != want) { print NR ": " $0; exit 1 } }' "$XS_DIR/keys" ||
    fail "the key-downs and key-ups are not in pairs"
echo "host probe burst: all checks passed"
