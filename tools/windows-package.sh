#!/usr/bin/env bash
# Makes the Windows installer and the portable zip: builds the Windows
# programs with all they load (tools/windows-build.sh), then
# chemistry-tests-VERSION-setup.exe and chemistry-tests-VERSION-windows.zip in
# build/windows-package unless another folder is named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
output=$(realpath -m "${1:-$root/build/windows-package}")
stage="$root/build/windows-install"
"$root/tools/windows-build.sh" "$stage"

setting() { sed -n "s/^$1:[A-Z]*=//p" "$root/build/windows/CMakeCache.txt"; }
rm -rf "$output"
mkdir -p "$output"
cmake -DSTAGE="$stage" -DOUTPUT_DIR="$output" -DVERSION="$(setting CMAKE_PROJECT_VERSION)" \
    -DPRODUCT="$(setting VERSION_PRODUCT)" -DCOMPANY="$(setting VERSION_COMPANY)" \
    -DPROGRAMS_TABLE="$root/build/windows/programs/programs.tsv" \
    -DICON="$root/build/windows/programs/chemistry-tests.ico" -DMAKENSIS=makensis \
    -P "$root/packaging/windows/package.cmake"
