#!/bin/sh
# calcform against its peers, in one virtual X session under openbox: xcalc
# (Debian's x11-apps), a bare Xlib window that puts one image on its first
# Expose, and a bare SDL window with one filled surface; calcform on its
# X11 host.  Every program is
# started and watched from outside by frame_watch, the same way:
#   first frame  fork -> the first Damage on the main window at or after
#                its map, whoever draws it: for the bare Xlib window and for
#                xcalc the server's fill of their window backgrounds at the
#                map (black; the form's colour), for calcform, whose windows
#                have no background, its put of the whole window's image
#   memory       VmRSS and Pss after that and a quiet time (--settle)
#   key          an XTEST key press -> the complete redraw: the last Damage
#                on the window that shows the result before 30 ms without
#                one (xcalc clears its display first and draws the digit
#                after an Expose round trip); calcform: a Demo calculator
#                opened with Alt+D; xcalc: its own window; the bare Xlib
#                window: itself, which puts the rectangle calcform's display
#                puts through MIT-SHM at each press and does nothing else,
#                the floor of the server's and the watcher's part; eight
#                digit presses a round; "beyond the floor" is a program's
#                figure less the bare window's
#   CPU per key  the program's CPU time over the key presses (all threads,
#                from /proc), divided by their number
#   per window   calcform: VmRSS after eight more calculators (U at the main
#                window, each drawn and quiet) less VmRSS before them, divided
#                by eight
#   200 windows  calcform-200: calcform as above, then 191 more calculators
#                opened the same way (200 in all) and the presses again:
#                CPU per key with them against with one, and the opening of
#                the last eight (U typed -> the first Damage of the new
#                window; the median) against that of the first eight further
#                ones, in the same program's run
#
# Each program runs in four environments, as an ordinary user (nobody, when
# started as root) with a home of its own: with and without the
# ~/.compose-cache folder in which libX11 keeps its parsed Compose table
# (a new account has none), and with a session bus (a dbus-daemon of that
# user's) and with none.  One unmeasured warm-up run of each program in each
# environment fills the caches a second start finds.  A run is ROUNDS
# rounds, each of which runs every program in every environment, the
# programs in a rotating order; each program's count of measured rounds is
# printed and a run where they differ is refused; medians, ratios and goals
# are printed per run, and the range of each ratio over the runs at the end.
#
# Usage: sh bench/compare.sh [build-dir] [rounds] [runs]
# Installs what it needs (scripts/setup-deps.sh --bench); build-dir must hold
# calcform, bare_xlib_window, bare_sdl_window and frame_watch.
# CALCFORM_PROGRAMS picks programs (default: all five), and
# CALCFORM_ENVIRONMENTS environments (default: all four), for a quick look;
# CALCFORM_CROWD_ENVIRONMENTS those calcform-200 runs in (cache-bus).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/../scripts/setup-deps.sh" --bench
build="$(cd "${1:-build}" && pwd)"
rounds="${2:-21}"
runs="${3:-3}"
bin="$build/bin"
for p in calcform bare_xlib_window bare_sdl_window frame_watch; do
    [ -x "$bin/$p" ] || { echo "build $p in $build first (cmake -S . -B $build && cmake --build $build --target $p)" >&2; exit 2; }
done
command -v xcalc >/dev/null || { echo "xcalc is missing: sh scripts/setup-deps.sh --bench" >&2; exit 2; }
programs="${CALCFORM_PROGRAMS:-calcform xcalc bare-xlib bare-sdl calcform-200}"
environments="${CALCFORM_ENVIRONMENTS:-cache-bus cache-nobus nocache-bus nocache-nobus}"
# The 200-calculator case takes some seconds a round: it runs in these
# environments only.
crowd_environments="${CALCFORM_CROWD_ENVIRONMENTS:-cache-bus}"
# of ENV: the programs that run in ENV, in the order of $programs (or of the
# list given after ENV).
of() {
    env_="$1"
    shift
    for p_ in ${*:-$programs}; do
        case "$p_" in calcform-200) case " $crowd_environments " in *" $env_ "*) ;; *) continue ;; esac ;; esac
        printf '%s ' "$p_"
    done
}

. "$here/../tests/e2e/xsession.sh"
start_x_session

# The measured user's two homes (one with a compose cache folder, one
# without) and its session bus.
mkdir -p "$XS_DIR/home-cache/.compose-cache" "$XS_DIR/home-nocache"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$XS_DIR"
    chown -R nobody "$XS_DIR/home-cache" "$XS_DIR/home-nocache"
    become() { runuser -u nobody -- "$@"; }
else
    become() { "$@"; }
fi
become dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=3 \
    >"$XS_DIR/bus.address" 3>"$XS_DIR/bus.pid" || fail "cannot start a session bus"
track_pid "$(cat "$XS_DIR/bus.pid")"
bus="$(head -n 1 "$XS_DIR/bus.address")"

# in_env ENV PROGRAM [ARG...]: the program as the measured user in ENV.
in_env() {
    case "$1" in cache-*) home="$XS_DIR/home-cache" ;; *) home="$XS_DIR/home-nocache" ;; esac
    case "$1" in *-nobus) address="" ;; *) address="DBUS_SESSION_BUS_ADDRESS=$bus" ;; esac
    shift
    become env -i PATH="$PATH" HOME="$home" DISPLAY="$DISPLAY" LANG="${LANG:-C.UTF-8}" $address "$@"
}

watch="$bin/frame_watch"
digits="1 2 3 4 5 6 7 8"
calc_keys="--open alt+d --key-window Calculator --more u 8 --press"
calc_press="$digits BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"
# run ENV PROGRAM FILE: one run, its frame_watch lines added to FILE.
run() {
    out="$XS_DIR/last.run"
    case "$2" in
    calcform)
        in_env "$1" "$watch" --class calcform $calc_keys "$calc_press" -- "$bin/calcform" ;;
    calcform-200)
        # The Demo calculator, eight more and 191 after them: 200.
        in_env "$1" "$watch" --class calcform $calc_keys "$calc_press" --crowd 191 -- "$bin/calcform" ;;
    xcalc)
        in_env "$1" "$watch" --class XCalc --press "$digits BackSpace" -- xcalc ;;
    bare-xlib)
        in_env "$1" "$watch" --class bare-xlib-window --press "$digits" -- "$bin/bare_xlib_window" ;;
    bare-sdl)
        in_env "$1" "$watch" --class bare-sdl-window -- "$bin/bare_sdl_window" --stay ;;
    esac >"$out" 2>"$XS_DIR/last.err" || fail "$2 ($1): $(cat "$XS_DIR/last.err")"
    if grep -q timeout "$out"; then fail "$2 ($1): a key press drew nothing"; fi
    cat "$out" >>"$3"
}

# median FILE FIELD: the median of a field over every run in FILE ("key"
# takes the digit presses, "per-window" the growth per further window).
median() {
    case "$2" in
    key | crowd-key) awk -v f="$2" '$1 == f && $2 ~ /^[0-9]$/ { print $3 }' "$1" ;;
    per-window) awk '$1 == "rss-before-more-kb" { r = $2 } $1 == "more-windows" { n = $2 }
                     $1 == "rss-more-kb" && n > 0 { print ($2 - r) / n }' "$1" ;;
    *) awk -v f="$2" '$1 == f { print $2 }' "$1" ;;
    esac | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for e in $environments; do
    for p in $(of "$e"); do
        [ "$p" = calcform-200 ] || run "$e" "$p" /dev/null
    done
done
printf 'calcform against its peers: %s rounds a run, %s runs\n' "$rounds" "$runs"
ratios="$XS_DIR/ratios"
: >"$ratios"
r=1
while [ "$r" -le "$runs" ]; do
    dir="$XS_DIR/run$r"
    mkdir -p "$dir"
    i=0
    while [ "$i" -lt "$rounds" ]; do
        # Rotate the order of the programs from round to round: the first
        # turn programs go to the end.  The turn is worked out once, before
        # any shift changes $#.
        set -- $programs
        turn=$((i % $#))
        k=0
        while [ "$k" -lt "$turn" ]; do set -- "$@" "$1"; shift; k=$((k + 1)); done
        order="$*"
        for e in $environments; do
            for p in $(of "$e" $order); do run "$e" "$p" "$dir/$e.$p"; done
        done
        i=$((i + 1))
    done

    # Every program in every environment must have run in every round: a
    # median over fewer rounds of one program than of another is no
    # comparison.
    echo
    echo "run $r: measured rounds of each program"
    short=""
    for e in $environments; do
        printf '  %-14s' "$e"
        for p in $(of "$e"); do
            n="$(grep -c '^first-frame ' "$dir/$e.$p" 2>/dev/null || true)"
            printf ' %s %s' "$p" "${n:-0}"
            [ "${n:-0}" -eq "$rounds" ] || short="$short $e/$p"
        done
        echo
    done
    [ -z "$short" ] || fail "run $r: not every program ran in every round ($short); refusing the run"

    echo "run $r: medians of $rounds rounds"
    for e in $environments; do
        echo "  $e"
        printf '    %-14s %11s %10s %9s %9s %9s %9s %11s\n' "" "first frame" "mapped" "VmRSS" "Pss" "key" "CPU/key" "per window"
        for p in $(of "$e"); do
            f="$dir/$e.$p"
            v() { median "$f" "$1"; }
            printf '    %-14s %8s ms %7s ms %6s MB %6s MB %6s ms %6s us %8s MB\n' "$p" \
                "$(v first-frame | awk '{ printf "%.1f", $1 }')" "$(v map | awk '{ printf "%.1f", $1 }')" \
                "$(v rss-kb | awk '{ printf "%.1f", $1 / 1024 }')" "$(v pss-kb | awk '{ printf "%.1f", $1 / 1024 }')" \
                "$(v key | awk '$1 == "-" { print; next } { printf "%.3f", $1 }')" \
                "$(v cpu-per-key-us | awk '$1 == "-" { print; next } { printf "%.0f", $1 }')" \
                "$(v per-window | awk '$1 == "-" { print; next } { printf "%.2f", $1 / 1024 }')"
        done
        # ratio NAME MINE THEIRS LIMIT: a quotient and its goal.
        ratio() {
            echo "$2 $3 $4" | awk -v what="$1" -v env="$e" -v run="$r" -v out="$ratios" '
                $1 == "-" || $2 == "-" || $2 == 0 { next }
                { q = $1 / $2; printf "    %-40s %6.2f  (goal: at most %g, %s)\n", what, q, $3, q <= $3 ? "met" : "missed"
                  printf "%s|%s|%.2f|%g\n", what, env, q, $3 >> out }'
        }
        # excess NAME MINE THEIRS LIMIT: a difference in MB and its goal.
        excess() {
            echo "$2 $3 $4" | awk -v what="$1" -v env="$e" -v out="$ratios" '
                $1 == "-" || $2 == "-" { next }
                { d = ($1 - $2) / 1024; printf "    %-40s %+6.2f MB (goal: at most %+g, %s)\n", what, d, $3, d <= $3 ? "met" : "missed"
                  printf "%s|%s|%.2f|%g\n", what, env, d, $3 >> out }'
        }
        m() { median "$dir/$e.$1" "$2"; }
        # beyond FIGURE PROGRAM: a program's figure less the bare Xlib
        # window's, what the program itself adds to the server's part.
        beyond() { echo "$(m "$2" "$1") $(m bare-xlib "$1")" | awk '$1 == "-" || $2 == "-" { print "-"; next } { print $1 - $2 }'; }
        # The floor: a window that puts a strip at each key press and does
        # nothing else, against xcalc.  A ratio below it is out of reach.
        case " $programs " in *" bare-xlib "*)
            case " $programs " in *" xcalc "*)
                ratio "key -> display, bare Xlib / xcalc" "$(m bare-xlib key)" "$(m xcalc key)" 0.8 ;;
            esac ;;
        esac
        for p in calcform; do
            case " $programs " in *" $p "*) ;; *) continue ;; esac
            case " $programs " in *" xcalc "*) ;; *) continue ;; esac
            ratio "first frame, $p / xcalc" "$(m $p first-frame)" "$(m xcalc first-frame)" 0.5
            case " $programs " in *" bare-xlib "*)
                ratio "first frame, $p / bare Xlib" "$(m $p first-frame)" "$(m bare-xlib first-frame)" 1.6 ;;
            esac
            ratio "key -> display, $p / xcalc" "$(m $p key)" "$(m xcalc key)" 0.8
            case " $programs " in *" bare-xlib "*)
                ratio "key beyond the floor, $p / xcalc" "$(beyond key $p)" "$(beyond key xcalc)" 0.8 ;;
            esac
            ratio "CPU per key, $p / xcalc" "$(m $p cpu-per-key-us)" "$(m xcalc cpu-per-key-us)" 0.8
            excess "VmRSS, $p - xcalc" "$(m $p rss-kb)" "$(m xcalc rss-kb)" 1.5
            excess "VmRSS per further window, $p" "$(m $p per-window)" 0 0.45
        done
        # With 200 calculators open against one, in the same program's run:
        # a key's CPU, and the opening of the last eight against that of the
        # first eight further ones.
        case " $(of "$e") " in *" calcform-200 "*)
            ratio "CPU per key, 200 calculators / one" "$(m calcform-200 crowd-cpu-per-key-us)" \
                "$(m calcform-200 cpu-per-key-us)" 1.1
            ratio "opening one more, 193rd-200th / 2nd-9th" "$(m calcform-200 open-last-ms)" "$(m calcform-200 open-first-ms)" 1.0
            ;;
        esac
    done
    r=$((r + 1))
done

echo
echo "over the $runs runs (lowest to highest of the run medians' quotients)"
awk -F'|' '{ k = $1 " | " $2; if (!(k in lo) || $3 < lo[k]) lo[k] = $3; if (!(k in hi) || $3 > hi[k]) hi[k] = $3; goal[k] = $4
             if (!(k in seen)) { seen[k] = 1; order[++n] = k } }
     END { for (i = 1; i <= n; ++i) { k = order[i]; printf "  %-62s %6.2f .. %6.2f  (goal %g)\n", k, lo[k], hi[k], goal[k] } }' "$ratios"
