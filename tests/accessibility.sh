#!/usr/bin/env bash
# Runs accessibility.py on PROGRAM and the test in FOLDER, the about box
# expected to be titled ABOUT-TITLE and to read CREDIT-LINE, inside a session
# bus of its own with the AT-SPI bus enabled, as a desktop with assistive
# technologies on has them. Runs under an X server (tools/with-xvfb.sh).
#
# Usage: accessibility.sh PROGRAM FOLDER ABOUT-TITLE CREDIT-LINE
set -euo pipefail
program=$1
folder=$2
about_title=$3
credit_line=$4
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${INSIDE_PRIVATE_BUS:-}" ]; then
    INSIDE_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@" 2>&1
fi
# shellcheck source=tests/a11ybus.sh
. "$here/a11ybus.sh"
start_accessibility_bus
trap 'kill "$launcher" 2>/dev/null || true' EXIT
title=$(head -n 1 "$folder/test.txt" | iconv -f cp1251 -t utf-8 | tr -d '\r')
/usr/bin/python3 "$here/accessibility.py" "$program" "$folder" "$title" "$about_title" "$credit_line"
