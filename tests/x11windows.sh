# shellcheck shell=bash
# Shared by the test scripts that answer a program's windows by keyboard:
# which window to answer, whether the program has moved on from it, and
# whether what an action did has all been done and shown.

# last_window PID: sets window to the program's visible window to answer: an
# error's box (a window transient for another) when there is one, else its
# main window; fails while there is none.
last_window() {
    local candidate
    window=""
    for candidate in $(xdotool search --onlyvisible --pid "$1" --name '.' 2>/dev/null); do
        window=$candidate
        xprop -id "$candidate" WM_TRANSIENT_FOR 2>/dev/null | grep 'window id' >/dev/null && break
    done
    [ -n "$window" ]
}

# shown_or_ended PID STARTED: sets window as last_window does, or the program
# (named as running names it) has ended.
shown_or_ended() {
    last_window "$1" || ! running "$1" "$2"
}

# moved_on PID STARTED WINDOW TITLE: the program has ended, or shows another
# window or another title.
moved_on() {
    ! running "$1" "$2" || ! last_window "$1" || [ "$window" != "$3" ] ||
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$4" ]
}

# window_state WINDOW: the window's title and a digest of its picture.
window_state() {
    xdotool getwindowname "$1" 2>/dev/null || return 1
    xwd -silent -id "$1" 2>/dev/null | md5sum
}

# program_state PID STARTED: "ended", or the processor time the program has
# used and each of its visible windows with its state.
program_state() {
    local stat candidate
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null
    running "$1" "$2" || { echo ended; return 0; }
    read -ra stat <<<"${stat##*) }"
    echo "time ${stat[11]} ${stat[12]}"
    for candidate in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        echo "window $candidate"
        window_state "$candidate" || echo gone
    done
}

# until_still COMMAND...: runs COMMAND, which prints a state, every tenth of a
# second until it has printed the same state for half a second running;
# fails when COMMAND fails, or after a minute. A step of a program may show
# in parts (a new question's caption, then a box that the same click raises
# some 70 ms later): only a program that has used no processor time for a
# while, and whose windows have stayed as they are, has shown all of it.
until_still() {
    local state last="" since=0 now deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        state=$("$@") || return 1
        now=${EPOCHREALTIME//[.,]/}
        if [ "$state" != "$last" ]; then
            last=$state
            since=$now
        elif [ $((now - since)) -ge 500000 ]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# settled PID STARTED: waits until the program has ended or shows what its
# last step made, whole and still, as until_still tells.
settled() {
    until_still program_state "$1" "$2"
}
