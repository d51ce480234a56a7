#!/bin/sh
# The input method of the keyboard itself: a layout's dead keys and the
# compose key (right Alt here) type the character they compose, as the
# character of the last key's key-down or as a character on its own (what
# an input method commits).
# Usage: host_probe_compose_test.sh <e2e-host-probe binary>
set -eu
probe="$1"
. "$(dirname "$0")/xsession.sh"

start_x_session
# Set before the probe starts, which reads the keyboard once.
setxkbmap -layout fr -option compose:ralt || fail "cannot switch to the French layout with a compose key"
log="$XS_DIR/probe.log"
launch "$log" "$probe"
window_of probe-main >/dev/null || fail "the main window never appeared"
expect_line "$log" "^activate 1 1$" "the main window activated:"
while IFS='|' read -r keys code; do
    mark_log "$log"
    xdotool key --clearmodifiers $keys
    expect_line "$log" "^(char $code|keydown vk=0x[0-9a-f]+ char=$code )" "$keys:"
done <<'EOF'
dead_circumflex e|234
dead_diaeresis u|252
Multi_key apostrophe a|225
Multi_key o slash|248
EOF
echo "host probe compose: all checks passed"
