#!/bin/sh
# A main window layout in the resource folder that cannot be read: the
# "Application Error" box names the error, no window of the program appears,
# and after OK the program ends with exit code 1.
# Usage: calcform_startup_error_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

use_resource_folder
printf '[form]\nname = "Form1"\nleft = "far"\n' >"$RESOURCES/main.toml"

start_x_session
launch_calcform
box=$(window_of "Application Error")
[ -n "$box" ] || fail "no start-up error box: $(cat "$XS_DIR/calcform.log")"
[ -z "$(transient_for "$box")" ] || fail "the start-up error box has an owner"
if xdotool search --name '^Form1$' >/dev/null 2>&1; then fail "the main window appeared"; fi
activate "$box"
xdotool key --clearmodifiers Return
ends_within 50 "$CALC_PID"
[ "$XS_STATUS" -eq 1 ] || fail "exit code $XS_STATUS after the start-up error, not 1"
echo "calcform start-up error: all checks passed"
