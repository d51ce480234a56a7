#!/bin/sh
# The program's windows as an Active Accessibility client reads them under
# Wine: a calculator's buttons with their names and roles, its display's
# value after 1 2, and a button pressed through its default action.
# Usage: calcform_wine_msaa_test.sh <calcform.exe> <msaa_probe.exe> <wine>
set -eu
program="$1"
probe_exe="$2"
wine="$3"
here="$(cd "$(dirname "$0")" && pwd)"
XS_WM=openbox
. "$here/../e2e/xsession.sh"
server="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"

tree() { "$wine" "$probe_exe" tree "$1" 2>/dev/null | tr -d '\r'; }
"$server" -k 2>/dev/null || true
trap '"$server" -k 2>/dev/null || true; stop_x_session' EXIT
start_x_session

launch "$XS_DIR/calcform.log" "$wine" "$program"
MAIN=$(window_of Form1)
[ -n "$MAIN" ] || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true
wait_until 50 'tree Form1 | grep -q "^0 client Form1|"' || fail "the main window gives no object: $(tree Form1)"
tree Form1 | grep -q '^1 pushbutton Demo Calculator 1|-|' || fail "no Demo button in the main window: $(tree Form1)"

xdotool key --clearmodifiers u
CALC=$(window_of Calculator)
[ -n "$CALC" ] || fail "no calculator appeared"
xdotool key --clearmodifiers 1 2
wait_until 50 'tree Calculator | grep -q "^1 text .*|12|"' || fail "the display's value is not 12: $(tree Calculator)"
tree Calculator >"$XS_DIR/tree.txt"
for button in 0 1 2 3 4 5 6 7 8 9 + - / '*' . Back CE C Enter; do
    grep -qF "1 pushbutton $button|-|" "$XS_DIR/tree.txt" || fail "no button \"$button\": $(cat "$XS_DIR/tree.txt")"
done
# One button has the focus (STATE_SYSTEM_FOCUSED, 0x4), and every button
# takes it (STATE_SYSTEM_FOCUSABLE, 0x100000).
focused=0
while IFS='|' read -r object value states; do
    case "$object" in "1 pushbutton "*) ;; *) continue ;; esac
    [ $((0x$states & 0x100000)) -ne 0 ] || fail "\"${object#1 pushbutton }\" is not focusable: $states"
    [ $((0x$states & 0x4)) -ne 0 ] && focused=$((focused + 1))
done <"$XS_DIR/tree.txt"
[ "$focused" -eq 1 ] || fail "$focused buttons have the focus: $(cat "$XS_DIR/tree.txt")"

# A client that listens hears the display's new value, and the focus move.
"$wine" "$probe_exe" watch 8000 >"$XS_DIR/events.txt" 2>/dev/null &
watcher=$!
track_pid $watcher
wait_until 50 'grep -q "^watching" "$XS_DIR/events.txt"' || fail "the event watcher did not start"
xdotool key --clearmodifiers 3
wait_until 50 'tr -d "\r" <"$XS_DIR/events.txt" | grep -q "^value .*|123$"' ||
    fail "no value change to 123 was heard: $(cat "$XS_DIR/events.txt")"
xdotool key --clearmodifiers Tab
wait_until 50 'tr -d "\r" <"$XS_DIR/events.txt" | grep -q "^focus "' ||
    fail "no focus change was heard: $(cat "$XS_DIR/events.txt")"
kill $watcher 2>/dev/null || true

# The default action presses the button, as a click would.
"$wine" "$probe_exe" press Calculator 7 >/dev/null 2>&1 || fail "the 7 button's default action failed"
wait_until 50 'tree Calculator | grep -q "^1 text .*|1237|"' || fail "pressing 7 did not show 1237: $(tree Calculator)"
echo "calcform under Wine, read through Active Accessibility: all checks passed"
