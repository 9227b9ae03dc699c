#!/usr/bin/env bash
# Builds the benchmarks and prints every figure with its goal and whether it
# holds: start-up time, peak memory and instructions of duruv against a bare
# Qt window and a same-look one, opening a long introduction, the stall of a
# click that brings a long question, repainting and
# scrolling long texts, answering, a 30,000-question test, reading a 100 MB
# test against decoding alone, reading single lines of 10 to 80 MB, and
# testcheck's output and memory on files of 1 GB. Each
# goal is a ratio against a floor measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin="$root/build/bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs disable the session bus for themselves where there is none, as
# in this empty runtime folder; the floors run with it disabled alike, so that
# no floor starts or talks to a bus the programs do not.
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -r)"
echo

# Start-up, measured from outside: start to the window's first content on
# the screen, beside a bare Qt window of the same controls and the same
# window in the design's look done the plainest Qt way, both showing the
# texts of the program's first screen.
amines=$(iconv -f cp1251 -t utf-8 examples/amines/test.txt | tr -d '\r')
introduction=$(sed -n '2,/^[.]$/p' <<<"$amines" | sed '$d')
first_screen=("$(head -n 1 <<<"$amines")" "$introduction" "Начать тест" "Х" "Об авторах")
# Rounds of one run of each, in the six orders in turn, so that none always
# follows another; the first round warms the disk cache and the font cache and
# is left out. Each ratio is the median of the rounds' own ratios, the program
# against the floor run beside it: a busy moment of the machine slows one
# round, not one side.
runs=${STARTUP_RUNS:-60}
# shellcheck disable=SC2016 # the inner script expands its own arguments
QT_QPA_PLATFORM=xcb "$root/tools/with-xvfb.sh" bash -c '
    cd "$1/examples/amines"
    orders=("program bare look" "bare look program" "look program bare"
        "program look bare" "look bare program" "bare program look")
    for round in $(seq 0 "$2"); do
        for who in ${orders[round % 6]}; do
            case $who in
            program) echo "$round program $("$3/bench/bench_mapwatch" "$3/programs/duruv")" ;;
            bare) echo "$round bare $("$3/bench/bench_mapwatch" "$3/bench/bench_floor" "${@:4}")" ;;
            look) echo "$round look $("$3/bench/bench_mapwatch" "$3/bench/bench_samelook" "${@:4}")" ;;
            esac
        done
    done' _ "$root" "$runs" "$bin" "${first_screen[@]}" | awk '$1 > 0' >"$work/startup"
startup_median() { # who column
    awk -v who="$1" -v c="$2" '$2 == who { print $c }' "$work/startup" | median
}
round_ratio() { # floor column: the median of the rounds' program / floor
    awk -v floor="$1" -v c="$2" '
        { v[$1, $2] = $c; rounds[$1] }
        END { for (r in rounds) printf "%.6f\n", v[r, "program"] / v[r, floor] }' "$work/startup" | median
}
figure() { # what value unit floor-name floor goal [ratio]
    local r
    r=$(awk -v r="${7:-}" -v a="$2" -v b="$5" 'BEGIN { printf "%.2f", r != "" ? r : a / b }')
    printf '%-34s %10s %-4s %-10s %10s  ratio %s  (goal <= %s) %s\n' "$1" "$2" "$3" "$4" "$5" "$r" "$6" \
        "$(awk -v r="$r" -v g="$6" 'BEGIN { print (r <= g ? "holds" : "missed") }')"
}
program_ms=$(startup_median program 3) program_kib=$(startup_median program 4)
figure "start-up, median of $runs" "$program_ms" ms "same look" "$(startup_median look 3)" 1.05 \
    "$(round_ratio look 3)"
figure "start-up, median of $runs" "$program_ms" ms "bare" "$(startup_median bare 3)" 1.25 "$(round_ratio bare 3)"
figure "peak memory at start-up" "$program_kib" KiB "same look" "$(startup_median look 4)" 1.05 \
    "$(round_ratio look 4)"
figure "peak memory at start-up" "$program_kib" KiB "bare" "$(startup_median bare 4)" 1.25 "$(round_ratio bare 4)"

# Instructions from start to the first paint, offscreen: they repeat exactly.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}
program_ir=$(cd examples/amines && instructions "$bin/bench/bench_duruv_firstpaint")
look_ir=$(instructions "$bin/bench/bench_samelook_firstpaint" "${first_screen[@]}")
bare_ir=$(instructions "$bin/bench/bench_floor_firstpaint" "${first_screen[@]}")
figure "start-up instructions" "$program_ir" Ir "same look" "$look_ir" 1.10
figure "start-up instructions" "$program_ir" Ir "bare" "$bare_ir" 1.25
echo

# Opening a long introduction: start to the window mapped, against the same
# program on a 3-line introduction plus reading the file alone.
for lines in 3 100000; do
    mkdir "$work/intro$lines"
    "$bin/bench/bench_inprocess" introduction "$work/intro$lines/test.txt" "$lines"
done
opening_runs=${OPENING_RUNS:-5}
# shellcheck disable=SC2016 # the inner script expands its own arguments
QT_QPA_PLATFORM=xcb "$root/tools/with-xvfb.sh" bash -c '
    for _ in $(seq "$2"); do
        for lines in 3 100000; do
            (cd "$1/intro$lines" && echo "$lines $("$3/bench/bench_mapwatch" "$3/programs/duruv")")
        done
    done' _ "$work" "$opening_runs" "$bin" >"$work/opening"
for _ in $(seq "$opening_runs"); do
    "$bin/bench/bench_inprocess" read "$work/intro100000/test.txt" | awk '{ print $1 * 1000 }' >>"$work/intro-read"
done
long_ms=$(grep '^100000 ' "$work/opening" | cut -d' ' -f2 | median)
short_ms=$(grep '^3 ' "$work/opening" | cut -d' ' -f2 | median)
read_ms=$(median <"$work/intro-read")
figure "opening 100,000 lines, median" "$long_ms" ms "1.5 x 3-line + read" \
    "$(awk -v s="$short_ms" -v r="$read_ms" 'BEGIN { printf "%.3f", 1.5 * s + r }')" 1.00
printf '  (3-line introduction %s ms, reading the file alone %s ms)\n' "$short_ms" "$read_ms"
echo

# A long question's stall, measured from outside: the click that confirms
# question 1 and brings a question of 100,000 lines, of one 10 MB line or of
# one line of STALL_MEGABYTES (100 by default), or a short question whose
# first answer is one such line, the longest answer to a _NET_WM_PING sent
# every 5 ms, against the same click bringing a 2-line question; peak memory
# beyond that one's against the long text as UTF-16.
head=$'Stall\r\nIntroduction\r\n.\r\nShort question\r\n.\r\na\r\n,1\r\nb\r\n.0\r\n'
tail=$'.\r\na\r\n,1\r\nb\r\n.0\r\n'
mkdir "$work/stall-short" "$work/stall-lines" "$work/stall-line" "$work/stall-largest" \
    "$work/stall-answer" "$work/stall-largest-answer"
printf '%sQuestion 2\r\n%s' "$head" "$tail" >"$work/stall-short/test.txt"
{ printf %s "$head"; seq -f 'line %06g of a long question' 100000 | sed 's/$/\r/'; printf %s "$tail"; } \
    >"$work/stall-lines/test.txt"
{ printf %s "$head"; head -c 10485760 /dev/zero | tr '\0' x; printf '\r\n%s' "$tail"; } >"$work/stall-line/test.txt"
largest_bytes=$((${STALL_MEGABYTES:-100} << 20))
{ printf %s "$head"; head -c "$largest_bytes" /dev/zero | tr '\0' x; printf '\r\n%s' "$tail"; } \
    >"$work/stall-largest/test.txt"
answer_tail=$'\r\n,1\r\nb\r\n.0\r\n'
{ printf '%sQuestion 2\r\n.\r\n' "$head"; head -c 10485760 /dev/zero | tr '\0' x; printf %s "$answer_tail"; } \
    >"$work/stall-answer/test.txt"
{ printf '%sQuestion 2\r\n.\r\n' "$head"; head -c "$largest_bytes" /dev/zero | tr '\0' x; printf %s "$answer_tail"; } \
    >"$work/stall-largest-answer/test.txt"
stall_runs=${STALL_RUNS:-3}
# shellcheck disable=SC2016 # the inner script expands its own arguments
QT_QPA_PLATFORM=xcb "$root/tools/with-xvfb.sh" bash -c '
    for _ in $(seq "$2"); do
        for kind in short lines line largest answer largest-answer; do
            (cd "$1/stall-$kind" && echo "$kind $("$3/bench/bench_stallwatch" "$3/programs/duruv")")
        done
    done' _ "$work" "$stall_runs" "$bin" >"$work/stall"
stall_of() { grep "^$1 " "$work/stall" | cut -d' ' -f"$2" | median; }
short_stall=$(stall_of short 2) short_kib=$(stall_of short 4)
for kind in lines line largest answer largest-answer; do
    laid_out_goal=
    case $kind in
    lines) what="100,000 lines" characters=$((100000 * 30)) laid_out_goal=300 ;;
    line) what="a 10 MB line" characters=10485760 laid_out_goal=1000 ;;
    largest) what="a ${STALL_MEGABYTES:-100} MB line" characters=$largest_bytes ;;
    answer) what="a 10 MB answer" characters=10485760 ;;
    largest-answer) what="a ${STALL_MEGABYTES:-100} MB answer" characters=$largest_bytes ;;
    esac
    stall=$(stall_of "$kind" 2)
    printf '%-34s %10s ms   (goal <= 100 ms) %s   2-line question %s ms\n' "stall bringing $what, median" \
        "$stall" "$(awk -v s="$stall" 'BEGIN { print (s <= 100 ? "holds" : "missed") }')" "$short_stall"
    laid_out=$(stall_of "$kind" 3)
    # A line far taller than the label can be has no laid-out goal; an
    # answer's goals are its stall and its memory.
    if [ -n "$laid_out_goal" ]; then
        printf '  laid out %s ms after the click   (goal <= %s ms) %s\n' "$laid_out" "$laid_out_goal" \
            "$(awk -v l="$laid_out" -v g="$laid_out_goal" 'BEGIN { print (l <= g ? "holds" : "missed") }')"
    fi
    figure "  peak memory beyond 2-line / UTF-16" "$(( $(stall_of "$kind" 4) - short_kib ))" KiB "text" \
        "$(( characters * 2 / 1024 ))" 3.00
done
echo

"$bin/bench/bench_inprocess" showing
"$bin/bench/bench_inprocess" dragging
echo

"$bin/bench/bench_inprocess" answering
echo
"$bin/bench/bench_inprocess" large
"$bin/bench/bench_inprocess" blanktail "${BLANK_MEGABYTES:-1024}"
"$bin/bench/bench_inprocess" longintro "${INTRO_MEGABYTES:-1024}"
echo

# Reading: the reader against decoding alone, in each encoding it reads,
# and against counting lines; testcheck, which reads the file as the
# programs do and looks for what they would lose, against decoding alone.
file="$work/large.txt"
"$bin/bench/bench_inprocess" generate "$file" "${READ_MEGABYTES:-100}"
iconv -f cp1251 -t utf-8 "$file" >"$work/large-utf8.txt"
{ printf '\xff\xfe'; iconv -f cp1251 -t utf-16le "$file"; } >"$work/large-utf16.txt"
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
for _ in 1 2 3 4 5; do
    for encoding in cp1251 utf8 utf16; do
        case $encoding in
        cp1251) what=$file from=cp1251 ;;
        utf8) what="$work/large-utf8.txt" from=utf-8 ;;
        utf16) what="$work/large-utf16.txt" from=utf-16 ;;
        esac
        "$bin/bench/bench_inprocess" read "$what" >>"$work/reader-$encoding"
        seconds iconv -f "$from" -t utf-16le "$what" >>"$work/iconv-$encoding"
    done
    seconds wc -l "$file" >>"$work/wc"
    seconds "$bin/testcheck/testcheck" --brief "$file" >>"$work/testcheck" || true
done
megabytes=$(( $(stat -c %s "$file") / 1048576 ))
for encoding in cp1251 utf8 utf16; do
    case $encoding in
    cp1251) what="Windows-1251" ;;
    utf8) what="UTF-8" ;;
    utf16) what="UTF-16" ;;
    esac
    figure "reading $megabytes MB $what, median of 5" "$(cut -d' ' -f1 "$work/reader-$encoding" | median)" s \
        "iconv" "$(median <"$work/iconv-$encoding")" 1.20
done
reader=$(cut -d' ' -f1 "$work/reader-cp1251" | median)
reader_kib=$(cut -d' ' -f2 "$work/reader-cp1251" | median)
wc_s=$(median <"$work/wc")
figure "testcheck --brief, $megabytes MB, median" "$(median <"$work/testcheck")" s "iconv" \
    "$(median <"$work/iconv-cp1251")" 2.00
printf '                            wc -l %.3f s  reader / wc ratio %s\n' "$wc_s" "$(ratio "$reader" "$wc_s")"
printf '  reader peak memory %d KiB over a file of %d KiB\n' "$reader_kib" "$(( $(stat -c %s "$file") / 1024 ))"
echo

# Long lines: time per MB and memory as the line grows.
"$bin/bench/bench_longline"
echo

# testcheck's output and memory on 1 GB files.
"$bin/bench/bench_checkerbound"
