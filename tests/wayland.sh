#!/usr/bin/env bash
# Beside a Wayland compositor the window goes to the X server when there is
# one, and natively to Wayland only where there is none, with its empty
# title kept empty when it is mapped; a platform named in QT_QPA_PLATFORM
# stays; nothing is said on standard error. Runs a headless weston of its own
# beside the X server of tools/with-xvfb.sh.
set -uo pipefail
program=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
trap 'end_compositor; rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM

end_compositor() {
    if [ -n "${compositor:-}" ]; then
        kill "$compositor" 2>/dev/null
        wait "$compositor" 2>/dev/null
        compositor=""
    fi
}

mkdir -p "$work/untitled"
printf '\r\nNo title.\r\n.\r\nq\r\n.\r\na\r\n.1\r\n' >"$work/untitled/test.txt"

weston --backend=headless-backend.so --use-pixman --socket=wayland-test --idle-time=0 \
    >"$work/weston.log" 2>&1 &
compositor=$!
wait_until 60 test -S "$XDG_RUNTIME_DIR/wayland-test"
[ -S "$XDG_RUNTIME_DIR/wayland-test" ] || fail "weston did not start: $(cat "$work/weston.log")"

# on_wayland CASE ENVIRONMENT...: starts the program with the environment,
# and logging its Wayland requests, waits for its window's first buffer and
# checks that the title it was mapped with is empty and that standard error
# held nothing but that log.
on_wayland() {
    local name=$1
    shift
    : >"$work/stderr" # what the case before logged is not waited for
    (cd "$work/untitled" && exec env "$@" WAYLAND_DISPLAY=wayland-test WAYLAND_DEBUG=client \
        "$program" 2>"$work/stderr") &
    local pid=$!
    wait_until 60 grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/stderr"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    local titles said
    titles=$(sed -n '/wl_surface@[0-9]*\.attach(wl_buffer/q; s/.*xdg_toplevel@[0-9]*\.set_title(\(.*\))$/\1/p' "$work/stderr")
    said=$(grep -v '^\[ *[0-9.]*\] ' "$work/stderr")
    if ! grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$work/stderr"; then
        fail "$name: no window on Wayland: $(head -c 2000 "$work/stderr")"
    elif [ "$(tail -n 1 <<<"$titles")" != '""' ]; then
        fail "$name: the window was mapped with the title $(tail -n 1 <<<"$titles")"
    elif [ -n "$said" ]; then
        fail "$name: standard error: $said"
    else
        echo "ok: $name"
    fi
}

# on_x11 CASE ENVIRONMENT...: starts the program with the environment, waits
# for its window on the X server and checks that it never spoke to the
# compositor and said nothing on standard error.
on_x11() {
    local name=$1
    shift
    (cd "$work/untitled" && exec env "$@" WAYLAND_DISPLAY=wayland-test WAYLAND_DEBUG=client \
        "$program" 2>"$work/stderr") &
    local pid=$! window
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ -z "$window" ]; then
        fail "$name: no window on the X server: $(head -c 2000 "$work/stderr")"
    elif [ -s "$work/stderr" ]; then
        fail "$name: standard error: $(head -c 2000 "$work/stderr")"
    else
        echo "ok: $name"
    fi
}

on_x11 "an X server beside the compositor is taken" "DISPLAY=$DISPLAY"
on_wayland "Wayland natively where there is no X server" -u DISPLAY
on_wayland "a platform the user named is taken" "DISPLAY=$DISPLAY" QT_QPA_PLATFORM=wayland
end_compositor
finish
