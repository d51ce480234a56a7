#!/bin/sh
# What a blind user hears: the desktop's screen reader (orca) started after
# the program, its speech going through speech-dispatcher to a synthesizer
# that writes each utterance to a file in place of a sound card.  Heard: the
# main window and its focused button as the reader arrives, a Use
# calculator and its focus moves, each new value of the display as 1 2 + 3
# Enter are typed, ending with "15", the main window's display after Show
# Result, and the error box's text.
# Usage: calcform_orca_test.sh <calcform> <e2e-calcform-render>
set -eu
here="$(cd "$(dirname "$0")" && pwd)"

ORCA_SCRIPT="$0"
# The keys it echoes are calcform_orca_keys_test's business.
ORCA_WITHOUT_ECHO=1
. "$here/orca_session.sh"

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
