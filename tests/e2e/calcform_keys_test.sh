#!/bin/sh
# The calculator's keyboard on the real window, character keys: the
# key-press table, Backspace and Ctrl+H, the accelerator letters in either
# case and with Alt (C clears, F closes), Enter and Space on the focused
# Enter button, Enter with a modifier (nothing), and the keypad.
# Usage: calcform_keys_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
start_calcform

# What is typed | the display's text then, or "hidden".
try_rows <<'EOF_KEYS'
1 2 3 BackSpace|12
1 2 ctrl+h|1
1 2 c|0
1 2 C|0
1 2 alt+c|0
f|hidden
alt+f|hidden
1 plus 2 Return|3
1 plus 2 space|3
1 plus 2 shift+Return 4|24
1 plus 2 ctrl+Return 4|24
1 plus 2 alt+Return 4|24
KP_1 KP_2 KP_Add KP_3 KP_Enter|15
KP_9 KP_Multiply KP_2 KP_Subtract KP_8 KP_Divide KP_5 KP_Enter|2
1 2 period 5 minus 1 Return|11.5
EOF_KEYS

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform keys: all checks passed"
