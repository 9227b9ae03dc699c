#!/usr/bin/env bash
# Builds the fuzz targets and runs them side by side for a chosen time
# (seconds, 180 unless named): the test reader's, seeded with fuzz/corpus and
# the sample tests, and the whole form's, on a window never shown and on the
# shown window through its event loop, both seeded with fuzz/corpus-form and
# the sample tests. Prints their progress every 20 seconds and a summary at the
# end. Fails on a finding: a crash, a sanitizer report, a leak, a broken
# check, an input that runs longer than 30 seconds or runs out of memory. A
# slow input is not one. Each finding's input is kept under
# build/fuzz-findings/ and printed in hex with the command that replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-180}
"$root/tools/setup.sh" run test
cd "$root"
build_log=$(mktemp)
if ! { cmake --preset fuzz && cmake --build --preset fuzz; } >"$build_log" 2>&1; then
    cat "$build_log"
    echo "building the fuzz targets failed"
    exit 1
fi
rm -f "$build_log"

work=$(mktemp -d)
# The targets write their test file in the temporary folder: one in memory
# where there is one, to keep the disk out of the loop, and removed with the
# run, since a target's process ends without removing what it made.
scratch=$(mktemp -d -p "$([ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")")
trap 'rm -rf "$work" "$scratch"' EXIT
findings="$root/build/fuzz-findings/$(date +%Y%m%d-%H%M%S)"

# On one core the reader and the form each run one to two thousand inputs a
# second, the shown window one to two hundred: the form, whose logic the
# shown window's target runs too, gets the smallest share of the machine.
cores=$(nproc)
reader_jobs=$(( cores > 4 ? cores * 2 / 5 : 1 ))
form_jobs=$(( cores > 4 ? cores / 5 : 1 ))
window_jobs=$(( cores > 4 ? cores * 2 / 5 : 1 ))
targets=(fuzz_testreader fuzz_form fuzz_window)

# run TARGET JOBS MAX-LEN: runs one target in its own folder; the form's
# target changes its working folder, so every path it is given is absolute.
# Inputs that run faster are mutated more often (up to 30 times): a few long
# tests in the corpus would otherwise take most of the time.
run() {
    local target=$1 jobs=$2 max_len=$3
    local dir="$work/$target"
    TMPDIR="$scratch" ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" \
        "build/fuzz/fuzz/$target" "$dir/corpus" \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len="$max_len" \
        -entropic_scale_per_exec_time=1 \
        -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -artifact_prefix="$findings/$target/" -print_final_stats=1 \
        2>"$dir/log" || echo $? >"$dir/status"
}

# executions TARGET: the count of the target's last status line, or 0.
executions() {
    local count
    count=$(grep -E '^#[0-9]+: cov' "$work/$1/log" | tail -n 1 | sed 's/^#\([0-9]*\):.*/\1/' || true)
    echo "${count:-0}"
}

for target in "${targets[@]}"; do
    mkdir -p "$work/$target/corpus" "$findings/$target"
    : >"$work/$target/log"
done
cp fuzz/corpus/* "$work/fuzz_testreader/corpus/"
cp fuzz/corpus-form/* "$work/fuzz_form/corpus/"
cp fuzz/corpus-form/* "$work/fuzz_window/corpus/"
for example in examples/*/test.txt; do
    name=example-$(basename "$(dirname "$example")")
    cp "$example" "$work/fuzz_testreader/corpus/$name"
    # Raw form: no choice bytes, so the first shown answer of each question.
    { printf '\001\000'; cat "$example"; } >"$work/fuzz_form/corpus/$name"
    cp "$work/fuzz_form/corpus/$name" "$work/fuzz_window/corpus/$name"
done

echo "fuzzing for $seconds seconds: the reader on $reader_jobs jobs, the form on $form_jobs, the shown window on $window_jobs"
run fuzz_testreader "$reader_jobs" 65536 &
run fuzz_form "$form_jobs" 65536 &
run fuzz_window "$window_jobs" 65536 &
started=$SECONDS
next_report=$((started + 20))
while [ -n "$(jobs -rp)" ]; do # the shell knows its own jobs, whatever numbers the system reuses
    sleep 1
    if [ "$SECONDS" -ge "$next_report" ]; then
        echo "fuzzing: $((SECONDS - started)) of $seconds s; executions: reader $(executions fuzz_testreader), form $(executions fuzz_form), shown window $(executions fuzz_window)"
        next_report=$((SECONDS + 20))
    fi
done
wait

# replay TARGET INPUT: the command that runs the target on one input again.
replay() {
    printf 'ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=%q %q %q\n' \
        "$root/tools/lsan.supp" "$root/build/fuzz/fuzz/$1" "$2"
}

# kept TARGET KIND...: the inputs libFuzzer kept for TARGET of these kinds.
kept() {
    local target=$1 kind input
    shift
    for kind in "$@"; do
        for input in "$findings/$target/$kind"-*; do
            [ -e "$input" ] && echo "$input"
        done
    done
    return 0
}

found=0
total=0
for target in "${targets[@]}"; do
    dir="$work/$target"
    count=$(executions "$target")
    echo "$target: executions: $count, corpus of $(find "$dir/corpus" -type f | wc -l) inputs"
    total=$(( total + count ))
    mapfile -t inputs < <(kept "$target" crash leak timeout oom)
    slow=$(kept "$target" slow-unit | wc -l)
    [ "$slow" -eq 0 ] || echo "$target: $slow slow inputs, which are not faults, kept in $findings/$target"
    if [ -e "$dir/status" ] || [ ${#inputs[@]} -gt 0 ]; then
        tail -n 60 "$dir/log"
        for input in "${inputs[@]}"; do
            echo "finding: $input ($(stat -c %s "$input") bytes):"
            od -An -tx1 -v "$input" | head -n 64
            echo "replay: $(replay "$target" "$input")"
        done
        found=1
    fi
done
rmdir "$findings"/* "$findings" 2>/dev/null || true
echo "fuzzing summary: $((SECONDS - started)) s, $total executions in total"
if [ "$found" -ne 0 ]; then
    echo "fuzzing found a fault"
    exit 1
fi
echo "fuzzing found nothing in $seconds seconds"
