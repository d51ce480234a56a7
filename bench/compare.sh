#!/bin/sh
# calcform against its peers, in one virtual X session under openbox: xcalc
# (Debian's x11-apps) and a bare SDL window with one filled surface.  Every
# program is started and watched from outside by frame_watch, the same way:
#   first frame  fork -> the first Damage on the main window after its map:
#                the first drawing the program itself does there (SDL's
#                first PutImage of the whole window; xcalc's first drawing
#                in its window or the windows inside it; the server's fill
#                of window backgrounds at the map does not count for anyone)
#   memory       VmRSS and Pss after that and a quiet time (--settle)
#   key          an XTEST key press -> the next Damage on the window that
#                shows the result (calcform: a Demo calculator opened with
#                Alt+D; xcalc: its own window), eight digit presses a round
# Rounds alternate the programs, in a rotating order; medians and ratios are
# printed as one table, with the goals.
#
# libX11 keeps the parsed Compose table in ~/.compose-cache when that folder
# exists, for any user but root.  The programs run as an ordinary user
# (nobody, when started as root) with a home of their own that has one, as
# a desktop user's would; the one unmeasured warm-up run of each fills it.
#
# Usage: sh bench/compare.sh [build-dir] [rounds]
# Installs what it needs (scripts/setup-deps.sh --bench); build-dir must hold
# calcform, bare_sdl_window and frame_watch.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
sh "$here/../scripts/setup-deps.sh" --bench
build="$(cd "${1:-build}" && pwd)"
rounds="${2:-21}"
bin="$build/bin"
for p in calcform bare_sdl_window frame_watch; do
    [ -x "$bin/$p" ] || { echo "build $p in $build first (cmake --build $build --target $p)" >&2; exit 2; }
done
command -v xcalc >/dev/null || { echo "xcalc is missing: sh scripts/setup-deps.sh --bench" >&2; exit 2; }

. "$here/../tests/e2e/xsession.sh"
start_x_session

# The home of the measured user, with its compose cache folder.
home="$XS_DIR/home"
mkdir -p "$home/.compose-cache"
if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$XS_DIR"
    chown -R nobody "$home"
    as_user() { runuser -u nobody -- env -i PATH="$PATH" HOME="$home" DISPLAY="$DISPLAY" LANG="${LANG:-C.UTF-8}" "$@"; }
else
    as_user() { env -i PATH="$PATH" HOME="$home" DISPLAY="$DISPLAY" LANG="${LANG:-C.UTF-8}" "$@"; }
fi

watch="$bin/frame_watch"
digits="1 2 3 4 5 6 7 8"
# One run of a program by its name; its frame_watch lines in $XS_DIR/NAME.runs.
run() {
    out="$XS_DIR/$1.run"
    case "$1" in
    calcform)
        as_user "$watch" --class calcform --open alt+d --key-window Calculator \
            --press "$digits BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace" \
            -- "$bin/calcform" >"$out" 2>"$XS_DIR/$1.err" ;;
    xcalc)
        as_user "$watch" --class XCalc --press "$digits BackSpace" -- xcalc >"$out" 2>"$XS_DIR/$1.err" ;;
    bare)
        as_user "$watch" --class bare-sdl-window -- "$bin/bare_sdl_window" --stay >"$out" 2>"$XS_DIR/$1.err" ;;
    esac || fail "$1: $(cat "$XS_DIR/$1.err")"
    if grep -q timeout "$out"; then fail "$1: a key press drew nothing"; fi
    cat "$out" >>"$XS_DIR/$1.runs"
}

programs="calcform xcalc bare"
for p in $programs; do run "$p"; rm -f "$XS_DIR/$p.runs"; done
i=0
while [ "$i" -lt "$rounds" ]; do
    case $((i % 3)) in
    0) order="calcform xcalc bare" ;;
    1) order="xcalc bare calcform" ;;
    *) order="bare calcform xcalc" ;;
    esac
    for p in $order; do run "$p"; done
    i=$((i + 1))
done

# median NAME FIELD: the median of a field over every run of NAME
# ("key" takes the digit presses).
median() {
    case "$2" in
    key) awk '$1 == "key" && $2 ~ /^[0-9]$/ { print $3 }' "$XS_DIR/$1.runs" ;;
    *) awk -v f="$2" '$1 == f { print $2 }' "$XS_DIR/$1.runs" ;;
    esac | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

for p in $programs; do
    for f in first-frame map rss-kb pss-kb key; do
        eval "${p}_$(echo $f | tr -d -)=\$(median $p $f)"
    done
done

echo "calcform against its peers: medians of $rounds rounds (keys: $(awk '$1 == "key" && $2 ~ /^[0-9]$/' "$XS_DIR/calcform.runs" | wc -l) digit presses each)"
printf '%-18s %12s %10s %10s %9s %12s\n' "" "first frame" "mapped" "VmRSS" "Pss" "key->display"
row() { printf '%-18s %9.1f ms %7.1f ms %7.1f MB %6.1f MB %9s\n' "$1" "$2" "$3" "$(echo "$4" | awk '{ print $1 / 1024 }')" "$(echo "$5" | awk '{ print $1 / 1024 }')" "$6"; }
ms() { [ "$1" = "-" ] && echo "-" || printf '%.2f ms' "$1"; }
row "calcform" "$calcform_firstframe" "$calcform_map" "$calcform_rsskb" "$calcform_psskb" "$(ms "$calcform_key")"
row "xcalc" "$xcalc_firstframe" "$xcalc_map" "$xcalc_rsskb" "$xcalc_psskb" "$(ms "$xcalc_key")"
row "bare SDL window" "$bare_firstframe" "$bare_map" "$bare_rsskb" "$bare_psskb" "-"

# goal WHAT MINE THEIRS LIMIT
goal() {
    echo "$2 $3 $4" | awk -v what="$1" '{ r = $1 / $2; printf "  %-36s %5.2f  (goal: at most %.1f, %s)\n", what, r, $3, r <= $3 ? "met" : "missed" }'
}
echo "ratios"
goal "first frame, calcform / xcalc" "$calcform_firstframe" "$xcalc_firstframe" 1.0
goal "first frame, calcform / bare SDL" "$calcform_firstframe" "$bare_firstframe" 1.5
goal "VmRSS, calcform / bare SDL" "$calcform_rsskb" "$bare_rsskb" 1.5
goal "key -> display, calcform / xcalc" "$calcform_key" "$xcalc_key" 1.0
