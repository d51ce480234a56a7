#!/bin/sh
# Copy, then quit: with a clipboard manager running, what was copied is
# still on the clipboard after the program ended, by every way of ending it;
# one that never answers holds the end up for no more than its limit; with
# none, the program ends at once.
# Usage: calcform_clipboard_manager_test.sh <calcform> <e2e-calcform-render> <e2e-clipboard-manager>
set -eu
manager="$3"
. "$(dirname "$0")/calcform.sh"

# run_manager [silent]: a clipboard manager; its pid in MANAGER_PID.
run_manager() {
    "$manager" "$@" >"$XS_DIR/manager" 2>&1 &
    MANAGER_PID=$!
    track_pid $MANAGER_PID
    wait_until 30 'grep -q "^manager$" "$XS_DIR/manager"' || fail "the clipboard manager did not start"
}

# copy_fifteen: a new program, 12 + 3 in a calculator, copied.
copy_fifteen() {
    start_calcform
    xdotool key --clearmodifiers u
    calculator Calculator
    xdotool key --clearmodifiers 1 2 plus 3 Return ctrl+c
    expect_display calculator "$CALC" 15
    wait_until 30 '[ "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" = 15 ]' ||
        fail "the clipboard does not hold 15"
}

# ended_within MS WHAT: the program ended with 0 (ends_with_zero), within MS
# of $started.
ended_within() {
    ends_with_zero "$2"
    took=$((($(date +%s%N) - started) / 1000000))
    echo "$2: ended with 0 after $took ms"
    [ "$took" -lt "$1" ] || fail "$2: the end took $took ms"
}

start_x_session
run_manager
for way in sigterm close; do
    copy_fifteen
    started=$(date +%s%N)
    case $way in
    sigterm) kill -TERM "$CALC_PID" ;;
    close) activate "$MAIN"; xdotool key --clearmodifiers alt+F4 ;;
    esac
    ended_within 3000 "copied, then ended by $way"
    clip=$(timeout 2 xclip -o -selection clipboard 2>&1 || true)
    [ "$clip" = 15 ] || fail "after the end by $way the clipboard holds \"$clip\", not 15"
    grep -q "^image/png refused$" "$XS_DIR/manager" || fail "the program gave the manager what is no text"
done
kill "$MANAGER_PID"

run_manager silent
copy_fifteen
started=$(date +%s%N)
kill -TERM "$CALC_PID"
ended_within 2500 "a manager that never answers"
kill "$MANAGER_PID"

copy_fifteen
started=$(date +%s%N)
kill -TERM "$CALC_PID"
ended_within 1000 "no manager"
echo "calcform clipboard manager: all checks passed"
