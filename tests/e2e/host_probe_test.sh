#!/bin/sh
# The desktop's host on a real X server and window manager: real key
# presses arrive as the virtual keys and characters the message loop
# expects, clicks at client coordinates, the frame and the task-list state
# are what the window manager shows, and the close box and the end of the
# session reach the program.
# Usage: host_probe_test.sh <e2e-host-probe binary>
set -eu
probe="$1"
. "$(dirname "$0")/xsession.sh"

# Without a display the host says what to do, and the program exits with 1
# (rather than running on unseen).
if env -u WAYLAND_DISPLAY DISPLAY=:none timeout 10 "$probe" >/dev/null 2>"$XS_DIR/nodisplay.err"; then
    fail "the probe started without a display"
fi
grep -q "cannot open the display (.*): set DISPLAY" "$XS_DIR/nodisplay.err" ||
    fail "no useful message without a display: $(cat "$XS_DIR/nodisplay.err")"
# With no display named at all, that line is all it prints.
if env -u WAYLAND_DISPLAY -u DISPLAY -u XDG_RUNTIME_DIR timeout 10 "$probe" >/dev/null 2>"$XS_DIR/unset.err"; then
    fail "the probe started with no display named"
fi
[ "$(wc -l <"$XS_DIR/unset.err")" -eq 1 ] && grep -q "cannot open the display (DISPLAY is not set)" "$XS_DIR/unset.err" ||
    fail "not one line that says what to set: $(cat "$XS_DIR/unset.err")"

start_x_session
log="$XS_DIR/probe.log"
# A configuration folder of the test's own, for the regional settings.
XDG_CONFIG_HOME="$XS_DIR/config"
export XDG_CONFIG_HOME
mkdir -p "$XDG_CONFIG_HOME"
launch "$log" "$probe"
probe_pid=$XS_PID
main=$(window_of probe-main) || fail "the main window never appeared"
expect_line "$log" "^screen 1024 768 96$" "screen size, and the server's density:"
expect_line "$log" "^activate 1 1$" "the main window activated:"
# The task list shows the application's name, the title bar the window's own.
xprop -id "$main" WM_NAME | grep -q '= "probe-main"$' || fail "WM_NAME: $(xprop -id "$main" WM_NAME)"
xprop -id "$main" WM_ICON_NAME | grep -q '= "probe application"$' || fail "WM_ICON_NAME: $(xprop -id "$main" WM_ICON_NAME)"
xprop -id "$main" _NET_WM_ICON_NAME | grep -q '(UTF8_STRING) = "probe application"$' ||
    fail "_NET_WM_ICON_NAME: $(xprop -id "$main" _NET_WM_ICON_NAME)"
xprop -id "$main" WM_CLASS | grep -q '"host-probe"' || fail "WM_CLASS is not the name given: $(xprop -id "$main" WM_CLASS)"
# A fixed-size window: its minimum size is its maximum, so it cannot be resized or maximized.
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
echo "$hints" | grep -q "minimum size: 200 by 120" && echo "$hints" | grep -q "maximum size: 200 by 120" ||
    fail "the fixed-size window can change size: $hints"
# Nor does the window manager offer to (Motif hints: move, minimize and close;
# border, title, menu and the minimize button).
xprop -id "$main" _MOTIF_WM_HINTS | grep -q "= 0x3, 0x2c, 0x3a, 0x0, 0x0$" ||
    fail "the fixed-size window offers other actions: $(xprop -id "$main" _MOTIF_WM_HINTS)"

# The per-user locale.conf, written and then replaced as an editor saves:
# each change is one settings-changed message.
for change in write rename; do
    mark_log "$log"
    case $change in
    write) printf 'LC_NUMERIC=de_DE.UTF-8\n' >"$XDG_CONFIG_HOME/locale.conf" ;;
    rename) printf 'LANG=C\n' >"$XDG_CONFIG_HOME/.locale.conf.new" &&
            mv "$XDG_CONFIG_HOME/.locale.conf.new" "$XDG_CONFIG_HOME/locale.conf" ;;
    esac
    expect_line "$log" "^settingchange$" "locale.conf changed ($change):"
    sleep 0.3
    [ "$(since_mark "$log" | grep -c '^settingchange$')" -eq 1 ] ||
        fail "not one settings change for one $change: $(since_mark "$log")"
done

# One key per line: what xdotool presses | what must arrive.  NumLock starts
# off; xdotool turns it on to press KP_1, so KP_End comes first.  A key-up
# names the key its key-down did, though no character comes with it.
while IFS='|' read -r keys expected; do
    mark_log "$log"
    xdotool key --clearmodifiers $keys
    expect_line "$log" "$expected" "$keys:"
done <<'EOF'
a|^keydown vk=0x41 char=97 mods=0 repeat=0$
shift+a|^keydown vk=0x41 char=65 mods=1 repeat=0$
shift+equal|^keydown vk=0xbb char=43 mods=1
period|^keydown vk=0xbe char=46 mods=0
ctrl+h|^keydown vk=0x48 char=0 mods=2
alt+c|^syskeydown vk=0x43 char=99 mods=4
alt|^syskeydown vk=0x12 char=0 mods=4
alt|^syskeyup vk=0x12
alt+Return|^syskeydown vk=0x0d char=0 mods=4
Return|^keydown vk=0x0d char=0 mods=0
shift+Return|^keydown vk=0x0d char=0 mods=1
KP_Enter|^keydown vk=0x0d char=0
BackSpace|^keydown vk=0x08 char=0
Escape|^keydown vk=0x1b char=0
Tab|^keydown vk=0x09 char=0 mods=0
shift+Tab|^keydown vk=0x09 char=0 mods=1
Left|^keydown vk=0x25 char=0
Down|^keydown vk=0x28 char=0
F1|^keydown vk=0x70 char=0
KP_End|^keydown vk=0x23 char=0
KP_1|^keydown vk=0x61 char=49
KP_1|^keyup vk=0x61 
KP_Add|^keydown vk=0x6b char=43
KP_Multiply|^keydown vk=0x6a char=42
EOF

# Holding a key: repeated key-downs, each with its character, then one key-up.
mark_log "$log"
xdotool keydown b
sleep 0.8
xdotool keyup b
expect_line "$log" "^keyup vk=0x42" "the key-up after holding b:"
[ "$(since_mark "$log" | grep -c '^keydown vk=0x42 char=98 mods=0 repeat=1$')" -ge 1 ] ||
    fail "no auto-repeat key-down: $(since_mark "$log")"
[ "$(since_mark "$log" | grep -c '^keyup vk=0x42')" -eq 1 ] || fail "more than one key-up for one press"

# The left button at client coordinates, held flag on the press only.
mark_log "$log"
xdotool mousemove --window "$main" 10 20 click 1
expect_line "$log" "^lbuttondown 10 20 flags=1$"
expect_line "$log" "^lbuttonup 10 20 flags=0$"

# The frame openbox draws: a title bar on top.
mark_log "$log"
xdotool key F3
expect_line "$log" "^frame [0-9]+ [1-9][0-9]* [0-9]+ [0-9]+$" "a frame with a title bar:"

# Positions are where the frame goes: given at creation (40,40), and set on a
# shown window.  The client area sits inside the frame.
set -- $(sed -n 's/^frame //p' "$log" | head -n 1)
left=$1 top=$2
[ "$(client_at "$main")" = "$((40 + left)) $((40 + top))" ] ||
    fail "main window client at $(client_at "$main"), frame $left,$top, created at 40,40"
mark_log "$log"
xdotool key F5
expect_line "$log" "^moved$"
wait_until 30 '[ "$(client_at "$main")" = "$((100 + left)) $((150 + top))" ]' ||
    fail "main window client at $(client_at "$main") after moving its frame to 100,150"

# Before its first show the owned window's frame is the window manager's
# estimate, the frame it then really gets.
mark_log "$log"
xdotool key F4
expect_line "$log" "^ownedframe [0-9]+ [1-9][0-9]* [0-9]+ [0-9]+$" "a hidden window's frame:"
hidden_frame=$(since_mark "$log" | sed -n 's/^ownedframe //p' | head -n 1)

# The owned window: transient for the main window and off the task list,
# again after being hidden and shown.
for round in first second; do
    mark_log "$log"
    xdotool key F2
    expect_line "$log" "^owned shown$" "owned window shown ($round time):"
    owned=$(window_of probe-owned) || fail "the owned window never appeared"
    wait_until 30 'xprop -id "$owned" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR' ||
        fail "owned window on the task list after the $round show: $(xprop -id "$owned" _NET_WM_STATE)"
    [ "$(transient_for "$owned")" = "$main" ] ||
        fail "owned window not transient for the main window"
    if [ $round = first ]; then
        mark_log "$log"
        xdotool key F2
        expect_line "$log" "^owned hidden$"
    fi
done
xprop -id "$main" _NET_WM_STATE | grep -q SKIP_TASKBAR && fail "the main window is off the task list"
xprop -id "$owned" _NET_WM_ICON_NAME WM_ICON_NAME | grep -q "not on the task list" &&
    fail "the owned window has a task-list name: $(xprop -id "$owned" _NET_WM_ICON_NAME WM_ICON_NAME)"
# The resizable owned window offers every action, with every button.
xprop -id "$owned" _MOTIF_WM_HINTS | grep -q "= 0x3, 0x3e, 0x7e, 0x0, 0x0$" ||
    fail "the resizable window does not offer every action: $(xprop -id "$owned" _MOTIF_WM_HINTS)"
mark_log "$log"
xdotool key F4
expect_line "$log" "^ownedframe $hidden_frame$" "the same frame once shown:"

# Resizing a resizable window from outside reports the new client size.
mark_log "$log"
xdotool windowsize "$owned" 150 100
expect_line "$log" "^size 2 150 100$" "the owned window resized:"

# The close box (openbox's Alt+F4) is a close request; the probe then ends with 0.
mark_log "$log"
xdotool windowactivate --sync "$main" key alt+F4
expect_line "$log" "^close 1$" "Alt+F4 as a close request:"
status=0
wait "$probe_pid" || status=$?
[ "$status" -eq 0 ] || fail "the probe exited with $status after closing: $(tail -n 5 "$log")"

# Another keyboard layout, set before the probe starts so that the host
# reads it at once: a key is named after the letter it types (AZERTY's Q sits where
# QWERTY has A), a key without a letter after its place, and the character
# comes as Latin-1.
setxkbmap fr || fail "cannot switch to the French layout"
launch "$log" "$probe"
probe_pid=$XS_PID
window_of probe-main >/dev/null || fail "the main window never appeared the second time"
expect_line "$log" "^activate 1 1$"
while IFS='|' read -r keys expected; do
    mark_log "$log"
    xdotool key --clearmodifiers $keys
    expect_line "$log" "$expected" "$keys on the French layout:"
done <<'EOF'
q|^keydown vk=0x51 char=113 mods=0
eacute|^keydown vk=0x32 char=233 mods=0
EOF
setxkbmap us

# The end of the session: SIGTERM arrives as WM_ENDSESSION.
kill -TERM "$probe_pid"
expect_line "$log" "^endsession$" "SIGTERM as the end of the session:"
wait "$probe_pid" || fail "the probe exited with $? at the end of the session"
echo "host probe: all checks passed"
