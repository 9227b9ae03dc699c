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
# shellcheck source=tests/orca.sh
. "$(dirname "$0")/orca.sh"
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
# shellcheck source=tests/a11ybus.sh
. "$(dirname "$0")/a11ybus.sh"
# shellcheck source=tests/x11windows.sh
. "$(dirname "$0")/x11windows.sh"

start_orca || exit 1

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

utterances() {
    spoken | wc -l
}

# heard_since COUNT PHRASE: Orca has said PHRASE after its first COUNT utterances.
heard_since() {
    spoken | tail -n "+$(($1 + 1))" | grep -F -- "$2" >/dev/null # grep -q would end the pipe early
}

# hear COUNT PHRASE: waits until Orca has said PHRASE after its first COUNT
# utterances, so that it is never late for the next step.
hear() {
    wait_until 60 heard_since "$1" "$2" || gone_silent "$2"
}

# gone_silent PHRASE: Orca has not said PHRASE within a minute. Waiting a
# minute more for each phrase after it would hold the test for hours where
# Orca or its speech server has stopped, so the test ends here.
gone_silent() {
    fail "Orca did not say '$1' within a minute; the test ends here"
    local server
    server=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null)
    [ -z "$server" ] || running "$server" || echo "Orca's speech server (process $server) has ended"
    echo "what Orca said last:"
    spoken | tail -n 5
    exit 1
}

heard_or_moved_on() {
    heard_since "$1" "$2" || moved_on "$pid" "$start" "$window" "$title"
}

# hear_here COUNT PHRASE: as hear, for what the program's window shows, in
# take; fails at once when the program moves on to another window instead.
hear_here() {
    local shown=$window
    wait_until 60 heard_or_moved_on "$1" "$2" || gone_silent "$2"
    window=$shown
    ! moved_on "$pid" "$start" "$window" "$title"
}

# Starts PROGRAM in FOLDER and answers by keyboard what its window shows,
# as a student who listens: each key once Orca has spoken what the last one
# did, until the program ends.
take() {
    local heard pid start window="" title
    heard=$(utterances)
    (cd "$2" && exec "$1") 2>/dev/null &
    pid=$!
    start=$(started "$pid")
    wait_until 60 last_window "$pid" || fail "$(basename "$1") in $(basename "$2") showed no window"
    for _ in $(seq 200); do
        wait_until 60 shown_or_ended "$pid" "$start" || break
        settled "$pid" "$start" || break
        running "$pid" "$start" || break
        last_window "$pid" || continue
        title=$(xdotool getwindowname "$window" 2>/dev/null) || continue
        xdotool windowfocus --sync "$window" 2>/dev/null
        hear_here "$heard" "$title" || continue
        case "$title" in
        Вопрос*) # the focused answer's place ends what is said of a question
            hear_here "$heard" "ответ 1 из" || continue
            xdotool key 1 # chooses the focused answer, which Orca does not repeat
            for _ in 1 2; do # to the exit button, then the main one
                heard=$(utterances)
                xdotool key shift+Tab
                hear "$heard" "push button"
            done
            heard=$(utterances)
            xdotool key space
            ;;
        *) # start, "Ok" on the results, OK on an error's box
            hear "$heard" "push button"
            heard=$(utterances)
            xdotool key space
            ;;
        esac
        wait_until 60 moved_on "$pid" "$start" "$window" "$title" || break
    done
    if running "$pid" "$start"; then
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
stop_orca
spoken >"$work/speech"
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
