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

# check_program_runs PROGRAM DESKTOP_FILE: without a display it says so and
# exits with 1; /regserver ends at once with 0; under X the main window
# "Form1" shows with the window class the desktop entry names, the letter d
# opens a calculator, and the letter c ends the program with 0.  Run from /
# so that nothing is found by accident in the source or the build tree.
check_program_runs() {
    program="$1"
    desktop="$2"
    [ -x "$program" ] || fail "$program is not an executable"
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
    xdotool windowactivate --sync "$main" key c
    wait_until 100 '! kill -0 $pid 2>/dev/null' || fail "the letter c did not end the program"
    status=0
    wait $pid || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with $status after c, not 0: $(cat "$XS_DIR/program.log")"
    if grep -q "is not installed" "$XS_DIR/program.log"; then
        fail "a face is missing: $(cat "$XS_DIR/program.log")"
    fi
}
