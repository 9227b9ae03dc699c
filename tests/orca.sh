# shellcheck shell=bash disable=SC2154 # work is scriptlib.sh's
# Shared by the test scripts that start the Orca screen reader. Sourced first,
# before scriptlib.sh: only one Orca may run per user, so such scripts take
# turns machine-wide (a script waits up to an hour for its turn), and each
# runs in a session bus of its own. Then start_orca starts Orca with its
# speech server on a silent sound card, and stop_orca ends it; what Orca
# said is in $orca_log as it says it.
if [ -z "${ORCA_TURN:-}" ]; then
    ORCA_TURN=1 flock -o -w 3600 -E 75 "/tmp/orca-tests-of-$(id -u).lock" "$0" "$@" && exit 0
    status=$?
    [ "$status" -ne 75 ] || echo "FAIL: other Orca tests of this user held their turn for an hour"
    exit "$status"
fi
if [ -z "${INSIDE_PRIVATE_BUS:-}" ]; then
    INSIDE_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi

# start_orca: starts Orca in the folder $work as a user's desktop starts it,
# speech server included, with nothing outside $work read or written.
start_orca() {
    export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    unset SPEECHD_ADDRESS SPEECHD_HOST SPEECHD_PORT SPEECHD_SOCKET
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$work/prefs"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    # A silent sound card: with no sound device at all the speech server
    # never finishes an utterance, and Orca waits on it.
    printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
    printf 'AudioOutputMethod "alsa"\n' >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
    # Braille off: without a braille display Orca 43 waits on its connection.
    printf '%s' '{"general": {"enableBraille": false, "enableKeyEcho": false},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "pronunciations": {}, "keybindings": {}}' \
        >"$work/prefs/user-settings.conf"

    start_accessibility_bus
    a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)$/\1/")
    orca_log="$work/orca.log"
    # Orca refuses to start while another Orca of the same user runs: one
    # on the user's desktop, or one of a test that does not take turns.
    for _ in 1 2 3 4 5; do
        wait_until 1200 no_other_orca || { fail "another Orca of this user ran for 20 minutes"; return 1; }
        # Orca's debug log goes to a terminal, which Python writes line by
        # line, so that what Orca says can be waited for.
        script -qfec "exec $(printf '%q ' orca -u "$work/prefs" --debug-file /dev/stdout)" "$orca_log" \
            </dev/null >/dev/null 2>&1 &
        orca_terminal=$!
        wait_until 120 orca_ready_or_ended
        ! orca_ended || ! grep -q "already running" "$orca_log" || continue
        orca_ready && return 0
        fail "Orca did not start: $(tail -n 5 "$orca_log")"
        return 1
    done
    fail "Orca did not start: others of this user kept starting first"
    return 1
}

no_other_orca() {
    ! pgrep -u "$(id -u)" -x orca >/dev/null
}

# Orca is ready when it has spoken and listens for windows being activated
# (an Orca that refuses to start listens for a moment too, but says nothing).
orca_ready() {
    ! orca_ended && grep -q " - SPEECH OUTPUT: " "$orca_log" && gdbus call --address "$a11y_bus" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/registry --method org.a11y.atspi.Registry.GetRegisteredEvents \
        2>/dev/null | grep -i "window:activate" >/dev/null
}

orca_ready_or_ended() {
    orca_ready || orca_ended
}

# stop_orca: asks Orca to end and waits until it has; what it said is in its
# log as it said it, so one that ignores the request loses nothing when it
# is killed. The speech server and the buses end with the script.
stop_orca() {
    pkill -TERM -P "$orca_terminal" -x orca
    # Orca handles the request when it next runs, on its next event: a key
    # press that does nothing.
    xdotool key shift
    wait_until 30 orca_ended || pkill -KILL -P "$orca_terminal" -x orca
    wait "$orca_terminal"
}

orca_ended() {
    ! running "$orca_terminal"
}

# spoken: what Orca has said so far, one utterance a line (a text of several
# lines is logged on as many).
spoken() {
    tr -d '\r' <"$orca_log" | awk '/ - SPEECH OUTPUT: / { speaking = 1; said = "" }
        speaking { said = said (said == "" ? "" : " ") $0 }
        speaking && index($0, "\x27{") { print said; speaking = 0 }'
}
