#!/usr/bin/env bash
# Starts PROGRAM in FOLDER on the X server of DISPLAY, waits until its window
# is drawn and has stayed the same for half a second, writes a picture of it
# to FILE (PNG) and ends the program.
#
# Usage: screenshot.sh PROGRAM FOLDER FILE
set -euo pipefail
program=$1
folder=$2
file=$3
dump=$(mktemp)
(cd "$folder" && exec "$program") &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -f "$dump"' EXIT
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
[ -n "$window" ] || { echo "screenshot: the program showed no window" >&2; exit 1; }
last="" same=0
for _ in $(seq 600); do
    xwd -silent -id "$window" >"$dump"
    now=$(md5sum <"$dump")
    if [ "$now" = "$last" ]; then
        same=$((same + 1))
    else
        same=0 last=$now
    fi
    [ "$same" -lt 5 ] || break
    sleep 0.1
done
python3 "$(dirname "$0")/xwd-to-png.py" "$dump" "$file"
