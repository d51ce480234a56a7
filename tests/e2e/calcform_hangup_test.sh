#!/bin/sh
# SIGHUP (the terminal gone) ends the session as SIGTERM does: exit code 0,
# also while the error box is up.
# Usage: calcform_hangup_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

start_x_session
ends_by_signal HUP running
ends_by_signal HUP box
echo "calcform hangup: all checks passed"
