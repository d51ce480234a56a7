#!/bin/sh
# An input-method server between the keyboard and the program (ibus, through
# its XIM front end, as XMODIFIERS names it on a desktop that runs one): the
# keys still arrive as the keys they are, with the characters they type, and
# what the method composes itself (its code-point entry: Ctrl+Shift+U, the
# hex digits, space) types too.
# Usage: host_probe_input_method_test.sh <e2e-host-probe binary>
set -eu
probe="$1"

# A session bus and a home of its own: ibus keeps its settings and socket there.
if [ -z "${IM_TEST_IN_SESSION:-}" ]; then
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_CACHE_HOME="$runtime/cache" \
        IM_TEST_IN_SESSION=1 dbus-run-session -- sh "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi

. "$(dirname "$0")/xsession.sh"
start_x_session
ibus-daemon --xim --panel=disable --replace >"$XS_DIR/ibus.log" 2>&1 &
track_pid $!
wait_until 100 'xprop -root XIM_SERVERS 2>/dev/null | grep -q "@server=ibus"' ||
    fail "ibus did not offer its input method: $(cat "$XS_DIR/ibus.log")"
# An engine, so that ibus takes every key and hands it back.
wait_until 50 'ibus engine xkb:us::eng >/dev/null 2>&1' || fail "ibus has no engine: $(cat "$XS_DIR/ibus.log")"

log="$XS_DIR/probe.log"
launch "$log" env XMODIFIERS=@im=ibus "$probe"
window_of probe-main >/dev/null || fail "the main window never appeared"
expect_line "$log" "^activate 1 1$" "the main window activated:"
while IFS='|' read -r keys expected; do
    mark_log "$log"
    xdotool key --clearmodifiers $keys
    expect_line "$log" "$expected" "$keys through ibus:"
    # Once: the method hands back the key it was given, in place of it.
    sleep 0.2
    [ "$(since_mark "$log" | grep -cE "$expected")" -eq 1 ] || fail "$keys arrived more than once: $(since_mark "$log")"
done <<'EOF'
a|^keydown vk=0x41 char=97 mods=0 repeat=0$
shift+a|^keydown vk=0x41 char=65 mods=1 repeat=0$
shift+equal|^keydown vk=0xbb char=43 mods=1
period|^keydown vk=0xbe char=46 mods=0
KP_Add|^keydown vk=0x6b char=43
Return|^keydown vk=0x0d char=0 mods=0
ctrl+shift+u e 9 space|^(char 233|keydown vk=0x[0-9a-f]+ char=233 )
EOF
echo "host probe input method: all checks passed"
