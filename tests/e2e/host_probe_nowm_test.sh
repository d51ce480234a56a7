#!/bin/sh
# The desktop's host on a bare X server, no window manager: activating a window still
# gives it the keyboard, and a window has no frame, shown or not, so its
# position is its client area's.
# Usage: host_probe_nowm_test.sh <e2e-host-probe binary>
set -eu
probe="$1"
. "$(dirname "$0")/xsession.sh"

start_x_session --no-wm
log="$XS_DIR/probe.log"
launch "$log" "$probe"
probe_pid=$XS_PID
main=$(window_of probe-main) || fail "the main window never appeared"
expect_line "$log" "^activate 1 1$" "the main window activated without a window manager:"

mark_log "$log"
xdotool key a
expect_line "$log" "^keydown vk=0x41 char=97 mods=0 repeat=0$" "a key without a window manager:"

mark_log "$log"
xdotool key F3 F4
expect_line "$log" "^ownedframe 0 0 0 0$" "no frame on a hidden window:"
since_mark "$log" | grep -q "^frame 0 0 0 0$" || fail "a frame without a window manager"
[ "$(client_at "$main")" = "40 40" ] ||
    fail "the main window is not at 40,40"

kill -TERM "$probe_pid"
expect_line "$log" "^endsession$"
status=0
wait "$probe_pid" || status=$?
[ "$status" -eq 0 ] || fail "the probe exited with $status at the end of the session"
echo "host probe without a window manager: all checks passed"
