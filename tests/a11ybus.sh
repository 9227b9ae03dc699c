# shellcheck shell=bash
# Shared by the accessibility test scripts, run inside a session bus of their
# own: start_accessibility_bus starts the AT-SPI bus and enables it, as a
# desktop with assistive technologies on has it; its process is $launcher.
# shellcheck source=tools/processes.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tools/processes.sh"
# shellcheck disable=SC2034 # launcher is used by the scripts that source this one
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    wait_until 60 accessibility_enabled
}

accessibility_enabled() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1
}
