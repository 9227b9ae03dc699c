#!/usr/bin/env bash
# Builds everything and runs every test: the formatting and shell-script
# checks, the whole suite in a release build, a bounded fuzzing run of the
# reader, the form and the shown window (FUZZ_SECONDS, 240 unless set), the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer with
# leak detection, the Windows programs' cross-build with their installer and
# zip (with Qt for Windows built first when its cache is cold), and the
# Windows tests under Wine. Widget tests use Qt's offscreen platform; tests of
# a real window start their own virtual X server. A stage that fails does not
# stop the run, but the stages that need what it makes are not run. At the
# end no process started on the way may still be running, and one line says
# which stages passed, which failed (for a suite, with its failed tests) and
# which were not run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/processes.sh
. "$root/tools/processes.sh"
TOOLS_TEST_RUN="$$.$EPOCHREALTIME"
export TOOLS_TEST_RUN
mark="TOOLS_TEST_RUN=$TOOLS_TEST_RUN"

# Fails naming what is left, after it had a while to end by itself, and ends it.
nothing_left_running() {
    wait_until 10 none_marked "$mark" && return 0
    local pids
    pids=$(marked "$mark")
    [ -n "$pids" ] || return 0
    echo "still running, started by the tests:"
    # shellcheck disable=SC2086 # a list of numbers
    ps -o pid=,args= -p $pids || true
    end_marked "$mark"
    return 1
}
# The stages' outcomes, for the closing line.
passed=() failed=() skipped=()

finish() {
    local status=$?
    local left=""
    nothing_left_running || { status=1 left="; processes were left running"; }
    [ ${#failed[@]} -eq 0 ] || status=1
    local line="${#passed[@]} passed"
    [ ${#failed[@]} -eq 0 ] || line+=", ${#failed[@]} failed: $(join "${failed[@]}")"
    [ ${#skipped[@]} -eq 0 ] || line+="; not run: $(join "${skipped[@]}")"
    [ "$status" -eq 0 ] || [ ${#failed[@]} -ne 0 ] || [ -n "$left" ] || line+="; stopped in the set-up"
    if [ "$status" -eq 0 ]; then
        echo "== all tests passed ($line), and nothing they started is still running"
    else
        echo "== FAILED: $line$left"
    fi
    exit "$status"
}
trap finish EXIT

join() {
    local IFS=,
    local joined="$*"
    echo "${joined//,/, }"
}

# stage NAME COMMAND...: runs one stage, recording whether it passed.
stage() {
    local name=$1
    shift
    echo "== $name"
    if "$@"; then
        passed+=("$name")
        return 0
    fi
    failed+=("$name$(failed_tests "$name")")
    return 1
}
skip() {
    skipped+=("$1")
}

# failed_tests NAME: for a suite, " (the tests that failed)", as ctest's
# last run records them.
failed_tests() {
    local preset=${1%% suite} log tests
    log="$root/build/$(build_of "$preset")/Testing/Temporary/LastTestsFailed.log"
    [ "$preset" != "$1" ] && [ -s "$log" ] || return 0
    mapfile -t tests < <(cut -d: -f2- "$log")
    echo " ($(join "${tests[@]}"))"
}

"$root/tools/setup.sh" run test
export SETUP_DONE="run test"
cd "$root"
jobs=$(nproc)

build() {
    cmake --preset "$1" >/dev/null && cmake --build --preset "$1"
}
# suite PRESET: the tests of a test preset; the Windows tests run in the
# release build's folder, beside the Linux programs they compare with.
suite() {
    rm -f "$root/build/$(build_of "$1")/Testing/Temporary/LastTestsFailed.log"
    ctest --preset "$1" -j "$jobs"
}
build_of() {
    [ "$1" = windows ] && echo release || echo "$1"
}
ran() {
    [[ " ${passed[*]} " == *" $1 "* ]]
}

stage "formatting, shell scripts and CMake files" "$root/tools/lint.sh" || true
if stage "release build" build release; then
    stage "release suite" suite release || true
else
    skip "release suite"
fi
stage fuzzing "$root/tools/fuzz.sh" "${FUZZ_SECONDS:-240}" || true
if stage "asan build" build asan; then
    stage "asan suite" suite asan || true
else
    skip "asan suite"
fi
if stage "windows build, installer and zip" "$root/tools/windows-package.sh" && ran "release build"; then
    stage "windows suite" suite windows || true
else
    skip "windows suite"
fi
