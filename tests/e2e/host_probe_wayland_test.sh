#!/bin/sh
# Keys on a Wayland compositor (weston nested in the X server, which follows
# the X server's layout: French, with a compose key on right Alt): each key with its
# real keycode and keysym (what a screen reader's own commands go by), the
# layout's letters as their virtual keys, a dead key and a compose sequence
# typing the character they compose, held keys repeating.
# Usage: host_probe_wayland_test.sh <e2e-host-probe binary>
set -eu
probe="$1"
. "$(dirname "$0")/xsession.sh"


XS_SCREEN=1056x800x24
start_x_session --no-wm
start_weston 1024 768
setxkbmap -layout fr -option compose:ralt || fail "cannot switch to the French layout with a compose key"
log="$XS_DIR/probe.log"
launch "$log" env -u DISPLAY XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" LANG=C.UTF-8 \
    WAYLAND_DEBUG=client "$probe"
expect_line "$log" "^activate 1 1$" "the main window activated:"

# key KEYS KEYCODE LINE: xdotool's KEYS give a key-down line matching LINE,
# followed by the keycode line of KEYCODE.
while IFS='|' read -r keys keycode line; do
    mark_log "$log"
    xdotool key --clearmodifiers $keys
    expect_line "$log" "$line" "$keys:"
    [ -z "$keycode" ] && continue
    since_mark "$log" | grep -A1 -E "$line" | grep -q "^keycode $keycode " ||
        fail "$keys: not keycode $keycode: $(since_mark "$log" | grep -A1 -E "$line" | tail -n 1)"
done <<'LIST'
a|24|^keydown vk=0x41 char=97 mods=0 repeat=0$
q|38|^keydown vk=0x51 char=113 mods=0 repeat=0$
shift+ampersand|10|^keydown vk=0x31 char=49 mods=1 repeat=0$
Return|36|^keydown vk=0x0d char=0 mods=0 repeat=0$
dead_circumflex e||^(char 234|keydown vk=0x[0-9a-f]+ char=234 )
dead_diaeresis u||^(char 252|keydown vk=0x[0-9a-f]+ char=252 )
Multi_key apostrophe a||^(char 225|keydown vk=0x[0-9a-f]+ char=225 )
Multi_key o slash||^(char 248|keydown vk=0x[0-9a-f]+ char=248 )
LIST

# A key held repeats at the compositor's rate, and goes up once.
mark_log "$log"
xdotool keydown z sleep 1 keyup z
expect_line "$log" "^keyup vk=0x5a " "z released:"
[ "$(since_mark "$log" | grep -c '^keydown vk=0x5a char=122 mods=0 repeat=1$')" -ge 3 ] ||
    fail "a held key did not repeat: $(since_mark "$log" | grep -c '^keydown')"
[ "$(since_mark "$log" | grep -c '^keyup vk=0x5a ')" -eq 1 ] || fail "a held key went up more than once"
echo "host probe on Wayland: all checks passed"
