# Sourced after xsession.sh by the tests of the real program: starting it,
# and what its displays show, held against the headless rendering.
# CALCFORM and CALCFORM_RENDER name the program and e2e-calcform-render.

TITLE="Calculator form by QAV Software"

# start_calcform [ARG...]: the program in a running session; its pid in
# CALC_PID, its main window in MAIN.  A shell starts background commands with
# SIGINT ignored, which the program rightly keeps; env gives it back the
# default, as a program started from a terminal has it (env execs, so the
# pid is the program's).
start_calcform() {
    launch "$XS_DIR/calcform.log" env --default-signal=INT "$CALCFORM" "$@"
    CALC_PID=$XS_PID
    MAIN=$(window_of Form1) || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
    [ -n "$MAIN" ] || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
}

# activate WINDOW: makes it the active window, as a click on it would.
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "cannot activate $1"; }

# calculator NAME: waits for the shown calculator window of that title; its
# id in CALC.
calculator() {
    CALC=$(window_of "$1")
    [ -n "$CALC" ] || fail "no calculator window \"$1\" appeared"
}

# expect_display main|calculator WINDOW TEXT: waits until that window's
# display shows TEXT as the headless rendering draws it.
expect_display() {
    XS_SHOWN="$XS_DIR/display-$1-$(printf %s "$3" | od -An -tx1 | tr -d ' \n').ppm"
    XS_AREA=$("$CALCFORM_RENDER" --display "$1" "$3" "$XS_SHOWN") || fail "cannot render the $1 display"
    expect_picture "$XS_SHOWN" "$2" "$XS_AREA" "the $1 display showing \"$3\""
}

# ends_with_zero WHAT: the program ends at once with exit code 0 and leaves
# no window of its own behind.
ends_with_zero() {
    ends_within 50 "$CALC_PID"
    [ "$XS_STATUS" -eq 0 ] || fail "$1: exit code $XS_STATUS: $(tail -n 5 "$XS_DIR/calcform.log")"
    if xdotool search --name '^(Form1|Calculator(_[0-9]+)?)$' >/dev/null 2>&1; then
        fail "$1: a window is left behind"
    fi
}
