#!/bin/sh
# A message to a standard error nobody reads any more (a pipe whose reader
# has gone, as in `calcform 2>&1 | head -0`) fails quietly: the program ends
# with its own exit code, never killed by SIGPIPE.
# Usage: calcform_broken_pipe_test.sh <calcform> <e2e-calcform-render>
set -eu
CALCFORM="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A value in locale.conf that is no locale name is reported on standard
# error at once; with no display the program then says so too, and ends with 1.
mkdir -p "$dir/config"
echo 'LC_NUMERIC=../../etc' >"$dir/config/locale.conf"
# A pipe whose reading end is closed: opened both ways, then the writing
# end alone, then the reading end given up.
mkfifo "$dir/pipe"
exec 3<>"$dir/pipe" 4>"$dir/pipe" 3<&-
status=0
env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    timeout 20 "$CALCFORM" 2>&4 >&4 || status=$?
exec 4>&-
[ "$status" -eq 1 ] || fail "exit status $status, not 1 (141 is a death by SIGPIPE)"
echo "calcform broken pipe: all checks passed"
