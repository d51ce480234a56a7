#!/bin/sh
# calcform on a Wayland compositor against its peer there, side by side on
# one weston 10 (nested in a virtual X server, which types the keys; libdecor
# draws calcform's title bars there), or with CALCFORM_COMPOSITOR=sway on one
# sway 1.7 headless (its own title bars; keys through wtype; every window
# floating):
# galculator (GTK 3, GDK_BACKEND=wayland), and calcform on its own Wayland
# host.  Every program is watched the same way, through the log of its
# Wayland requests and events that libwayland writes for any client
# (WAYLAND_DEBUG=client, timestamps in microseconds):
#   first commit  exec -> the first commit of a surface with a buffer attached
#   memory        VmRSS and Pss once the window shows and a second has passed,
#                 and whether a GL or Vulkan library is mapped
#   key           a key event received -> the next commit with a buffer (the
#                 display showing the digit): calcform's Demo calculator
#                 (opened with D), galculator's own window; eight digits a round
#   CPU per key   the program's CPU time over the key presses (all threads,
#                 /proc/PID/task/*/schedstat), divided by their number
# A run is ROUNDS rounds, each of which runs every program once, in a
# rotating order; the medians and the ratios to galculator's are printed.
#
# Usage: sh bench/wayland_compare.sh [build-dir] [rounds]
# Installs what it needs (scripts/setup-deps.sh --bench).
# CALCFORM_PROGRAMS picks programs (default: "calcform galculator").
# sway refuses to run as root: started as root, the script runs it as nobody.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/../scripts/setup-deps.sh" --bench
build="$(cd "${1:-build}" && pwd)"
rounds="${2:-11}"
bin="$build/bin"
[ -x "$bin/calcform" ] || { echo "build calcform in $build first" >&2; exit 2; }
command -v galculator >/dev/null || { echo "galculator is missing: sh scripts/setup-deps.sh --bench" >&2; exit 2; }
programs="${CALCFORM_PROGRAMS:-calcform galculator}"
keys=8

. "$here/../tests/e2e/xsession.sh"
compositor="${CALCFORM_COMPOSITOR:-weston}"
case "$compositor" in
weston)
    XS_SCREEN=1056x800x24
    start_x_session --no-wm
    start_weston 1024 768
    press() { xdotool key --clearmodifiers "$@"; }
    digits() { xdotool key --delay 150 $(yes 1 | head -n "$1"); }
    ;;
sway)
    . "$here/../tests/e2e/sway.sh"
    start_sway 1 'for_window [title="^Form1$"] floating enable' 'for_window [app_id="galculator"] floating enable'
    press() { on_sway wtype -s 150 "$@"; }
    digits() { on_sway wtype -s 150 -d 150 "$(yes 1 | head -n "$1" | tr -d '\n')"; }
    ;;
*) echo "CALCFORM_COMPOSITOR=$compositor: weston or sway" >&2; exit 2 ;;
esac

# now_us: the wall clock in microseconds, as libwayland's log has it (modulo 2^32).
now_us() { echo $(( $(date +%s%6N) % 4294967296 )); }

# run_program NAME LOG: starts the program on weston with its Wayland log in
# LOG; its pid in RUN_PID, the start in RUN_START (microseconds, as in the log).
run_program() {
    case "$1" in
    calcform) set -- "$2" env CALCFORM_HOST= "$bin/calcform" ;;
    galculator) set -- "$2" env GDK_BACKEND=wayland NO_AT_BRIDGE=1 galculator ;;
    esac
    log="$1"
    shift
    RUN_START=$(now_us)
    env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        WAYLAND_DEBUG=client HOME="$XS_DIR" "$@" >"$log" 2>&1 &
    RUN_PID=$!
    track_pid $RUN_PID
}

# commits LOG: the times (ms) of the commits that carry a buffer attached since the last one.
commits() {
    awk '/ -> wl_surface@[0-9]+\.attach\(wl_buffer@/ { a = 1 }
         / -> wl_surface@[0-9]+\.commit\(\)/ { if (a) { t = substr($1, 2); sub(/\]/, "", t); print t; a = 0 } }' "$1"
}

# cpu_ns PID: the CPU time of all its threads, in nanoseconds.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d\n", s }'; }

# ms_since START_US T_MS: T less START in ms, across the log's wrap.
ms_since() { awk -v s="$1" -v t="$2" 'BEGIN { d = t - s / 1000; if (d < 0) d += 4294967.296; printf "%.2f\n", d }'; }

results="$XS_DIR/results"
: >"$results"
round=0
while [ "$round" -lt "$rounds" ]; do
    # A rotating order: no program always runs first or after the same one.
    set -- $programs
    shift_by=$((round % $#))
    order=""
    i=0
    for p in $programs; do
        [ "$i" -ge "$shift_by" ] && order="$order $p"
        i=$((i + 1))
    done
    i=0
    for p in $programs; do
        [ "$i" -lt "$shift_by" ] && order="$order $p"
        i=$((i + 1))
    done
    for p in $order; do
        log="$XS_DIR/$p.log"
        run_program "$p" "$log"
        wait_until 100 '[ -s "$log" ] && [ -n "$(commits "$log" | head -n 1)" ]' || fail "$p showed nothing: $(grep -v '^\[' "$log" | head -n 5)"
        first=$(ms_since "$RUN_START" "$(commits "$log" | head -n 1)")
        sleep 1
        rss=$(awk '/^VmRSS/ { print $2 }' /proc/$RUN_PID/status)
        pss=$(awk '/^Pss:/ { print $2 }' /proc/$RUN_PID/smaps_rollup)
        gl=$(grep -cE 'libEGL|libGL|libGLX|libLLVM|_dri\.so|libvulkan' /proc/$RUN_PID/maps || true)
        # The window that shows what the keys do.
        if [ "$p" != galculator ]; then
            before=$(commits "$log" | wc -l)
            press d
            wait_until 50 '[ "$(commits "$log" | wc -l)" -gt "$before" ]' || fail "$p opened no calculator"
            sleep 0.5
        fi
        mark=$(wc -l <"$log")
        cpu0=$(cpu_ns $RUN_PID)
        digits "$keys"
        sleep 0.5
        cpu1=$(cpu_ns $RUN_PID)
        # Each key press received -> the next commit with a buffer.
        key=$(tail -n +$((mark + 1)) "$log" | awk '
            /wl_keyboard@[0-9]+\.key\(/ { if ($0 ~ /, 1\)$/) { t = substr($1, 2); sub(/\]/, "", t); pending = t } }
            / -> wl_surface@[0-9]+\.attach\(wl_buffer@/ { a = 1 }
            / -> wl_surface@[0-9]+\.commit\(\)/ { if (a && pending != "") { t = substr($1, 2); sub(/\]/, "", t)
                d = t - pending; if (d < 0) d += 4294967.296; print d; pending = "" } a = 0 }' | sort -n |
            awk '{ v[NR] = $1 } END { if (NR) printf "%.3f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; else print "-" }')
        percpu=$(awk -v a="$cpu0" -v b="$cpu1" -v n="$keys" 'BEGIN { printf "%.0f", (b - a) / n / 1000 }')
        echo "$p $first $rss $pss $gl $key $percpu" >>"$results"
        kill -TERM "$RUN_PID" 2>/dev/null || true
        wait "$RUN_PID" 2>/dev/null || true
        sleep 0.3
    done
    round=$((round + 1))
done

# median COLUMN PROGRAM
median() {
    awk -v c="$1" -v p="$2" '$1 == p && $c != "-" { print $c }' "$results" | sort -n |
        awk '{ v[NR] = $1 } END { if (!NR) { print "-"; exit } printf "%g", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }

echo "Wayland, $compositor, $rounds rounds, medians:"
printf '%-14s %12s %10s %9s %6s %10s %12s\n' program "first ms" "VmRSS kB" "Pss kB" "GL" "key ms" "CPU/key us"
for p in $programs; do
    printf '%-14s %12s %10s %9s %6s %10s %12s\n' "$p" "$(median 2 $p)" "$(median 3 $p)" "$(median 4 $p)" \
        "$(median 5 $p)" "$(median 6 $p)" "$(median 7 $p)"
done
if echo " $programs " | grep -q " galculator "; then
    for p in $programs; do
        [ "$p" = galculator ] && continue
        echo "$p / galculator: first commit $(ratio "$(median 2 $p)" "$(median 2 galculator)") (goal <= 0.5)," \
            "VmRSS $(ratio "$(median 3 $p)" "$(median 3 galculator)") (goal <= 0.4)," \
            "key $(ratio "$(median 6 $p)" "$(median 6 galculator)") (goal <= 1)," \
            "CPU per key $(ratio "$(median 7 $p)" "$(median 7 galculator)") (goal <= 1)"
    done
fi
