#!/bin/sh
# A form on the platform in a real window under a window manager: its first frame on
# screen is, pixel for pixel, what the headless host paints; it carries the
# application's icon; Tab, Enter, Escape, accelerator letters, a mouse click
# and Space click the buttons a user expects; a failing handler's error box
# is a dialog in front of it; the close box ends the program with exit code 0.
# Usage: smoke_form_test.sh <e2e-smoke-form binary>
set -eu
program="$1"
. "$(dirname "$0")/xsession.sh"

"$program" --render-headless "$XS_DIR/headless.ppm" || fail "the headless rendering failed"

start_x_session
log="$XS_DIR/smoke.log"
"$program" >"$log" 2>"$XS_DIR/smoke.err" &
program_pid=$!
track_pid $program_pid
window=$(window_of "Smoke test") || fail "the form never appeared: $(cat "$XS_DIR/smoke.err")"
XS_MARK=0
expect_line "$log" "^first-frame [0-9]+$" "the first present:"

# The client area on screen against the headless rendering, before any input
# changes the focus.
import -window "$window" "$XS_DIR/screen.ppm"
differing=$(compare -metric AE "$XS_DIR/headless.ppm" "$XS_DIR/screen.ppm" "$XS_DIR/difference.png" 2>&1) || true
if [ "$differing" != "0" ]; then
    keep="${TMPDIR:-/tmp}/e2e-smoke-form-pictures"
    mkdir -p "$keep"
    cp "$XS_DIR/headless.ppm" "$XS_DIR/screen.ppm" "$XS_DIR/difference.png" "$keep/" 2>/dev/null || true
    fail "the window shows $differing pixels unlike the headless rendering (pictures in $keep)"
fi

# The application's icon on the window, every pixel opaque: the top row
# white, then red on the left half and blue on the right.
xprop -id "$window" -notype 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //; s/ //g' | awk -F, '
    { ok = $1 == 32 && $2 == 32 && NF == 2 + 32 * 32
      for (i = 0; ok && i < 32 * 32; i++) {
          x = i % 32; y = int(i / 32)
          want = y == 0 ? 4294967295 : (x < 16 ? 4294901760 : 4278190335)
          if ($(i + 3) != want) ok = 0
      } }
    END { exit !ok }' || fail "the window does not carry the icon: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"

# What the user does | the click that must follow.  The focus starts on
# Alpha, the first tab stop.  A mouse press moves the focus to the button
# pressed, so Enter and Space then click Gamma, which has no tab stop.
gamma_x=65
gamma_y=75
xdotool windowactivate --sync "$window"
while IFS='|' read -r action expected; do
    mark_log "$log"
    case "$action" in
    click) xdotool mousemove --window "$window" $gamma_x $gamma_y click 1 ;;
    *) xdotool key --clearmodifiers $action ;;
    esac
    expect_line "$log" "^click $expected$" "$action:"
    extra=$(since_mark "$log" | grep -c '^click' || true)
    [ "$extra" -eq 1 ] || fail "$action clicked $extra times: $(since_mark "$log")"
done <<'EOF'
Tab Return|Button2
Escape|Button4
shift+Tab space|Button1
g|Button3
alt+b|Button2
click|Button3
Return|Button3
space|Button3
EOF

# Pressed on a button, dragged off the window and released there: no click,
# and the release still reaches the form, which gives the mouse back (while a
# button holds the mouse, accelerator letters do nothing).  At a hand's pace:
# a window manager that takes the press first (icewm raises on it) can lose
# a release that follows within the same moment.
mark_log "$log"
xdotool mousemove --window "$window" $gamma_x $gamma_y sleep 0.1 mousedown 1 sleep 0.1 mousemove 900 700 sleep 0.1 \
    mouseup 1
sleep 0.3
[ "$(since_mark "$log" | grep -c '^click' || true)" -eq 0 ] || fail "a release off the button clicked it"
xdotool key --clearmodifiers a
expect_line "$log" "^click Button1$" "an accelerator after the release off the window:"

# Keys that click nothing: a letter that is no accelerator, Ctrl+Tab.
mark_log "$log"
xdotool key --clearmodifiers x ctrl+Tab
sleep 0.3
[ "$(since_mark "$log" | grep -c '^click' || true)" -eq 0 ] ||
    fail "keys without a meaning clicked: $(since_mark "$log")"

# A failing handler: the error box, captioned with the application's title,
# a dialog in front of the form and off the task list; keys go to it, and
# after Enter closes it the form works again.
mark_log "$log"
xdotool key --clearmodifiers f
expect_line "$log" "^click Button5$" "the Fail button:"
box=$(window_of "Smoke test application") || fail "no error box appeared"
xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the error box is no dialog"
xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the error box is on the task list"
[ "$(transient_for "$box")" = "$window" ] ||
    fail "the error box is not transient for the form"
mark_log "$log"
xdotool key --clearmodifiers g
sleep 0.3
[ "$(since_mark "$log" | grep -c '^click' || true)" -eq 0 ] || fail "the form took a key while the box was up"
xdotool key --clearmodifiers Return
wait_until 30 '! xdotool search --onlyvisible --name "^Smoke test application\$" >/dev/null' || fail "Enter left the error box open"
mark_log "$log"
xdotool key --clearmodifiers g
expect_line "$log" "^click Button3$" "the form after the box closed:"

# The close box of the main form ends the program normally.
xdotool key --clearmodifiers alt+F4
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "exit code $status after the close box: $(cat "$XS_DIR/smoke.err")"
echo "smoke form: all checks passed"
