#!/usr/bin/env bash
# Builds the programs and starts "повторение" on the review test in examples/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" run
"$root/tools/build.sh" release

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "The programs are built in build/release/programs. Start one from a desktop session,"
    echo "or under a virtual X server:  xvfb-run tools/run-example.sh"
    exit 1
fi
cd "$root/examples/review"
exec "$root/build/release/programs/повторение"
