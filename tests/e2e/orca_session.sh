# Sourced by the screen-reader tests: a session of their own (runtime folder,
# home, session bus), an X session, and orca speaking through
# speech-dispatcher into $SPOKEN, one utterance a line; and the helpers that
# look at what was said.  The caller sets `here` and ORCA_SCRIPT (its own
# "$0"); the script runs again inside the session with the same arguments.
# Exits 77 (skipped) when the user already runs a screen reader, which
# would not let a second one start.
if [ -z "${ORCA_TEST_IN_SESSION:-}" ]; then
    if pgrep -u "$(id -u)" -x orca >/dev/null 2>&1; then
        echo "SKIP: a screen reader of this user runs already"
        exit 77
    fi
    runtime="$(mktemp -d)"
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR="$runtime" HOME="$runtime" XDG_CONFIG_HOME="$runtime/config" XDG_DATA_HOME="$runtime/data" \
        XDG_CACHE_HOME="$runtime/cache" ORCA_TEST_IN_SESSION=1 dbus-run-session -- sh "$ORCA_SCRIPT" "$@" || status=$?
    # The speech server outlives the session bus: it is ours, by its pid file.
    for pidfile in "$runtime"/speech-dispatcher/pid/*.pid; do
        [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    rm -rf "$runtime"
    exit "$status"
fi

. "$here/calcform.sh"
start_x_session

# The synthesizer: every utterance one line of $SPOKEN; no sound device.
SPOKEN="$XS_DIR/spoken.txt"
: >"$SPOKEN"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "file" "sd_generic" "$XDG_CONFIG_HOME/speech-dispatcher/file.conf"
DefaultModule file
AudioOutputMethod "alsa"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/file.conf" <<EOF
GenericExecuteSynth "echo \'\$DATA\' >>$SPOKEN"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "default"
EOF
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"

# mark_spoken: what is spoken from now on is what heard and say_after look
# at (a mark of its own: starting the program moves the other).
mark_spoken() { SPOKEN_MARK=$(wc -l <"$SPOKEN"); }
# With ORCA_WITHOUT_ECHO set, the keys the reader echoes (its echo ends in a
# blank) are left out.
spoken_since_mark() {
    if [ -n "${ORCA_WITHOUT_ECHO:-}" ]; then
        tail -n +$((SPOKEN_MARK + 1)) "$SPOKEN" | grep -v ' $' || true
    else
        tail -n +$((SPOKEN_MARK + 1)) "$SPOKEN"
    fi
}

# heard LINE: waits until LINE is a whole line of what was spoken since the
# mark; fails with what was.
heard() {
    XS_LINE="$1"
    if wait_until 100 'spoken_since_mark | grep -Fxq -- "$XS_LINE"'; then return 0; fi
    echo "--- spoken since the mark:" >&2
    spoken_since_mark >&2
    echo "--- the reader's log, its end:" >&2
    tail -n 40 "$XS_DIR/orca.log" >&2
    fail "the screen reader never said \"$XS_LINE\""
}

# only_heard [LINE...]: the LINEs heard since the mark, in that order, and
# nothing else (a value said twice, or a stale one after a focus move, would
# be wrong too).
only_heard() {
    for XS_EXPECT in "$@"; do heard "$XS_EXPECT"; done
    # What would follow at once is heard too.
    sleep 0.3
    XS_ALL=$(spoken_since_mark | tr '\n' '|')
    XS_WANT=""
    [ $# -eq 0 ] || XS_WANT=$(printf '%s|' "$@")
    [ "$XS_ALL" = "$XS_WANT" ] || fail "${XS_KEY:+after $XS_KEY }heard: $XS_ALL"
}

# say_after KEY [LINE...]: KEY typed, then only_heard LINE...
say_after() {
    mark_spoken
    XS_KEY="$1"
    xdotool key --clearmodifiers "$1"
    shift
    only_heard "$@"
}

