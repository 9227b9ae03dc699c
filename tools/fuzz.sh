#!/usr/bin/env bash
# Builds the fuzz target and runs it for a chosen time (seconds, 180 unless
# named), seeded with fuzz/corpus and the sample tests. Fails on any crash,
# sanitizer report, leak, or an input that runs longer than 30 seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-180}
"$root/tools/setup.sh" run test
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/artifacts"
cp fuzz/corpus/* "$work/corpus/"
for example in examples/*/test.txt; do
    cp "$example" "$work/corpus/example-$(basename "$(dirname "$example")")"
done

# The fuzzer's last status line, as "executions: N, cov: ...".
latest() { grep -E '^#[0-9]+: cov' "$work/log" | tail -n 1 | sed 's/^#\([0-9]*\):/executions: \1,/'; }

jobs=$(( $(nproc) > 1 ? 2 : 1 ))
echo "fuzzing the test reader for $seconds seconds ($jobs jobs)"
: >"$work/log"
ASAN_OPTIONS=detect_leaks=1 build/fuzz/fuzz/fuzz_testreader "$work/corpus" \
    -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -max_len=65536 \
    -fork="$jobs" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
    2>"$work/log" &
fuzzer=$!
started=$SECONDS
next_report=$((started + 20))
while kill -0 "$fuzzer" 2>/dev/null; do
    sleep 1
    if [ "$SECONDS" -ge "$next_report" ]; then
        echo "fuzzing: $((SECONDS - started)) of $seconds s; $(latest || echo 'starting')"
        next_report=$((SECONDS + 20))
    fi
done
wait "$fuzzer" || status=$?
echo "fuzzing summary: $((SECONDS - started)) s, $(latest || echo 'no status line'); corpus of $(find "$work/corpus" -type f | wc -l) inputs"
if [ "${status:-0}" -ne 0 ] || ls "$work"/artifacts/* >/dev/null 2>&1; then
    tail -n 60 "$work/log"
    for artifact in "$work"/artifacts/*; do
        [ -e "$artifact" ] && { echo "input: $artifact"; od -c "$artifact" | head -n 20; }
    done
    echo "fuzzing found a fault"
    exit 1
fi
echo "fuzzing found nothing in $seconds seconds"
