#!/usr/bin/env bash
# Builds the fuzz targets and runs them side by side for a chosen time
# (seconds, 180 unless named): the test reader's, seeded with fuzz/corpus and
# the sample tests, and the whole form's, seeded with fuzz/corpus-form and the
# sample tests. Fails
# on any crash, sanitizer report, leak, broken check, or an input that runs
# longer than 30 seconds, printing the input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-180}
"$root/tools/setup.sh"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The reader runs thousands of inputs a second, the form about a hundred, so
# the reader gets more of the machine: together they pass 2 M executions in
# 180 seconds on 15 cores.
cores=$(nproc)
reader_jobs=$(( cores > 3 ? cores * 2 / 5 : 1 ))
form_jobs=$(( cores > 3 ? cores / 4 : 1 ))

# run TARGET JOBS MAX-LEN: runs one target in its own folder; the form's
# target changes its working folder, so every path it is given is absolute.
run() {
    local target=$1 jobs=$2 max_len=$3
    local dir="$work/$target"
    mkdir -p "$dir/corpus" "$dir/artifacts"
    ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tools/lsan.supp" \
        "build/fuzz/fuzz/$target" "$dir/corpus" \
        -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len="$max_len" \
        -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -artifact_prefix="$dir/artifacts/" -print_final_stats=1 \
        2>"$dir/log" || echo $? >"$dir/status"
}

mkdir -p "$work/fuzz_testreader/corpus" "$work/fuzz_form/corpus"
cp fuzz/corpus/* "$work/fuzz_testreader/corpus/"
cp fuzz/corpus-form/* "$work/fuzz_form/corpus/"
for example in examples/*/test.txt; do
    name=example-$(basename "$(dirname "$example")")
    cp "$example" "$work/fuzz_testreader/corpus/$name"
    # Raw form: no choice bytes, so the first shown answer of each question.
    { printf '\001\000'; cat "$example"; } >"$work/fuzz_form/corpus/$name"
done

run fuzz_testreader "$reader_jobs" 65536 &
run fuzz_form "$form_jobs" 65536 &
wait

found=0
total=0
for target in fuzz_testreader fuzz_form; do
    dir="$work/$target"
    executions=$(grep -E '^#[0-9]+: cov' "$dir/log" | tail -n 1 | sed 's/^#\([0-9]*\):.*/\1/' || true)
    echo "$target: executions: ${executions:-0}"
    total=$(( total + ${executions:-0} ))
    if [ -e "$dir/status" ] || ls "$dir"/artifacts/* >/dev/null 2>&1; then
        tail -n 60 "$dir/log"
        for artifact in "$dir"/artifacts/*; do
            [ -e "$artifact" ] && { echo "input: $artifact"; od -c "$artifact" | head -n 20; }
        done
        found=1
    fi
done
echo "executions in total: $total"
if [ "$found" -ne 0 ]; then
    echo "fuzzing found a fault"
    exit 1
fi
echo "fuzzing found nothing in $seconds seconds"
