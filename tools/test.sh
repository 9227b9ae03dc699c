#!/usr/bin/env bash
# Builds everything and runs every test: the formatting and shell-script
# checks, the whole suite in a release build, a bounded fuzzing run of the
# reader, the form and the shown window (FUZZ_SECONDS, 240 unless set), the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer with
# leak detection, the Windows programs' cross-build with their installer and
# zip (with Qt for Windows built first when its cache is cold), and the
# Windows tests under Wine. Widget tests use Qt's offscreen platform; tests of
# a real window start their own virtual X server. At the end no process
# started on the way may still be running.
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
finish() {
    local status=$?
    nothing_left_running || status=1
    [ "$status" -ne 0 ] || echo "== all tests passed, and nothing they started is still running"
    exit "$status"
}
trap finish EXIT

"$root/tools/setup.sh" run test
export SETUP_DONE="run test"
cd "$root"
jobs=$(nproc)

echo "== formatting and shell scripts"
"$root/tools/lint.sh"

suite() {
    echo "== $1 build"
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
    echo "== $1 tests"
    ctest --preset "$1" -j "$jobs"
}

suite release
echo "== fuzzing"
"$root/tools/fuzz.sh" "${FUZZ_SECONDS:-240}"
suite asan
echo "== windows build, installer and zip"
"$root/tools/windows-package.sh"
echo "== windows tests"
# Under Wine, with no network: in a network namespace of their own.
no_network=(unshare --net)
[ "$(id -u)" -eq 0 ] || no_network=(unshare --map-current-user --net)
product=$(sed -n 's/^VERSION_PRODUCT:STRING=//p' "$root/build/windows/CMakeCache.txt")
"${no_network[@]}" "$root/tools/with-xvfb.sh" "$root/tests/windows.sh" "$root/build/windows-package" "$product" \
    "$root" "$root/build/release"
