#!/bin/sh
# The program installed into a temporary prefix runs from there: it finds
# everything it needs without the source or the build tree.
# Usage: installed_program_test.sh <build dir> <desktop id>
set -eu
build="$1"
app_id="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/xsession.sh"
. "$here/installed.sh"

prefix="$XS_DIR/prefix"
install_into "$build" "$prefix"
check_program_runs "$prefix/bin/calcform" "$prefix/share/applications/$app_id.desktop"
echo "installed program: ok"
