#!/usr/bin/env bash
# Runs a command with DISPLAY set to a virtual X server of its own, which is
# stopped afterwards (and waited for). XVFB_SCREEN sets its screen
# (1280x1024x24 unless given).
set -euo pipefail
runtime=$(mktemp -d)
trap 'kill "${server:-}" 2>/dev/null && { wait "$server" || true; }; rm -rf "$runtime"' EXIT
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset >/dev/null 2>&1 &
server=$!
read -r -t 120 -u "$displayfd" number
export DISPLAY=":$number" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb
"$@"
