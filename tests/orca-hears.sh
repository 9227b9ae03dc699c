#!/usr/bin/env bash
# Takes a one-question test by keyboard with the Orca screen reader running
# and checks what Orca says (its debug log's SPEECH OUTPUT lines): the title
# and the introduction at the start; the question's text and number, then the
# focused answer as a radio button and its position; the results. Runs
# under an X server (tools/with-xvfb.sh), in a session bus of its own.
set -uo pipefail
program=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"

if [ -z "${INSIDE_PRIVATE_BUS:-}" ]; then
    INSIDE_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@" 2>/dev/null
fi
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
mkdir -p "$HOME" "$work/prefs" "$work/test"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Braille off: without a braille display Orca 43 waits on its connection.
printf '%s' '{"general": {"enableBraille": false, "enableKeyEcho": false},
 "profiles": {"default": {"profile": ["Default", "default"]}}, "pronunciations": {}, "keybindings": {}}' \
    >"$work/prefs/user-settings.conf"
printf 'Сложение\r\nОдин вопрос о сложении.\r\n.\r\nДва плюс два\r\n.\r\nтри\r\n,0\r\nчетыре\r\n.1\r\n' \
    >"$work/test/test.txt"

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
for _ in $(seq 50); do
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1 && break
    sleep 0.1
done
# Orca refuses to start while another Orca of the same user runs.
for _ in $(seq 120); do
    pgrep -u "$(id -u)" -x orca >/dev/null || break
    sleep 0.5
done
orca -u "$work/prefs" --debug-file "$work/orca.log" >/dev/null 2>&1 &
orca=$!
said() { grep -c "SPEECH OUTPUT: '$1" "$work/orca.log" 2>/dev/null; }
# Orca is ready when it listens for windows being activated. (Its log is
# written in blocks, too late to tell.)
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed "s/^('\(.*\)',)$/\1/")
ready=""
for _ in $(seq 300); do
    if gdbus call --address "$a11y_bus" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/registry \
        --method org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null | grep -qi "window:activate"; then
        ready=yes
        break
    fi
    sleep 0.1
done
[ -n "$ready" ] || fail "Orca did not start"

(cd "$work/test" && exec "$program") &
pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" --name '.' | head -n 1)
xdotool windowfocus --sync "$window"
sleep 1.5
for key in space 2 shift+Tab shift+Tab space; do
    xdotool key "$key"
    sleep 1
done
sleep 1.5
kill "$pid" "$orca" "$launcher" 2>/dev/null || true

expect() {
    [ "$(said "$1")" -gt 0 ] || fail "Orca did not say '$1'"
}
expect 'Сложение frame'
expect 'Начать тест push button'
expect 'Один вопрос о сложении'
expect 'Два плюс два  Вопрос   1'
expect 'три '
expect 'not selected radio button'
expect 'ответ 1 из 2'
expect 'четыре '
expect 'selected radio button'
expect 'Ok push button'
expect 'Результаты тестирования: '
if ! finish; then
    grep "SPEECH OUTPUT" "$work/orca.log"
    exit 1
fi
echo "ok: Orca read the test through"
