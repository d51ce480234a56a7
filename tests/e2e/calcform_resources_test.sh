#!/bin/sh
# A resource folder named by CALCFORM_RESOURCES replaces the embedded files
# by base name: a main window layout there with another caption titles the
# main window so, and the calculators still come from the embedded layout.
# Usage: calcform_resources_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

folder="$XS_DIR/resources"
mkdir -p "$folder"
sed 's/^caption = "Form1"$/caption = "Replaced form"/' "$(dirname "$0")/../../resources/main.toml" >"$folder/main.toml"
grep -q '^caption = "Replaced form"$' "$folder/main.toml" || fail "the layout has no caption line to replace"
CALCFORM_RESOURCES="$folder"
export CALCFORM_RESOURCES

start_x_session
launch "$XS_DIR/calcform.log" env --default-signal=INT,TERM,HUP "$CALCFORM"
CALC_PID=$XS_PID
MAIN=$(window_of "Replaced form")
[ -n "$MAIN" ] || fail "no main window titled from the folder's layout: $(cat "$XS_DIR/calcform.log")"
xdotool key --clearmodifiers u
calculator Calculator
[ "$(client_size "$CALC")" = "224 462" ] || fail "the calculator's client area is $(client_size "$CALC")"

kill -TERM "$CALC_PID"
ends_with_zero "SIGTERM"
echo "calcform resource folder: all checks passed"
