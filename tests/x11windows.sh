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

# moved_on PID WINDOW TITLE: the program has ended, or shows another window
# or another title.
moved_on() {
    ! running "$1" || ! last_window "$1" || [ "$window" != "$2" ] ||
        [ "$(xdotool getwindowname "$window" 2>/dev/null)" != "$3" ]
}
