#!/bin/sh
# The Windows program under Wine, in a virtual X server with openbox, typed
# at and clicked as a user would (xdotool), its windows as Windows itself
# reports them (win_probe): the main window where the layout puts it, the
# hidden application window owning it; a Demo calculator's sum; the error
# box and the start-up error box; maximising and restoring; the decimal
# symbol of the regional settings and its change announcement; a paste;
# minimising the program; Alt+F4; the log-off; /regserver.
# Usage: calcform_wine_test.sh <calcform.exe> <win_probe.exe> <wine>
set -eu
program="$1"
probe_exe="$2"
wine="$3"
here="$(cd "$(dirname "$0")" && pwd)"
XS_WM=openbox
. "$here/../e2e/xsession.sh"
server="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
TITLE="Calculator form by QAV Software"

probe() { "$wine" "$probe_exe" "$@" 2>/dev/null | tr -d '\r'; }
# The prefix's processes belong to this session's display: none may be left
# from another test, none left for the next.
"$server" -k 2>/dev/null || true
# The decimal symbol is the prefix's, which the other tests share: put back
# however the test ends.
trap 'probe decimal . >/dev/null; "$server" -k 2>/dev/null || true; stop_x_session' EXIT
start_x_session

# /regserver: nothing to register, no window, exit code 0.
status=0
timeout 20 "$wine" "$program" /regserver >"$XS_DIR/regserver.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "/regserver ended with $status: $(cat "$XS_DIR/regserver.log")"
[ -z "$(probe window Form1)" ] || fail "/regserver showed the main window"

# A resource folder that is not there: the start-up error box of Windows'
# own, captioned "Application Error", naming the program's file and the
# folder; OK ends the program with exit code 1.
CALCFORM_RESOURCES='C:\nowhere' launch "$XS_DIR/start-error.log" "$wine" "$program"
error_pid=$XS_PID
want="Exception EResourceError in module calcform.exe at "
wait_until 100 'probe box "Application Error" | grep -q "^$want"' ||
    fail "the start-up error box says \"$(probe box "Application Error")\": $(cat "$XS_DIR/start-error.log")"
probe box "Application Error" | grep -q 'nowhere' || fail "the start-up error box does not name the folder"
xdotool key --clearmodifiers Return
ends_within 100 "$error_pid"
[ "$XS_STATUS" -eq 1 ] || fail "the start-up error ended the program with $XS_STATUS, not 1"

launch "$XS_DIR/calcform.log" "$wine" "$program"
program_pid=$XS_PID
MAIN=$(window_of Form1)
[ -n "$MAIN" ] || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
# Frame at 111, 152, client 466 x 153, owned by the hidden window that names
# the program in the task bar; not maximised, shown.
wait_until 50 '[ "$(probe window Form1)" = "111 152 466 153 0 1 $TITLE" ]' ||
    fail "the main window is \"$(probe window Form1)\", not \"111 152 466 153 0 1 $TITLE\""
app="$(probe window "$TITLE")"
case "$app" in
*" 0 0 0 1 -") ;;
*) fail "the application window is \"$app\", not of zero size, unowned and shown" ;;
esac

# active TITLE: waits until Windows has that window in the foreground.
active() {
    XS_WANT="$1"
    wait_until 50 '[ "$(probe active)" = "$XS_WANT" ]' || fail "\"$(probe active)\" is active, not \"$1\""
}
# copied TEXT: Ctrl+C in the active window puts TEXT on the clipboard.
copied() {
    xdotool key --clearmodifiers ctrl+c
    XS_WANT="$1"
    wait_until 30 '[ "$(probe clipboard)" = "$XS_WANT" ]' ||
        fail "the clipboard holds \"$(probe clipboard)\", not \"$1\""
}
to_main() { xdotool windowactivate --sync "$MAIN" >/dev/null 2>&1 || true; active Form1; }

# D, 1 2 + 3 Enter: the Demo calculator closes; S shows 15.
to_main
xdotool key --clearmodifiers d
active Calculator
xdotool key --clearmodifiers 1 2 plus 3
copied 3
xdotool key --clearmodifiers Return
wait_until 30 '[ "$(probe window Calculator | cut -d" " -f6)" != 1 ]' || fail "Enter left the Demo calculator shown"
to_main
xdotool key --clearmodifiers s
copied 15

# U, 7 / 0 Enter: Windows' own box, captioned with the title, says why; OK
# (Return) closes it and the calculator works on.
xdotool key --clearmodifiers u
active Calculator
xdotool key --clearmodifiers 7 slash 0 Return
want="'ERROR' is not a valid floating point value."
wait_until 50 '[ "$(probe box "$TITLE")" = "$want" ]' || fail "the box says \"$(probe box "$TITLE")\", not \"$want\""
xdotool key --clearmodifiers Return
wait_until 30 '[ -z "$(probe box "$TITLE")" ]' || fail "Return left the box up"
active Calculator

# The maximise box's command maximises the calculator, which is not
# sizeable, and restores it.  (openbox offers no maximising of a window of
# fixed size, whatever its title bar shows: the command goes as the box
# sends it on Windows.)
before="$(probe window Calculator)"
probe command Calculator maximise
wait_until 50 '[ "$(probe window Calculator | cut -d" " -f5)" = 1 ]' ||
    fail "the maximise command left the calculator at \"$(probe window Calculator)\""
[ "$(probe window Calculator | cut -d" " -f4)" -gt "$(echo "$before" | cut -d" " -f4)" ] ||
    fail "the maximised calculator is no higher: \"$(probe window Calculator)\""
probe command Calculator restore
wait_until 50 '[ "$(probe window Calculator)" = "$before" ]' ||
    fail "the calculator came back as \"$(probe window Calculator)\", not \"$before\""

# The decimal symbol "," set as Control Panel sets it, announced to every
# window: the point key types it, and a number pasted from another program
# is read with it.
xdotool key --clearmodifiers c
probe decimal ","
active Calculator
xdotool key --clearmodifiers 1 period 5
copied "1,5"
probe offer "-2,25"
xdotool key --clearmodifiers c ctrl+v
copied "-2,25"
probe decimal "."

# The main window's minimise box minimises the program: the hidden window
# with the task-bar button, the program's windows with it; restored from the
# task bar, they come back.
probe command Form1 minimise
wait_until 50 '[ "$(probe iconic "$TITLE")" = 1 ]' || fail "minimising the main window left the program's button as it was"
wait_until 30 '[ "$(probe window Form1 | cut -d" " -f6)" = 0 ]' || fail "the main window stayed shown, minimised alone"
probe command "$TITLE" restore
wait_until 50 '[ "$(probe window Form1 | cut -d" " -f6)" = 1 ]' || fail "restoring the program left the main window hidden"

# Alt+F4 on the main window: the program ends with exit code 0.
to_main
xdotool key --clearmodifiers alt+F4
ends_within 100 "$program_pid"
[ "$XS_STATUS" -eq 0 ] || fail "Alt+F4 ended the program with $XS_STATUS: $(cat "$XS_DIR/calcform.log")"
# The log-off, as Windows announces it to the hidden window: the program
# agrees and ends with exit code 0, a calculator open or not.
launch "$XS_DIR/calcform-logoff.log" "$wine" "$program"
program_pid=$XS_PID
MAIN=$(window_of Form1)
[ -n "$MAIN" ] || fail "the main window never appeared again: $(cat "$XS_DIR/calcform-logoff.log")"
to_main
xdotool key --clearmodifiers u
active Calculator
probe logoff "$TITLE" || fail "the program refused the log-off"
ends_within 100 "$program_pid"
[ "$XS_STATUS" -eq 0 ] || fail "the log-off ended the program with $XS_STATUS: $(cat "$XS_DIR/calcform-logoff.log")"
echo "calcform under Wine: all checks passed"
