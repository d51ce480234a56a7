# Sourced by the tests of the real program, which take the program and
# e2e-calcform-render as their two arguments: the X session of xsession.sh,
# starting the program, and what its displays show, held against the
# headless rendering.

CALCFORM="$1"
CALCFORM_RENDER="$2"
. "$(dirname "$0")/xsession.sh"

TITLE="Calculator form by QAV Software"
# The pictures of the windows as designed (tests/golden, made by the unit
# test golden_windows_test): a grab is held against them too, not only
# against what this build paints headless, which would change with it.
GOLDEN="$(cd "$(dirname "$0")/../golden" && pwd)"

# start_calcform [ARG...]: the program in a running session; its pid in
# CALC_PID, its main window in MAIN.  A shell starts background commands with
# SIGINT ignored, which the program rightly keeps; env gives it back the
# default for the session's signals, as a program started from a terminal
# has them (env execs, so the pid is the program's).
start_calcform() {
    launch_calcform "$@"
    MAIN=$(window_of Form1) || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
    [ -n "$MAIN" ] || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
}

# launch_calcform [ARG...]: the program started as a terminal starts it (no
# signal ignored), its pid in CALC_PID; nothing is waited for.
launch_calcform() {
    launch "$XS_DIR/calcform.log" env --default-signal=INT,TERM,HUP "$CALCFORM" "$@"
    CALC_PID=$XS_PID
}

# use_resource_folder: an empty folder named in CALCFORM_RESOURCES, in RESOURCES.
use_resource_folder() {
    RESOURCES="$XS_DIR/resources"
    mkdir -p "$RESOURCES"
    CALCFORM_RESOURCES="$RESOURCES"
    export CALCFORM_RESOURCES
}

# activate WINDOW: makes it the active window, as a click on it would.
activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || fail "cannot activate $1"; }

# calculator NAME: waits for the calculator window of that title, just
# opened: shown and, as showing makes it, the active window.  Its id in CALC.
calculator() {
    CALC=$(window_of "$1")
    [ -n "$CALC" ] || fail "no calculator window \"$1\" appeared"
    wait_until 30 '[ "$(xdotool getactivewindow 2>/dev/null)" = "$CALC" ]' ||
        fail "the new calculator \"$1\" is not the active window"
}

# display_picture main|calculator TEXT: that display showing TEXT as the
# headless rendering draws it, in $XS_SHOWN.ppm; its place in the client
# area (WxH+L+T) in XS_AREA.
display_picture() {
    XS_SHOWN="$XS_DIR/display-$1-$(printf %s "$2" | od -An -tx1 | tr -d ' \n')"
    if [ ! -s "$XS_SHOWN.area" ]; then
        "$CALCFORM_RENDER" --display "$1" "$2" "$XS_SHOWN.ppm" >"$XS_SHOWN.area" || fail "cannot render the $1 display"
    fi
    XS_AREA=$(cat "$XS_SHOWN.area")
}

# expect_display main|calculator WINDOW TEXT: waits until that window's
# display shows TEXT as the headless rendering draws it.
expect_display() {
    display_picture "$1" "$3"
    expect_picture "$XS_SHOWN.ppm" "$2" "$XS_AREA" "the $1 display showing \"$3\""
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

# ends_by_signal SIGNAL running|box: the program started with calculators
# open (one hidden, one shown), and, for "box", the error box's own loop
# running, ends by SIGNAL with exit code 0.
ends_by_signal() {
    start_calcform
    xdotool key --clearmodifiers d
    calculator Calculator
    xdotool key --clearmodifiers 1 Return
    activate "$MAIN"
    xdotool key --clearmodifiers u
    calculator Calculator_1
    if [ "$2" = box ]; then
        xdotool key --clearmodifiers 7 slash 0 Return
        [ -n "$(window_of "$TITLE")" ] || fail "no error box appeared"
    fi
    kill -s "$1" "$CALC_PID"
    ends_with_zero "SIG$1 ($2)"
}

# Button middles in a calculator's client area, the layout's scaled by
# 1024/640: "7" at 4,112 30 x 30 and "*" at 106,146 30 x 30.
CLICK_7="30 203"
CLICK_TIMES="194 254"

# try_rows: for each line "KEYS|EXPECTED" of standard input, types KEYS at
# a new Use calculator, after C has cleared the shared entry, and waits for
# EXPECTED: the display's text, or "hidden".  Keys are xdotool's names, or
# click7 and click* (the mouse on those buttons), press7 and release (the
# mouse button held on "7" and let go) and closebox (the title bar's).  A row must not leave the entry empty, unless it is the last: the
# next calculator would become the Enter hook.
try_rows() {
    XS_NAME_NEXT=Calculator
    XS_COUNT=0
    while IFS='|' read -r XS_KEYS XS_EXPECTED; do
        activate "$MAIN"
        xdotool key --clearmodifiers u
        calculator "$XS_NAME_NEXT"
        XS_COUNT=$((XS_COUNT + 1))
        XS_NAME_NEXT="Calculator_$XS_COUNT"
        xdotool key --clearmodifiers c
        XS_TYPED=""
        # xdotool lets go of a held mouse button to clear the modifiers.
        XS_CLEAR=--clearmodifiers
        for XS_KEY in $XS_KEYS end; do
            case $XS_KEY in
            click7 | click\* | press7 | release | closebox | end)
                [ -z "$XS_TYPED" ] || xdotool key $XS_CLEAR $XS_TYPED
                XS_TYPED="" ;;
            esac
            case $XS_KEY in
            click7) xdotool mousemove --window "$CALC" $CLICK_7 click 1 ;;
            click\*) xdotool mousemove --window "$CALC" $CLICK_TIMES click 1 ;;
            press7) xdotool mousemove --window "$CALC" $CLICK_7 mousedown 1 && XS_CLEAR="" ;;
            release) xdotool mouseup 1 && XS_CLEAR=--clearmodifiers ;;
            closebox) click_close_box "$CALC" ;;
            end) ;;
            *) XS_TYPED="$XS_TYPED $XS_KEY" ;;
            esac
        done
        case $XS_EXPECTED in
        hidden) wait_until 30 '! is_mapped "$CALC"' || fail "$XS_KEYS: the calculator stayed open" ;;
        *)
            expect_display calculator "$CALC" "$XS_EXPECTED"
            is_mapped "$CALC" || fail "$XS_KEYS: the calculator closed"
            ;;
        esac
    done
}

# frame_of WINDOW: the window manager's frame around it, "left right top
# bottom" (_NET_FRAME_EXTENTS' order).
frame_of() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ,; }

# outer_rect WINDOW: the window with its frame on the screen, "left top
# right bottom" (right and bottom one past the last pixel).
outer_rect() {
    set -- $(outer_at "$1") $(client_size "$1") $(frame_of "$1")
    echo "$1 $2 $(($1 + $5 + $3 + $6)) $(($2 + $7 + $4 + $8))"
}

# work_area: where windows should be, "left top right bottom": the window
# manager's work area of the current desktop, or the whole screen.
work_area() {
    set -- $(xprop -root _NET_CURRENT_DESKTOP 2>/dev/null | sed -n 's/.*= *//p') 0
    XS_DESKTOP=$1
    set -- $(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)
    if [ $# -ge $((4 * XS_DESKTOP + 4)) ]; then
        shift $((4 * XS_DESKTOP))
        echo "$1 $2 $(($1 + $3)) $(($2 + $4))"
    else
        xdpyinfo | sed -n 's/^ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/0 0 \1 \2/p'
    fi
}

# wholly_in_work_area WINDOW WHAT: the window, frame and all, is in the work area.
wholly_in_work_area() {
    set -- "$1" "$2" $(outer_rect "$1") $(work_area)
    [ "$3" -ge "$7" ] && [ "$4" -ge "$8" ] && [ "$5" -le "$9" ] && [ "$6" -le "${10}" ] ||
        fail "$2 is at $3,$4 to $5,$6, not wholly in the work area $7,$8 to $9,${10}"
}
