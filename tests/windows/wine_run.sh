#!/bin/sh
# Runs a Windows program under Wine for ctest: wine_run.sh WINE PROGRAM ARGS...
# Its output goes through a file: the processes Wine starts beside the first
# program of a session inherit its output, and ctest would wait for them to
# end (seconds after the program) before it counted the test as done.
set -u
wine="$1"
shift
out="$(mktemp)"
"$wine" "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
rm -f "$out"
exit "$status"
