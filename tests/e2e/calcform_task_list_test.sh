#!/bin/sh
# The task list names the program by the application's title, while the
# main window's title bar shows "Form1": the main window's icon name, in
# both the classic and the UTF-8 property.
# Usage: calcform_task_list_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
start_calcform
xprop -id "$MAIN" WM_NAME | grep -q '= "Form1"$' || fail "WM_NAME: $(xprop -id "$MAIN" WM_NAME)"
xprop -id "$MAIN" _NET_WM_NAME | grep -q '= "Form1"$' || fail "_NET_WM_NAME: $(xprop -id "$MAIN" _NET_WM_NAME)"
xprop -id "$MAIN" WM_ICON_NAME | grep -q "= \"$TITLE\"\$" || fail "WM_ICON_NAME: $(xprop -id "$MAIN" WM_ICON_NAME)"
xprop -id "$MAIN" _NET_WM_ICON_NAME | grep -q "(UTF8_STRING) = \"$TITLE\"\$" ||
    fail "_NET_WM_ICON_NAME: $(xprop -id "$MAIN" _NET_WM_ICON_NAME)"

xdotool key --clearmodifiers c
ends_with_zero "the letter C"
echo "calcform task list: all checks passed"
