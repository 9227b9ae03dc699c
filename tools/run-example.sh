#!/usr/bin/env bash
# Builds "повторение" alone and starts it on the review test in examples/,
# in a window on the desktop.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" run
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target povtorenie

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "повторение is built in build/release/programs. Start it from a desktop session,"
    echo "or under a virtual X server:  xvfb-run tools/run-example.sh"
    exit 1
fi
cd "$root/examples/review"
exec "$root/build/release/programs/повторение"
