#!/bin/sh
# The program as a screen reader sees it: on a session bus of its own with
# the desktop's accessibility bus (at-spi-bus-launcher, told that a screen
# reader runs), read and worked through pyatspi by accessibility_reader.py:
# the windows, buttons, focus, display texts and their events, the error
# box announced, and Close ending the program with 0.  Then the same
# program's bus objects sent malformed and unknown calls
# (accessibility_abuse.py), which must all be answered with errors.
# Usage: calcform_accessibility_test.sh <calcform> <e2e-calcform-render>
set -eu
here="$(cd "$(dirname "$0")" && pwd)"

# A runtime folder of its own, set before the session bus starts so that
# the bus launcher it activates puts its socket there and nowhere shared.
if [ -z "${A11Y_TEST_IN_SESSION:-}" ]; then
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CONFIG_HOME="$runtime/config" A11Y_TEST_IN_SESSION=1 \
        dbus-run-session -- sh "$0" "$@" || status=$?
    rm -rf "$runtime"
    exit "$status"
fi

. "$here/calcform.sh"
start_x_session

# What a screen reader does as it starts: it asks for the bus (which starts
# the launcher) and says that it runs.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true \
    >/dev/null || fail "the accessibility bus launcher did not start"

start_calcform
/usr/bin/python3 "$here/accessibility_reader.py" "$CALC_PID" || fail "the screen reader's reading failed"
ends_with_zero "Close through its action"

# Malformed and unknown calls: answered with errors, never a crash.
start_calcform
/usr/bin/python3 "$here/accessibility_abuse.py" "$CALC_PID" || fail "the bus objects mishandled outside input"
kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM after the calls"
