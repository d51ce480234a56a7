#!/bin/sh
# Runs a Windows test program under Wine on a virtual X server of its own
# (no window manager): Wine makes no window without a display.  The prefix's
# processes belong to one display: those of earlier tests end first, and
# this one's after it.
# Usage: with_display.sh <wine> <program> [ARG...]
set -eu
wine="$1"
shift
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/xsession.sh"
server="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
"$server" -k 2>/dev/null || true
trap '"$server" -k 2>/dev/null || true; stop_x_session' EXIT
start_x_session --no-wm
status=0
sh "$here/wine_run.sh" "$wine" "$@" || status=$?
exit "$status"
