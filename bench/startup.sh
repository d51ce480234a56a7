#!/bin/sh
# Start-up to the first frame on screen: the test form on the platform
# against a bare SDL window with one filled surface, in the same virtual X
# session, run alternately so that both see the same machine.  Each run is
# timed from just before exec to the wall-clock time the program prints right
# after its first present.  Prints both medians and their ratio (goal: at
# most 1.5).
# Usage: bench/startup.sh [--no-wm] [build-dir] [runs]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
with_wm=yes
if [ "${1:-}" = "--no-wm" ]; then
    with_wm=no
    shift
fi
build="${1:-build}"
runs="${2:-21}"
form="$build/bin/e2e-smoke-form"
bare="$build/bin/bare_sdl_window"
[ -x "$form" ] && [ -x "$bare" ] || { echo "build e2e-smoke-form and bare_sdl_window in $build first" >&2; exit 2; }

. "$here/../tests/e2e/xsession.sh"
if [ $with_wm = yes ]; then start_x_session; else start_x_session --no-wm; fi

# Prints the milliseconds from exec to the first frame of "$@".
time_one() {
    start=$(date +%s%N)
    "$@" >"$XS_DIR/run.out"
    frame=$(sed -n 's/^first-frame \([0-9]*\)$/\1/p' "$XS_DIR/run.out")
    [ -n "$frame" ] || fail "$1 printed no first-frame line"
    echo "$start $frame" | awk '{ printf "%.3f\n", ($2 - $1) / 1e6 }'
}

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One unmeasured run of each first, so both start with warm caches.
time_one "$form" --exit-after-first-frame >/dev/null
time_one "$bare" >/dev/null
i=0
while [ $i -lt "$runs" ]; do
    time_one "$form" --exit-after-first-frame >>"$XS_DIR/form.ms"
    time_one "$bare" >>"$XS_DIR/bare.ms"
    i=$((i + 1))
done
form_ms=$(median "$XS_DIR/form.ms")
bare_ms=$(median "$XS_DIR/bare.ms")
echo "start-up to the first frame, median of $runs runs each (window manager: $with_wm)"
echo "  test form on the platform: $form_ms ms"
echo "  bare SDL window:           $bare_ms ms"
echo "$form_ms $bare_ms" | awk '{ r = $1 / $2; printf "  ratio: %.2f (goal: at most 1.5, %s)\n", r, r <= 1.5 ? "met" : "missed" }'
