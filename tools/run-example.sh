#!/usr/bin/env bash
# Builds "повторение" alone and starts it on the review test in examples/,
# in a window on the desktop. With --screenshot FILE, where there is no
# desktop (over SSH, in a container): starts it under a virtual X server of
# its own instead, writes a picture of its window to FILE (PNG) and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
screenshot=""
if [ "${1:-}" = --screenshot ]; then
    [ -n "${2:-}" ] || { echo "usage: $0 [--screenshot FILE.png]" >&2; exit 2; }
    screenshot=$(realpath -m "$2")
fi
lists=(run)
[ -z "$screenshot" ] || lists+=(screenshot)
"$root/tools/setup.sh" "${lists[@]}"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release --target povtorenie
program="$root/build/release/programs/повторение"

if [ -n "$screenshot" ]; then
    "$root/tools/with-xvfb.sh" "$root/tools/screenshot.sh" "$program" "$root/examples/review" "$screenshot"
    echo "The window of повторение on the review test is in $screenshot"
    exit 0
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)."
    echo "повторение is built in build/release/programs: start it from a terminal of a desktop session."
    echo "To see its window here, as a picture:  tools/run-example.sh --screenshot window.png"
    exit 1
fi
cd "$root/examples/review"
exec "$program"
