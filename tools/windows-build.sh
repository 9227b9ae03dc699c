#!/usr/bin/env bash
# Builds the Windows programs: Qt for Windows first (tools/windows-qt.sh,
# cached), then the programs, cross-built with MinGW-w64 (the windows
# preset), installed with all they load into one folder: build/windows-install
# unless another is named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
destination=$(realpath -m "${1:-$root/build/windows-install}")
cd "$root"
WINDOWS_QT=$("$root/tools/windows-qt.sh")
export WINDOWS_QT
cmake --preset windows >/dev/null
cmake --build --preset windows
rm -rf "$destination"
cmake --install build/windows --prefix "$destination" >/dev/null
echo "windows-build: the Windows programs are in $destination"
