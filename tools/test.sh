#!/usr/bin/env bash
# Builds everything and runs every test: the formatting and shell-script
# checks, a bounded fuzzing run of the reader, the form and the shown window
# (FUZZ_SECONDS, 240 unless set), the whole suite in a release build, the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer with
# leak detection, the Windows programs' cross-build with their installer and
# zip (with Qt for Windows built first when its cache is cold), and the
# Windows tests under Wine. Widget tests use Qt's offscreen platform; tests of
# a real window start their own virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" run test
cd "$root"
jobs=$(nproc)

echo "== formatting and shell scripts"
"$root/tools/lint.sh"

echo "== fuzzing"
"$root/tools/fuzz.sh" "${FUZZ_SECONDS:-240}"

for preset in release asan; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "== $preset tests"
    ctest --preset "$preset" -j "$jobs"
done
echo "== windows build, installer and zip"
"$root/tools/windows-package.sh"
echo "== windows tests"
# Under Wine, with no network: in a network namespace of their own.
no_network=(unshare --net)
[ "$(id -u)" -eq 0 ] || no_network=(unshare --map-current-user --net)
product=$(sed -n 's/^VERSION_PRODUCT:STRING=//p' "$root/build/windows/CMakeCache.txt")
"${no_network[@]}" "$root/tools/with-xvfb.sh" "$root/tests/windows.sh" "$root/build/windows-package" "$product" \
    "$root" "$root/build/release"
echo "== all tests passed"
