#!/usr/bin/env bash
# Takes each given sample test start to finish by keyboard, answering 1 to
# every question, with the Orca screen reader running, and checks what Orca
# says (its debug log's SPEECH OUTPUT lines): the title and the introduction
# at the start; each question's text and number, its first answer as a
# radio button and its position; the results with the score and the number of
# questions; then an error's box. Runs under an X server (tools/with-xvfb.sh),
# in a session bus of its own.
#
# Usage: orca-hears.sh PROGRAM FOLDER [PROGRAM FOLDER...]  (FOLDER holds a
# Windows-1251 test.txt)
set -uo pipefail
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
# shellcheck source=tests/a11ybus.sh
. "$(dirname "$0")/a11ybus.sh"

if [ -z "${INSIDE_PRIVATE_BUS:-}" ]; then
    INSIDE_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
mkdir -p "$HOME" "$work/prefs"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Braille off: without a braille display Orca 43 waits on its connection.
printf '%s' '{"general": {"enableBraille": false, "enableKeyEcho": false},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "pronunciations": {}, "keybindings": {}}' \
    >"$work/prefs/user-settings.conf"

start_accessibility_bus
# Orca refuses to start while another Orca of the same user runs.
for _ in $(seq 120); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 0.5
done
orca -u "$work/prefs" --debug-file "$work/orca.log" >/dev/null 2>&1 &
orca=$!
# Orca is ready when it listens for windows being activated. (Its log is
# written in blocks, too late to tell.)
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)$/\1/")
ready=""
for _ in $(seq 300); do
    if gdbus call --address "$a11y_bus" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/registry \
        --method org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null | grep -qi "window:activate"; then
        ready=yes
        break
    fi
    sleep 0.1
done
[ -n "$ready" ] || fail "Orca did not start"

# What a student who answers 1 everywhere must hear of the test in FOLDER,
# one phrase a line: the title as the window's name, the introduction's first
# line, each question's text, number and first answer's position, and the
# results.
expected_speech() {
    iconv -f cp1251 -t utf-8 "$1/test.txt" | tr -d '\r' | awk '
        NR == 1 { print $0 " frame"; next }
        part == "" { if (/^[.]/) part = "question"; else if (!intro++) print; next }
        part == "question" {
            if (/^[.]/) { print text; print "Вопрос   " (++n); part = "answer"; answers = 0; text = "" }
            else text = text $0 " "
            next
        }
        part == "answer" && /^[.,]/ {
            if (++answers == 1) total += substr($0, 2, 1)
            if (/^[.]/) { print "ответ 1 из " answers; part = "question" }
        }
        END { print "всего баллов:  " total "  из возможных    " n }'
}

# Starts PROGRAM in FOLDER and answers by keyboard what its window shows,
# slowly enough for Orca to speak, until it ends.
take() {
    (cd "$2" && exec "$1") 2>/dev/null &
    local pid=$! window title
    window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '.' | head -n 1)
    xdotool windowfocus --sync "$window"
    sleep 1.5
    for _ in $(seq 60); do
        kill -0 "$pid" 2>/dev/null || break
        window=$(xdotool search --onlyvisible --pid "$pid" --name '.' 2>/dev/null | tail -n 1)
        title=$(xdotool getwindowname "$window" 2>/dev/null) || continue
        xdotool windowfocus --sync "$window" 2>/dev/null
        case "$title" in
        Вопрос*) # answer 1, heard, then the main button
            xdotool key 1
            sleep 1
            xdotool key shift+Tab shift+Tab space
            ;;
        *) xdotool key space ;; # start, and "Ok" on the results
        esac
        sleep 2
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        fail "$(basename "$1") in $(basename "$2") did not end"
    fi
}

first_program=$1
while [ $# -ge 2 ]; do
    take "$1" "$2"
    expected_speech "$2" >>"$work/expected"
    shift 2
done
# A test that stops at its first answer's score: the error's box, its
# title, where the error is and the button that closes it (Qt's Russian
# translation keeps "OK").
mkdir "$work/broken"
printf 'Ошибка\r\n.\r\nВопрос\r\n.\r\nответ\r\n,x\r\n' >"$work/broken/test.txt"
take "$first_program" "$work/broken"
printf '%s\n' 'alert Несоответствие типа' 'Строка 6: «,x»' 'OK push button' >>"$work/expected"
sleep 1.5
kill "$orca" "$launcher" 2>/dev/null || true

# One utterance a line: a text of several lines is logged on as many.
awk '/ - SPEECH OUTPUT: / { speaking = 1; said = "" }
    speaking { said = said (said == "" ? "" : " ") $0 }
    speaking && index($0, "\x27{") { print said; speaking = 0 }' "$work/orca.log" >"$work/speech"
while IFS= read -r phrase; do
    grep -qF -- "$phrase" "$work/speech" || fail "Orca did not say '$phrase'"
done <"$work/expected"
for phrase in 'Начать тест push button' 'not selected radio button' ' selected radio button' 'Ok push button' \
    'Результаты тестирования: '; do
    grep -qF -- "$phrase" "$work/speech" || fail "Orca did not say '$phrase'"
done
if ! finish; then
    cat "$work/speech"
    exit 1
fi
echo "ok: Orca read $(grep -c "^Вопрос" "$work/expected") questions of the sample tests through"
