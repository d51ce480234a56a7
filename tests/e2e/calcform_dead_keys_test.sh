#!/bin/sh
# Dead keys at a calculator, on the German layout and on US international
# with AltGr dead keys.  A digit, an operator or Enter after a dead key acts
# as it would alone (the dead key is dropped), and so does a letter the dead
# key has no accented form of; a letter it has one of, Space or the dead key
# again compose as everywhere else, and what they compose does nothing.
# Usage: calcform_dead_keys_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

# A UTF-8 locale: its Compose table holds sequences that start with a dead
# key and go on with a digit or an operator ("^ 2" is a superscript two,
# "´ +" begins a letter with a horn).
LANG=C.UTF-8
export LANG
unset LC_ALL LC_CTYPE

start_x_session
for layout in de "us altgr-intl"; do
    # Set before the program starts, which reads the keyboard once.
    # shellcheck disable=SC2086
    setxkbmap $layout || fail "cannot switch to the layout $layout"
    start_calcform
    case $layout in
    de) try_rows <<'EOF_KEYS' ;;
1 dead_circumflex 2|12
1 dead_circumflex 2 e 3|3
1 dead_acute plus 2 Return|3
1 dead_circumflex KP_Add 2 Return|3
1 dead_grave period 5|1.5
1 dead_acute BackSpace 2|2
1 dead_acute e 2|12
1 dead_circumflex space 2|12
1 dead_acute dead_acute 2|12
1 dead_acute f|hidden
EOF_KEYS
    *) try_rows <<'EOF_KEYS' ;;
1 dead_acute 5|15
1 dead_diaeresis minus 4 Return|-3
1 dead_acute a 5|15
EOF_KEYS
    esac
    kill -TERM "$CALC_PID"
    ends_with_zero "SIGTERM ($layout)"
done
echo "calcform dead keys: all checks passed"
