#!/bin/sh
# The end of the session by signal: SIGTERM (log-off, shutdown), SIGINT
# (Ctrl+C) and SIGHUP (the terminal gone) each end the form at once with exit
# code 0 and take every window with them, also while the error box's nested
# loop runs.
# Usage: smoke_form_signals_test.sh <e2e-smoke-form binary>
set -eu
program="$1"
. "$(dirname "$0")/xsession.sh"

start_x_session
log="$XS_DIR/smoke.log"
for signal in TERM INT HUP; do
    for moment in running box; do
        # A shell starts background programs with SIGINT ignored, which the
        # program would honour; a terminal's Ctrl+C finds it at its default.
        launch "$log" env --default-signal=INT,TERM,HUP "$program"
        pid=$XS_PID
        window=$(window_of "Smoke test") || fail "the form never appeared: $(cat "$log")"
        expect_line "$log" "^first-frame [0-9]+$" "the first present:"
        if [ $moment = box ]; then
            mark_log "$log"
            xdotool windowactivate --sync "$window" key --clearmodifiers f
            expect_line "$log" "^click Button5$" "the Fail button:"
            window_of "Smoke test application" >/dev/null || fail "no error box appeared"
        fi
        kill -$signal "$pid"
        wait_until 50 '[ -z "$(xdotool search --name "^Smoke test" 2>/dev/null)" ]' ||
            fail "windows left after SIG$signal ($moment): $(xdotool search --name '^Smoke test' 2>/dev/null)"
        status=0
        wait "$pid" || status=$?
        [ "$status" -eq 0 ] || fail "exit code $status after SIG$signal ($moment): $(tail -n 5 "$log")"
    done
done
echo "smoke form signals: all checks passed"
