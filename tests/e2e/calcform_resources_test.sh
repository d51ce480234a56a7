#!/bin/sh
# A resource folder named by CALCFORM_RESOURCES replaces the embedded files
# by base name: a main window layout there with another caption titles the
# main window so, and the calculators still come from the embedded layout;
# a calculator layout there that cannot be read is an error when a
# calculator opens, and the program goes on.
# Usage: calcform_resources_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

use_resource_folder
sed 's/^caption = "Form1"$/caption = "Replaced form"/' "$(dirname "$0")/../../resources/main.toml" >"$RESOURCES/main.toml"
grep -q '^caption = "Replaced form"$' "$RESOURCES/main.toml" || fail "the layout has no caption line to replace"

start_x_session
launch_calcform
MAIN=$(window_of "Replaced form")
[ -n "$MAIN" ] || fail "no main window titled from the folder's layout: $(cat "$XS_DIR/calcform.log")"
xdotool key --clearmodifiers u
calculator Calculator
[ "$(client_size "$CALC")" = "224 462" ] || fail "the calculator's client area is $(client_size "$CALC")"

# A calculator layout that cannot be read is an error box when a calculator
# opens, and the program goes on.
printf '[form]\nname = "Calculator"\nleft = "far"\n' >"$RESOURCES/calculator.toml"
activate "$MAIN"
xdotool key --clearmodifiers d
box=$(window_of "$TITLE")
[ -n "$box" ] || fail "no error box for the broken calculator layout: $(cat "$XS_DIR/calcform.log")"
activate "$box"
xdotool key --clearmodifiers Return
wait_until 30 '[ -z "$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null)" ]' || fail "the error box stayed"
is_running "$CALC_PID" || fail "the program ended after the error box"

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform resource folder: all checks passed"
