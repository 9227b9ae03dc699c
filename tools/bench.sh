#!/usr/bin/env bash
# Builds the benchmarks and prints every figure: start-up and peak memory of
# duruv against a bare Qt window, answering, a 30,000-question test,
# reading a 100 MB test against decoding alone, and reading single lines of
# 10 to 80 MB. Each goal is a ratio against a floor measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench >/dev/null
bin="$root/build/bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "machine: $(nproc) cores, $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo), $(uname -r)"
echo

# Start-up, measured from outside: start to the window being mapped.
runs=${STARTUP_RUNS:-20}
# shellcheck disable=SC2016 # the inner script expands its own arguments
QT_QPA_PLATFORM=xcb "$root/tools/with-xvfb.sh" bash -c '
    cd "$1/examples/amines"
    for _ in $(seq "$2"); do
        echo "program $("$3/bench/bench_mapwatch" "$3/programs/duruv")"
        echo "floor $("$3/bench/bench_mapwatch" "$3/bench/bench_floor")"
    done' _ "$root" "$runs" "$bin" >"$work/startup"
for who in program floor; do
    grep "^$who " "$work/startup" | cut -d' ' -f2 | median >"$work/$who.ms"
    grep "^$who " "$work/startup" | cut -d' ' -f3 | median >"$work/$who.kib"
done
printf 'start-up, median of %d   duruv %7.1f ms  floor %7.1f ms  ratio %s  (goal <= 1.10)\n' "$runs" \
    "$(cat "$work/program.ms")" "$(cat "$work/floor.ms")" "$(ratio "$(cat "$work/program.ms")" "$(cat "$work/floor.ms")")"
printf 'peak memory at start-up  duruv %7d KiB floor %7d KiB ratio %s  (goal <= 1.10)\n' \
    "$(cat "$work/program.kib")" "$(cat "$work/floor.kib")" "$(ratio "$(cat "$work/program.kib")" "$(cat "$work/floor.kib")")"
echo

"$bin/bench/bench_inprocess" answering
echo
"$bin/bench/bench_inprocess" large
echo

# Reading: the reader against decoding alone and against counting lines.
file="$work/large.txt"
"$bin/bench/bench_inprocess" generate "$file" "${READ_MEGABYTES:-100}"
seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null; end=$(date +%s.%N); awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'; }
for _ in 1 2 3 4 5; do
    "$bin/bench/bench_inprocess" read "$file" >>"$work/reader"
    seconds iconv -f cp1251 -t utf-16le "$file" >>"$work/iconv"
    seconds wc -l "$file" >>"$work/wc"
done
reader=$(cut -d' ' -f1 "$work/reader" | median)
reader_kib=$(cut -d' ' -f2 "$work/reader" | median)
iconv_s=$(median <"$work/iconv")
wc_s=$(median <"$work/wc")
printf 'reading %d MB, median of 5  reader %.3f s  iconv %.3f s  ratio %s  (goal <= 1.50)\n' \
    "$(( $(stat -c %s "$file") / 1048576 ))" "$reader" "$iconv_s" "$(ratio "$reader" "$iconv_s")"
printf '                            wc -l %.3f s  reader / wc ratio %s\n' "$wc_s" "$(ratio "$reader" "$wc_s")"
printf '  reader peak memory %d KiB over a file of %d KiB\n' "$reader_kib" "$(( $(stat -c %s "$file") / 1024 ))"
echo

# Long lines: time per MB and memory as the line grows.
"$bin/bench/bench_longline"
