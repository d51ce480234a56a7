#!/bin/sh
# What a blind user hears: the desktop's screen reader (orca) started after
# the program, its speech going through speech-dispatcher to a synthesizer
# that writes each utterance to a file in place of a sound card.  Heard: the
# main window and its focused button as the reader arrives, a Use
# calculator and its focus moves, each new value of the display as 1 2 + 3
# Enter are typed, ending with "15", the main window's display after Show
# Result, and the error box's text.
# Usage: calcform_orca_test.sh <calcform> <e2e-calcform-render>
# Exits 77 (skipped) when the user already runs a screen reader, which
# would not let a second one start.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"

if [ -z "${ORCA_TEST_IN_SESSION:-}" ]; then
    if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then
        echo "SKIP: a screen reader of this user runs already"
        exit 77
    fi
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_DATA_HOME="$runtime/data" \
        XDG_CACHE_HOME="$runtime/cache" ORCA_TEST_IN_SESSION=1 dbus-run-session -- sh "$0" "$@" || status=$?
    # The speech server outlives the session bus: it is ours, by its pid file.
    for pidfile in "$runtime"/speech-dispatcher/pid/*.pid; do
        [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    rm -rf "$runtime"
    exit "$status"
fi

. "$here/calcform.sh"
start_x_session

# The synthesizer: every utterance one line of $SPOKEN; no sound device.
SPOKEN="$XS_DIR/spoken.txt"
: >"$SPOKEN"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "file" "sd_generic" "$XDG_CONFIG_HOME/speech-dispatcher/file.conf"
DefaultModule file
AudioOutputMethod "alsa"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/file.conf" <<EOF
GenericExecuteSynth "echo \'\$DATA\' >>$SPOKEN"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "default"
EOF
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

# mark_spoken: what is spoken from now on is what heard and say_after look
# at (a mark of its own: starting the program moves the other).
mark_spoken() { SPOKEN_MARK=$(wc -l <"$SPOKEN"); }
spoken_since_mark() { tail -n +$((SPOKEN_MARK + 1)) "$SPOKEN"; }

# heard LINE: waits until LINE is a whole line of what was spoken since the
# mark; fails with what was.
heard() {
    XS_LINE="$1"
    if wait_until 100 'spoken_since_mark | grep -Fxq -- "$XS_LINE"'; then return 0; fi
    echo "--- spoken since the mark:" >&2
    spoken_since_mark >&2
    echo "--- the reader's log, its end:" >&2
    tail -n 40 "$XS_DIR/orca.log" >&2
    fail "the screen reader never said \"$XS_LINE\""
}

# only_heard [LINE...]: the LINEs heard since the mark, in that order, and
# nothing else (a value said twice, or a stale one after a focus move, would
# be wrong too).
only_heard() {
    for XS_EXPECT in "$@"; do heard "$XS_EXPECT"; done
    # What would follow at once is heard too.
    sleep 0.3
    XS_ALL=$(spoken_since_mark | tr '\n' '|')
    XS_WANT=""
    [ $# -eq 0 ] || XS_WANT=$(printf '%s|' "$@")
    [ "$XS_ALL" = "$XS_WANT" ] || fail "${XS_KEY:+after $XS_KEY }heard: $XS_ALL"
}

# say_after KEY [LINE...]: KEY typed, then only_heard LINE...
say_after() {
    mark_spoken
    XS_KEY="$1"
    xdotool key --clearmodifiers "$1"
    shift
    only_heard "$@"
}

# A reader that starts after the program finds it where the user is.
start_calcform
mark_spoken
LC_ALL=C.UTF-8 LANGUAGE= orca --debug-file="$XS_DIR/orca.log" >"$XS_DIR/orca.out" 2>&1 &
track_pid $!
only_heard "Screen reader on." "Form1 frame." "Demo Calculator 1 push button."
kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM with the reader running"

# The usual order: the program started while the reader runs, its first
# window told though it was active before the program was on the bus.
mark_spoken
start_calcform
only_heard "Form1 frame." "Demo Calculator 1 push button."

say_after u "Calculator frame." "Enter push button."
say_after Tab "ON / OFF push button."
say_after shift+Tab "Enter push button."
# Every new value of the display, though the focus stays on Enter.
say_after 1 "1"
say_after 2 "12"
# An operator leaves the display as it is: nothing new to say.
say_after plus
say_after 3 "3"
say_after Return "15"
expect_display calculator "$(window_of Calculator)" 15
# The focused button told the value only in passing: back on it, it is only itself.
say_after Tab "ON / OFF push button."
say_after shift+Tab "Enter push button."

# A Demo calculator's result, shown in the main window by Show Result.
say_after Escape "Form1 frame." "Demo Calculator 1 push button."
# (All calculators share one entry: the Demo one opens on it.)
say_after d "Calculator_1 frame." "Enter push button."
say_after Return "15" "Form1 frame." "Demo Calculator 1 push button."
say_after s "15"
expect_display main "$MAIN" 15

# A second Use calculator (the first lives on, hidden): the error box.
say_after u "Calculator_1 frame." "Enter push button."
say_after 7 "7"
say_after slash
say_after 0 "0"
say_after Return "ERROR" "alert $TITLE." "'ERROR' is not a valid floating point value." "OK push button."

kill -s TERM "$CALC_PID"
ends_with_zero "SIGTERM with the reader running"
