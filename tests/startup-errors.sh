#!/usr/bin/env bash
# A program started without a readable "test.txt" in its working folder
# names the error and its cause on standard error and in a box, exits
# non-zero, and never shows its window; one started where the test's file
# differs only in case, or in a folder whose name is not UTF-8, plays it; an
# error about a line of any length gives a box that fits the screen and a
# short report. Runs under an X server of its own (tools/with-xvfb.sh).
set -uo pipefail
program=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
# shellcheck source=tests/x11windows.sh
. "$(dirname "$0")/x11windows.sh"

# As another user, since root reads and enters anything whatever the modes.
if [ "$(id -u)" -eq 0 ]; then
    as_other_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
else
    as_other_user=(env)
fi

# check_report CASE STATUS ERROR-NAME CAUSE: the exit status and what
# standard error said.
check_report() {
    local name=$1 status=$2 error=$3 cause=$4
    [ "$status" -ne 0 ] || fail "$name: exit status 0"
    grep -q "$error" "$work/stderr" || fail "$name: standard error does not name '$error': $(head -c 2000 "$work/stderr")"
    grep -qF -- "$cause" "$work/stderr" || fail "$name: standard error does not say '$cause': $(head -c 2000 "$work/stderr")"
    echo "ok: $name (exit $status)"
}

# expect CASE FOLDER ERROR-NAME CAUSE [RUNNER...]: starts the program in
# FOLDER, waits for the box titled ERROR-NAME, checks that no window of the
# test was mapped, presses OK, then checks the exit status and standard
# error.
expect() {
    local name=$1 folder=$2 error=$3 cause=$4
    shift 4
    (cd "$folder" && exec "$@" "$program_copy" 2>"$work/stderr") &
    local pid=$!
    local box
    box=$(timeout 60 xdotool search --sync --name "^$error\$" | head -n 1)
    if [ -z "$box" ]; then
        fail "$name: no box titled '$error'"
        kill "$pid" 2>/dev/null
    else
        if xdotool search --onlyvisible --name 'Beside the program' >/dev/null 2>&1; then
            fail "$name: the test's window was shown"
        fi
        xdotool windowfocus --sync "$box" key Return
    fi
    wait "$pid"
    check_report "$name" $? "$error" "$cause"
}

# plays CASE FOLDER TITLE: starts the program in FOLDER, waits for its window
# titled TITLE and leaves it with the exit button.
plays() {
    local name=$1 folder=$2 title=$3
    (cd "$folder" && exec "$program_copy" 2>"$work/stderr") &
    local pid=$! start
    start=$(started "$pid")
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    if [ -z "$window" ]; then
        fail "$name: no window titled '$title': $(cat "$work/stderr")"
        kill "$pid" 2>/dev/null
    else
        settled "$pid" "$start" || fail "$name: the window never settled"
        xdotool windowfocus --sync "$window" key Tab space
    fi
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "$name: exit status $status"
    echo "ok: $name (exit $status)"
}

# expect_in_test CASE FOLDER TITLE ERROR-NAME CAUSE: starts the test in the
# window titled TITLE with the main button, waits for the box titled
# ERROR-NAME, checks that it fits the screen and that the report is short.
expect_in_test() {
    local name=$1 folder=$2 title=$3 error=$4 cause=$5
    (cd "$folder" && exec "$program_copy" 2>"$work/stderr") &
    local pid=$! start
    start=$(started "$pid")
    local window box
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    [ -n "$window" ] && settled "$pid" "$start" && xdotool windowfocus --sync "$window" key space
    box=$(timeout 60 xdotool search --sync --onlyvisible --name "^$error\$" | head -n 1)
    if [ -z "$box" ]; then
        fail "$name: no box titled '$error'"
        kill "$pid" 2>/dev/null
    else
        local WIDTH HEIGHT
        eval "$(xdotool getwindowgeometry --shell "$box" | grep -E '^(WIDTH|HEIGHT)=')"
        read -r screen_width screen_height < <(xdotool getdisplaygeometry)
        if [ "$WIDTH" -gt "$screen_width" ] || [ "$HEIGHT" -gt "$screen_height" ]; then
            fail "$name: the box is ${WIDTH}x$HEIGHT on a ${screen_width}x$screen_height screen"
        fi
        xdotool windowfocus --sync "$box" key Return
    fi
    wait "$pid"
    check_report "$name" $? "$error" "$cause"
    local size
    size=$(wc -c <"$work/stderr")
    [ "$size" -lt 2000 ] || fail "$name: $size bytes on standard error"
}

# The program lies beside a "test.txt" of its own, which it must not take.
mkdir -p "$work/bin" "$work/empty" "$work/folder/test.txt" "$work/locked" "$work/closed" \
    "$work/broken" "$work/loop" "$work/upper" "$work/two" "$work/long" "$work/controls"
program_copy="$work/bin/$(basename "$program")"
cp "$program" "$program_copy"
printf 'Beside the program\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/bin/test.txt"
printf 'Locked\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/locked/test.txt"
chmod 000 "$work/locked/test.txt"
printf 'Closed\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/closed/test.txt"
ln -s missing.txt "$work/broken/test.txt"
ln -s loop.txt "$work/loop/test.txt"
ln -s test.txt "$work/loop/loop.txt"
printf 'Upper case\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/upper/TEST.TXT"
printf 'One\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/two/TEST.TXT"
printf 'Two\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/two/Test.txt"
# "Пример" in Windows-1251: a folder name that is not UTF-8.
windows_folder="$work/"$'\xCF\xF0\xE8\xEC\xE5\xF0'
mkdir "$windows_folder"
{ printf 'Long line\r\n.\r\nq\r\n.\r\na\r\n,'; head -c 10485760 /dev/zero | tr '\0' x; } > "$work/long/test.txt"
printf 'Controls\r\n.\r\nq\r\n.\r\na\r\n,\0x\xE2\x80\xAEy\r\n' > "$work/controls/test.txt"

expect "no test.txt in the working folder" "$work/empty" "Файл не найден" "нет файла «test.txt»"
expect "test.txt is a folder" "$work/folder" "Файл не читается" "«test.txt» здесь — папка"
expect "test.txt may not be read" "$work/locked" "Файл не читается" "нет прав на чтение" \
    "${as_other_user[@]}"
chmod 000 "$work/closed"
if [ "$(id -u)" -eq 0 ]; then
    expect "the folder may not be entered" "$work/closed" "Файл не читается" "Папку, где должен лежать «test.txt», открыть нельзя" \
        "${as_other_user[@]}"
else
    # $0 is the program's path inside sh.
    # shellcheck disable=SC2016
    expect "the folder may not be entered" "$work/closed" "Файл не читается" "Папку, где должен лежать «test.txt», открыть нельзя" \
        sh -c 'chmod 000 . && exec "$0"'
fi
chmod 755 "$work/closed"
expect "test.txt is a broken link" "$work/broken" "Файл не найден" "никуда не ведёт"
expect "test.txt is a looping link" "$work/loop" "Файл не читается" "по кругу"
expect "two case variants" "$work/two" "Файл не найден" "«TEST.TXT», «Test.txt»"
expect "no test.txt in a Windows-1251 folder, shown byte for byte" "$windows_folder" \
    "Файл не найден" '\xCF\xF0\xE8\xEC\xE5\xF0/test.txt'
printf 'Windows folder\r\n.\r\nq\r\n.\r\n.1\r\n' > "$windows_folder/test.txt"

plays "TEST.TXT alone" "$work/upper" "Upper case"
plays "a folder named in Windows-1251" "$windows_folder" "Windows folder"

expect_in_test "a 10 MB ending line" "$work/long" "Long line" "Несоответствие типа" \
    "Строка 6 (в ней 10485761 символ, показаны первые 200): «,xxx"
expect_in_test "a NUL and a right-to-left override" "$work/controls" "Controls" \
    "Несоответствие типа" $'Строка 6: «\u2068,\u2400x\u202Ey\u2069»'

finish
