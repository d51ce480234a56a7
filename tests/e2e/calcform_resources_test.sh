#!/bin/sh
# A resource folder named by CALCFORM_RESOURCES replaces the embedded files
# by base name: a main window layout there with another caption titles the
# main window so, and the calculators still come from the embedded layout.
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

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform resource folder: all checks passed"
