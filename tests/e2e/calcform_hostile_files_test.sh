#!/bin/sh
# What the program reads from files others control cannot hang it or fill
# the machine: a font-file cache that is a pipe, endless zeros or a
# gigabyte, or one whose faces name a pipe, gives the main window as it
# should look, at once and in bounded memory, and the cache is made anew.
# Usage: calcform_hostile_files_test.sh <calcform> <e2e-calcform-render>
set -eu
. "$(dirname "$0")/calcform.sh"

"$CALCFORM_RENDER" --windows "$XS_DIR" || fail "the headless rendering failed"
start_x_session
pipe="$XS_DIR/face.pipe"
mkfifo "$pipe"

# peak_megabytes PID: the most the process has held so far.
peak_megabytes() { awk '/^VmHWM:/ { print int($2 / 1024) }' "/proc/$1/status"; }

for kind in pipe zeros gigabyte faces-a-pipe; do
    XDG_CACHE_HOME="$XS_DIR/cache-$kind"
    export XDG_CACHE_HOME
    cache="$XDG_CACHE_HOME/calcform/font-files"
    mkdir -p "$(dirname "$cache")"
    case $kind in
    pipe) mkfifo "$cache" ;;
    zeros) ln -s /dev/zero "$cache" ;;
    gigabyte) truncate -s 1G "$cache" ;;
    faces-a-pipe)
        # A cache the program wrote itself, with every face's file a pipe.
        start_calcform
        kill -TERM "$CALC_PID"
        ends_with_zero "making the cache"
        sed -i "s|^\(face	[^	]*	[01]	\)[^	]*|\1$pipe|" "$cache"
        grep -q "$pipe" "$cache" || fail "no face in the cache to replace: $(cat "$cache")"
        ;;
    esac
    start_calcform
    expect_picture "$XS_DIR/main.ppm" "$MAIN" "" "the main window with a cache that is $kind"
    peak=$(peak_megabytes "$CALC_PID")
    [ "$peak" -lt 200 ] || fail "$kind: the program took $peak MB"
    [ -f "$cache" ] && [ ! -L "$cache" ] && [ "$(wc -c <"$cache")" -lt 100000 ] ||
        fail "$kind: the cache was not made anew: $(ls -l "$cache")"
    ! grep -q "$pipe" "$cache" || fail "$kind: the cache still names the pipe"
    kill -TERM "$CALC_PID"
    ends_with_zero "a cache that is $kind"
done
echo "calcform hostile files: all checks passed"
