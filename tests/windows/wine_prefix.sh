#!/bin/sh
# Makes Wine's prefix (WINEPREFIX) for the Windows tests, once: the first
# start in a new prefix sets up a whole Windows folder tree.
set -eu
wine="${1:-wine}"
server="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1
  # The registry is written out when the prefix's server ends.
  "$server" -w
fi
test -f "$WINEPREFIX/system.reg"
# The prefix's server kept running while the tests start one program after
# another, ending by itself half a minute after the last.  Otherwise each
# program would start one anew, and ctest would wait for that server, which
# holds the test's output open, to end too (seconds a program).  Away from
# the output from the start, so this test's run does not wait for it either;
# it refuses when a server of this prefix runs already, which serves as well.
"$server" -p30 </dev/null >/dev/null 2>&1 || true
