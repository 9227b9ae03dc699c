#!/usr/bin/env bash
# Taking a whole test with the keyboard alone, and failing on a broken test,
# creates or changes no file: neither in the home folder nor beside the test.
# Runs under an X server of its own (tools/with-xvfb.sh).
set -uo pipefail
program=$1
example=$2
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"

# The toolkit may keep a runtime folder and a font cache; they live apart.
mkdir -p "$work/home" "$work/toolkit" "$work/good" "$work/broken"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/toolkit/runtime" XDG_CACHE_HOME="$work/toolkit/cache" \
    XDG_CONFIG_HOME="$work/toolkit/config" XDG_DATA_HOME="$work/toolkit/data"
mkdir -p "$work/toolkit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$example" "$work/good/test.txt"
printf 'Broken\r\n.\r\nq1\r\n.\r\na\r\n.1\r\nq2\r\n.\r\nb\r\n,x\r\n' > "$work/broken/test.txt"

snapshot() {
    find "$work/home" "$work/good" "$work/broken" -printf '%p %s %T@ %m\n' | sort
}

# Starts the program in FOLDER and answers by keyboard what its active
# window shows, until it ends; prints how it ended and what it showed last.
take() {
    local folder=$1
    (cd "$folder" && exec "$program") 2>/dev/null &
    local pid=$! window title="" last=""
    timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '.' >/dev/null
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null | tail -n 1)
        title=$(xdotool getwindowname "$window" 2>/dev/null) || continue
        [ -n "$title" ] && last=$title
        xdotool windowfocus --sync "$window" 2>/dev/null
        case "$title" in
        Вопрос*) xdotool key 1 shift+Tab shift+Tab space ;; # answer 1, then the main button
        *) xdotool key space ;; # start, "Ok" on the results, OK on an error's box
        esac
        sleep 0.2
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "the program in $(basename "$folder") did not end"
    fi
    wait "$pid"
    echo "exit $? after $last"
}

before=$(snapshot)
result=$(take "$work/good")
[ "$result" = "exit 0 after Результат" ] || fail "the good test did not end on its results: $result"
result=$(take "$work/broken")
[ "$result" = "exit 1 after Несоответствие типа" ] || fail "the broken test did not end on its error: $result"
after=$(snapshot)
if [ "$before" != "$after" ]; then
    fail "files changed:"
    diff <(echo "$before") <(echo "$after")
fi
finish && echo "ok: nothing written"
