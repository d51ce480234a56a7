#!/bin/sh
# Input-method servers that do not answer: one listed that ignores the
# LOCALES request, one that never answers _XIM_XCONNECT, ibus stopped
# (SIGSTOP) before the program starts: each time the keys work within 2 s
# (libX11's own method composes from then on) and SIGTERM ends the program
# with 0.  And ibus stopped while the program types through it: the program
# goes on, and SIGTERM ends it with 0.
# Usage: calcform_input_method_hang_test.sh <calcform> <e2e-calcform-render> <e2e-silent-xim>
set -eu
silent="$3"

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
. "$(dirname "$0")/calcform.sh"

# keys_work WHAT: the letter U opens a calculator within 2 s of the
# program's start, and digits typed there show.
keys_work() {
    MAIN=$(window_of Form1)
    [ -n "$MAIN" ] || fail "$1: the main window never appeared: $(cat "$XS_DIR/calcform.log")"
    started=$(date +%s%N)
    xdotool key --clearmodifiers u
    wait_until 30 '[ -n "$(xdotool search --onlyvisible --name "^Calculator\$" 2>/dev/null)" ]' ||
        fail "$1: the letter U opened no calculator"
    took=$((($(date +%s%N) - started) / 1000000))
    echo "$1: the first key answered after $took ms"
    [ "$took" -lt 2000 ] || fail "$1: the first key took $took ms"
    calculator Calculator
    xdotool key --clearmodifiers 1 2 plus 3 Return
    expect_display calculator "$CALC" 15
}

# ends_on_sigterm WHAT
ends_on_sigterm() {
    kill -TERM "$CALC_PID"
    ends_with_zero "$1: SIGTERM"
}

start_x_session
for mode in locales connect; do
    "$silent" "silent$mode" "$mode" >"$XS_DIR/silent-$mode" 2>&1 &
    track_pid $!
    wait_until 30 'grep -q listed "$XS_DIR/silent-$mode"' || fail "the silent server ($mode) did not start"
    XMODIFIERS="@im=silent$mode" launch_calcform
    keys_work "a server that ignores $mode"
    ends_on_sigterm "a server that ignores $mode"
done

ibus-daemon --xim --panel=disable --replace >"$XS_DIR/ibus.log" 2>&1 &
ibus=$!
track_pid $ibus
wait_until 100 'xprop -root XIM_SERVERS 2>/dev/null | grep -q "@server=ibus"' ||
    fail "ibus did not offer its input method: $(cat "$XS_DIR/ibus.log")"
wait_until 50 'ibus engine xkb:us::eng >/dev/null 2>&1' || fail "ibus has no engine: $(cat "$XS_DIR/ibus.log")"

# Stopped before the program starts.
kill -STOP "$ibus"
XMODIFIERS=@im=ibus launch_calcform
keys_work "ibus stopped"
ends_on_sigterm "ibus stopped"
kill -CONT "$ibus"

# Stopped while the program types through it: ibus takes each key and
# answers later, so what it took is its own (a method composing takes keys
# too); the program goes on all the same, and ends on SIGTERM.
XMODIFIERS=@im=ibus launch_calcform
keys_work "ibus running"
kill -STOP "$ibus"
xdotool key --clearmodifiers 4
xdotool mousemove --window "$CALC" $CLICK_7 click 1
expect_display calculator "$CALC" 157
ends_on_sigterm "ibus stopped while typing"
kill -CONT "$ibus"
echo "calcform input method hang: all checks passed"
