#!/usr/bin/env bash
# A program started without a readable "test.txt" in its working folder
# names the error on standard error and in a box, exits non-zero, and never
# shows its window. Runs under an X server of its own (tools/with-xvfb.sh).
set -uo pipefail
program=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"

# expect CASE FOLDER ERROR-NAME [RUNNER...]: starts the program in FOLDER,
# waits for the box titled ERROR-NAME, checks that no window of the test was
# mapped, presses OK, then checks the exit status and standard error.
expect() {
    local name=$1 folder=$2 error=$3
    shift 3
    (cd "$folder" && exec "$@" "$program_copy" 2>"$work/stderr") &
    local pid=$!
    local box
    box=$(timeout 20 xdotool search --sync --name "^$error\$" | head -n 1)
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
    local status=$?
    [ "$status" -ne 0 ] || fail "$name: exit status 0"
    grep -q "$error" "$work/stderr" || fail "$name: standard error does not name '$error': $(cat "$work/stderr")"
    echo "ok: $name (exit $status)"
}

# The program lies beside a "test.txt" of its own, which it must not take.
mkdir -p "$work/bin" "$work/empty" "$work/folder/test.txt" "$work/locked"
program_copy="$work/bin/$(basename "$program")"
cp "$program" "$program_copy"
printf 'Beside the program\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/bin/test.txt"
printf 'Locked\r\n.\r\nq\r\n.\r\n.1\r\n' > "$work/locked/test.txt"
chmod 000 "$work/locked/test.txt"

expect "no test.txt in the working folder" "$work/empty" "Файл не найден"
expect "test.txt is a folder" "$work/folder" "Файл не читается"
if [ "$(id -u)" -eq 0 ]; then
    expect "test.txt may not be read" "$work/locked" "Файл не читается" \
        setpriv --reuid=65534 --regid=65534 --clear-groups
else
    expect "test.txt may not be read" "$work/locked" "Файл не читается" env
fi

finish
