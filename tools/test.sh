#!/usr/bin/env bash
# Builds everything and runs every test. Widget tests use Qt's offscreen
# platform; tests of a real window start their own virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" release
cd "$root"
ctest --preset release -j "$(nproc)"
