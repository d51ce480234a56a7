#!/bin/sh
# The calculator's keyboard on the real window, the focus and the keys that
# close it: Tab and Shift+Tab between Enter and the off button, the arrows
# through every button, seen by what Enter then clicks; a mouse click moving
# the focus; keys while a button is held; Escape (also on a digit, also with
# Shift) and the title bar's close box hiding the window.
# Usage: calcform_focus_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
start_calcform

# What is typed | the display's text then, or "hidden".  After a click on
# "*" (no key-press handler) the 3 is lost and Enter clicks "*" again: 6 * 0.
# While the mouse button is held on "7" the focus and dialog keys and the
# accelerators do nothing, but Escape still reaches the key-press table.
try_rows <<'EOF_KEYS'
1 plus 2 Tab Tab Return|3
1 plus 2 shift+Tab shift+Tab Return|3
Tab Return|hidden
shift+Tab Return|hidden
1 Right Return|12
1 Left Return|11
1 plus 2 Left Down Return|3
4 plus 2 Right Right Left Left Return|6
Escape|hidden
Right Escape|hidden
shift+Escape|hidden
closebox|hidden
click7 Return|77
press7 Tab Return release|7
1 press7 c release|17
press7 Escape release|hidden
6 click* 3 Return|0
EOF_KEYS

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform focus: all checks passed"
