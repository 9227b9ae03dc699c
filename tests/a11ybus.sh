# shellcheck shell=bash
# Shared by the accessibility test scripts, run inside a session bus of their
# own: start_accessibility_bus starts the AT-SPI bus and enables it, as a
# desktop with assistive technologies on has it; its process is $launcher.
# shellcheck disable=SC2034 # launcher is used by the scripts that source this one
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    for _ in $(seq 50); do
        gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
            --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1 && break
        sleep 0.1
    done
}
