# shellcheck shell=bash
# Shared by the test scripts that answer a program's windows by keyboard:
# which window to answer, and whether the program has moved on from it.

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
