#!/bin/sh
# The program's ends that are no window's: the automation switches that end
# it before any window (in any case, after "/" or "-") and those that let it
# start, and the end of the session (SIGTERM, SIGINT), also while the error
# box is up, all with exit code 0.
# Usage: calcform_exit_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session

# Every window the window manager takes on is listed on the root window: a
# switch that ends the program before any window leaves the list as it was.
xprop -root -spy _NET_CLIENT_LIST >"$XS_DIR/clients.log" 2>&1 &
track_pid $!
wait_until 30 '[ -s "$XS_DIR/clients.log" ]' || fail "cannot watch the window list"

while IFS='|' read -r switches outcome; do
    case $outcome in
    ends)
        listed=$(wc -l <"$XS_DIR/clients.log")
        status=0
        timeout 10 "$CALCFORM" $switches >"$XS_DIR/calcform.log" 2>&1 || status=$?
        [ "$status" -eq 0 ] || fail "$switches: exit code $status: $(cat "$XS_DIR/calcform.log")"
        sleep 0.2
        [ "$(wc -l <"$XS_DIR/clients.log")" -eq "$listed" ] || fail "$switches: a window appeared"
        ;;
    starts)
        start_calcform $switches
        xdotool key --clearmodifiers c
        ends_with_zero "$switches, then the letter C"
        ;;
    esac
done <<'EOF_SWITCHES'
/regserver|ends
-UNREGSERVER|ends
-unregserver /other|ends
/regserver /embedding|starts
-Automation /UnRegServer|starts
regserver|starts
EOF_SWITCHES

# The end of the session: exit code 0.
for signal in TERM INT; do
    ends_by_signal $signal running
    ends_by_signal $signal box
done
echo "calcform exit: all checks passed"
