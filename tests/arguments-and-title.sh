#!/usr/bin/env bash
# The programs have no command line: Qt's own options (-reverse, -stylesheet,
# -style, -platform) leave the window exactly as it is without them, pixel
# for pixel. An empty title line gives the window an empty caption, not the
# program's name, and a NUL in the title shows as its sign "␀" rather than
# ending the caption. Runs under an X server of its own (tools/with-xvfb.sh).
set -uo pipefail
program=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
# shellcheck source=tests/x11windows.sh
. "$(dirname "$0")/x11windows.sh"

mkdir -p "$work/test" "$work/untitled" "$work/nul"
printf 'Arguments\r\nAn introduction.\r\n.\r\nq\r\n.\r\na\r\n.1\r\n' >"$work/test/test.txt"
printf '\r\nNo title.\r\n.\r\nq\r\n.\r\na\r\n.1\r\n' >"$work/untitled/test.txt"
printf 'T\0itle\r\nA NUL.\r\n.\r\nq\r\n.\r\na\r\n.1\r\n' >"$work/nul/test.txt"
printf '* { background: black; color: white; font-size: 40px; }\n' >"$work/style.qss"

# window_of PID: the program's visible window, once it is mapped.
window_of() {
    timeout 60 xdotool search --sync --onlyvisible --pid "$1" | head -n 1
}

titled() {
    [ "$(xdotool getwindowname "$1")" = "$2" ]
}

# capture NAME ARGUMENT...: starts the program in the test's folder with the
# arguments, starts the test, dumps the window on its question (where a
# mirrored layout shows in the answers' radio marks) to NAME.xwd and ends
# the program.
capture() {
    local name=$1
    shift
    rm -f "$work/$name.xwd"
    (cd "$work/test" && exec "$program" "$@" 2>"$work/$name.stderr") &
    local pid=$! start window
    start=$(started "$pid")
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        fail "$name: no window appeared: $(cat "$work/$name.stderr")"
    else
        settled "$pid" "$start" || fail "$name: the introduction never settled"
        xdotool windowfocus --sync "$window" key space
        wait_until 60 titled "$window" 'Вопрос   1' || fail "$name: the question did not show"
        settled "$pid" "$start" || fail "$name: the question was never shown whole"
        xwd -silent -id "$window" >"$work/$name.xwd"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

capture plain
for arguments in "-reverse" "-stylesheet $work/style.qss" "-style windows" "-platform offscreen" \
    "-reverse -stylesheet=$work/style.qss --"; do
    name=$(tr -c '[:lower:]' '_' <<<"$arguments")
    # shellcheck disable=SC2086 # each case is a list of words
    capture "$name" $arguments
    if ! cmp -s "$work/plain.xwd" "$work/$name.xwd"; then
        # A busy machine may let a dump catch a paint in passing, once; an
        # option's effect shows every time.
        capture plain
        # shellcheck disable=SC2086
        capture "$name" $arguments
    fi
    if [ -s "$work/$name.xwd" ] && cmp -s "$work/plain.xwd" "$work/$name.xwd"; then
        echo "ok: $arguments has no effect"
    elif [ -s "$work/$name.xwd" ]; then
        fail "$arguments changes the window"
    fi
done

# names_of CASE FOLDER PROPERTY...: starts the program in FOLDER, prints
# what xprop says of those properties of its window (in UTF-8) and ends it.
names_of() {
    local name=$1 folder=$2
    shift 2
    (cd "$folder" && exec "$program" 2>"$work/names.stderr") &
    local pid=$! start window
    start=$(started "$pid")
    window=$(window_of "$pid")
    if [ -z "$window" ]; then
        fail "$name: no window appeared: $(cat "$work/names.stderr")"
    else
        settled "$pid" "$start" || fail "$name: the window never settled"
        LC_ALL=C.UTF-8 xprop -id "$window" "$@"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# xprop quotes a name that is not empty.
names=$(names_of "empty title" "$work/untitled" _NET_WM_NAME WM_NAME)
if ! grep -q '^_NET_WM_NAME(UTF8_STRING) = $' <<<"$names" || grep -q '"' <<<"$names"; then
    fail "empty title: the window is named: $names"
else
    echo "ok: an empty title gives an empty caption"
fi
names=$(names_of "NUL in the title" "$work/nul" _NET_WM_NAME)
if [ "$names" != $'_NET_WM_NAME(UTF8_STRING) = "T\xE2\x90\x80itle"' ]; then
    fail "NUL in the title: the window is named: $names"
else
    echo "ok: a NUL in the title shows as its sign"
fi
finish
