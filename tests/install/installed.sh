# Sourced by the install checks: what every installed copy of the program
# must do, wherever it was put.  Needs tests/e2e/xsession.sh sourced first.

# The files an installation puts in place, relative to the prefix, sorted.
installed_files() {
    app_id="$1"
    {
        echo bin/calcform
        echo "share/applications/$app_id.desktop"
        echo "share/metainfo/$app_id.metainfo.xml"
        echo share/man/man1/calcform.1
        for size in 16 22 24 32 64 128 256; do
            echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        done
        echo "share/icons/hicolor/scalable/apps/$app_id.svg"
    } | LC_ALL=C sort
}

# install_into BUILD PREFIX: `cmake --install` of the build folder.
install_into() {
    cmake --install "$1" --prefix "$2" >"$XS_DIR/install.log" 2>&1 ||
        fail "cmake --install failed: $(cat "$XS_DIR/install.log")"
}

# files_under DIR: every file and link under DIR, relative to it, sorted.
files_under() { (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); }

# same_list WHAT EXPECTED ACTUAL: fails showing the difference.
same_list() {
    if ! diff -u "$2" "$3" >"$XS_DIR/list.diff"; then
        cat "$XS_DIR/list.diff" >&2
        fail "$1 (- expected, + found)"
    fi
}

# desktop_key FILE KEY: the value of KEY in the [Desktop Entry] group.
desktop_key() { sed -n "/^\[Desktop Entry\]/,/^\[/ s/^$2=//p" "$1" | head -n 1; }

# The libraries a program drawing its own pixels has no use for: SDL, and
# GL, EGL, GLX, GBM, Vulkan and Mesa's drivers, which would cost tens of
# megabytes resident at every start (an ERE over a library's file name).
KEPT_OUT_LIBRARIES='libSDL|libGL|libEGL|libGLX|libGLES|libOpenGL|libgbm|libvulkan|_dri\.so|libLLVM'

# links_nothing_kept_out PROGRAM: neither the program's NEEDED entries nor
# what the dynamic loader would load for it name such a library.
links_nothing_kept_out() {
    readelf -d "$1" | grep NEEDED >"$XS_DIR/needed" || fail "readelf cannot read $1"
    if grep -Eq "$KEPT_OUT_LIBRARIES" "$XS_DIR/needed"; then
        fail "the program links $(grep -E "$KEPT_OUT_LIBRARIES" "$XS_DIR/needed" | tr -s ' ' | tr '\n' ' ')"
    fi
    ldd "$1" >"$XS_DIR/ldd" 2>&1 || fail "ldd cannot read $1: $(cat "$XS_DIR/ldd")"
    if grep -Eq "$KEPT_OUT_LIBRARIES" "$XS_DIR/ldd"; then
        fail "the program loads at its start: $(grep -E "$KEPT_OUT_LIBRARIES" "$XS_DIR/ldd" | tr -s ' \t' ' ' | tr '\n' ' ')"
    fi
}

# maps_nothing_kept_out PID WHERE: the running program has mapped no such library.
maps_nothing_kept_out() {
    [ -r "/proc/$1/maps" ] || fail "no memory map of the program $2"
    awk '{ print $6 }' "/proc/$1/maps" | sort -u >"$XS_DIR/mapped"
    if grep -Eq "$KEPT_OUT_LIBRARIES" "$XS_DIR/mapped"; then
        fail "the program $2 has mapped $(grep -E "$KEPT_OUT_LIBRARIES" "$XS_DIR/mapped" | tr '\n' ' ')"
    fi
}

# check_program_runs PROGRAM DESKTOP_FILE: without a display it says so and
# exits with 1; /regserver ends at once with 0; under X the main window
# "Form1" shows with the window class the desktop entry names, the letter d
# opens a calculator, and the letter c ends the program with 0; on a Wayland
# compositor (weston nested in the X server, DISPLAY still set) the main
# window shows there and SIGTERM ends the program with 0.  Neither run maps SDL or a GL, EGL or
# Vulkan library.  Run from / so that nothing is found by accident in the
# source or the build tree.
check_program_runs() {
    program="$1"
    desktop="$2"
    [ -x "$program" ] || fail "$program is not an executable"
    links_nothing_kept_out "$program"
    status=0
    (cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$program" >"$XS_DIR/nodisplay.log" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "without a display the exit status is $status, not 1"
    grep -q "^calcform: cannot open the display" "$XS_DIR/nodisplay.log" ||
        fail "without a display it said: $(cat "$XS_DIR/nodisplay.log")"
    status=0
    (cd / && env -u DISPLAY -u WAYLAND_DISPLAY "$program" /REGSERVER) || status=$?
    [ "$status" -eq 0 ] || fail "/REGSERVER gave exit status $status, not 0"

    [ -n "${DISPLAY:-}" ] || start_x_session
    (cd / && exec "$program") >"$XS_DIR/program.log" 2>&1 &
    pid=$!
    track_pid $pid
    main=$(window_of "Form1") || fail "the main window never appeared: $(cat "$XS_DIR/program.log")"
    class=$(xprop -id "$main" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "\([^"]*\)", "\([^"]*\)"$/\2/p')
    wanted=$(desktop_key "$desktop" StartupWMClass)
    [ -n "$class" ] && [ "$class" = "$wanted" ] ||
        fail "the window's class is '$class', the desktop entry's StartupWMClass '$wanted'"
    xdotool windowactivate --sync "$main" key d
    window_of "Calculator" >/dev/null || fail "the letter d opened no calculator: $(cat "$XS_DIR/program.log")"
    maps_nothing_kept_out $pid "on X11"
    xdotool windowactivate --sync "$main" key c
    wait_until 100 '! kill -0 $pid 2>/dev/null' || fail "the letter c did not end the program"
    status=0
    wait $pid || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with $status after c, not 0: $(cat "$XS_DIR/program.log")"
    if grep -q "is not installed" "$XS_DIR/program.log"; then
        fail "a face is missing: $(cat "$XS_DIR/program.log")"
    fi

    start_weston 640 480
    # DISPLAY stays, as XWayland sets it in a Wayland session: the compositor
    # is the one drawn on all the same.
    (cd / && exec env XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" WAYLAND_DISPLAY="$WAYLAND_SOCKET" \
        WAYLAND_DEBUG=client "$program") >"$XS_DIR/wayland.log" 2>&1 &
    pid=$!
    track_pid $pid
    # Its first picture committed, and a moment for what a late start loads.
    wait_until 100 'grep -Eq "wl_surface@[0-9]+\.attach\(wl_buffer@" "$XS_DIR/wayland.log"' ||
        fail "the main window never appeared on weston: $(grep -v '^\[' "$XS_DIR/wayland.log")"
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$XS_DIR/wayland.log" ||
        fail "no toplevel titled Form1 on weston: $(grep -v '^\[' "$XS_DIR/wayland.log")"
    sleep 0.5
    maps_nothing_kept_out $pid "on Wayland"
    kill -TERM $pid
    wait_until 50 '! is_running $pid' || fail "SIGTERM did not end the program on weston"
    status=0
    wait $pid || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with $status after SIGTERM on weston, not 0: $(grep -v '^\[' "$XS_DIR/wayland.log")"
}
