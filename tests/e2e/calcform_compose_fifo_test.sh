#!/bin/sh
# A FIFO in the program's own compose-cache folder, named as the parsed
# Compose table libX11 keeps there: libX11 would wait in its open() for ever
# when the input method opens.  It is taken out at start: the keys work,
# and SIGTERM ends the program with 0.  libX11 keeps no cache for root, so
# the program runs as nobody, with a home of its own.
# Usage: calcform_compose_fifo_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"
command -v setpriv >/dev/null || { echo "no setpriv: skipped"; exit 77; }

home="$(mktemp -d)"
chmod 755 "$home"
chown nobody "$home"
trap 'rm -rf "$home"; stop_x_session' EXIT
folder="$home/cache/calcform/compose"
# A copy nobody may run wherever the build is (a checkout under a folder
# only root may enter, as a fresh clone in a temporary folder is).
cp "$CALCFORM" "$home/calcform"
chmod 755 "$home/calcform"
CALCFORM="$home/calcform"

# as_nobody PROGRAM [ARG...]: the program as nobody, its pid in CALC_PID.
as_nobody() {
    launch "$XS_DIR/calcform.log" setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env \
        env --default-signal=INT,TERM,HUP HOME="$home" XDG_CACHE_HOME="$home/cache" DISPLAY="$DISPLAY" "$@"
    CALC_PID=$XS_PID
}

start_x_session
# A first run makes the folder and the table in it.
as_nobody "$CALCFORM"
MAIN=$(window_of Form1)
[ -n "$MAIN" ] || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
xdotool key --clearmodifiers u
calculator Calculator
kill -TERM "$CALC_PID"
ends_with_zero "the first run"
table=$(ls "$folder" 2>/dev/null | head -n 1)
[ -n "$table" ] || fail "libX11 kept no table in $folder"
rm "$folder/$table"
mkfifo "$folder/$table"
chown nobody "$folder/$table"

as_nobody "$CALCFORM"
MAIN=$(window_of Form1)
[ -n "$MAIN" ] || fail "the main window never appeared: $(cat "$XS_DIR/calcform.log")"
xdotool key --clearmodifiers u
calculator Calculator
xdotool key --clearmodifiers 1 2 plus 3 Return
expect_display calculator "$CALC" 15
kill -TERM "$CALC_PID"
ends_with_zero "with a FIFO in the folder"
[ ! -p "$folder/$table" ] || fail "the FIFO is still there"
echo "calcform compose fifo: all checks passed"
