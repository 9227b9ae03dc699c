#!/usr/bin/env bash
# Taking a whole test with the keyboard alone, and failing on a broken test,
# creates or changes no file: neither in the home folder nor beside the test
# nor in the temporary folder, nor anywhere else (the program's system calls
# are traced: none that creates, changes or removes a file succeeds), and
# leaves no process running. Both on a
# desktop session and on a bare X session: no session bus (while dbus-launch
# is installed, which would start one) and no XDG_RUNTIME_DIR. Runs under an
# X server of its own (tools/with-xvfb.sh).
set -uo pipefail
program=$1
example=$2
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
# shellcheck source=tests/x11windows.sh
. "$(dirname "$0")/x11windows.sh"

# The toolkit may keep a runtime folder and a font cache; they live apart.
mkdir -p "$work/home" "$work/toolkit" "$work/good" "$work/broken" "$work/tmp" "$work/traces"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/toolkit/runtime" XDG_CACHE_HOME="$work/toolkit/cache" \
    XDG_CONFIG_HOME="$work/toolkit/config" XDG_DATA_HOME="$work/toolkit/data" TMPDIR="$work/tmp"
mkdir -p "$work/toolkit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The desktop session has a bus of its own, started before the mark that the program inherits.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog) || fail "no session bus"
bus_address=$(sed -n 1p <<<"$bus")
bus_pid=$(sed -n 2p <<<"$bus")
trap 'kill "$bus_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# Every process the program starts inherits this; none may outlive it.
export WRITES_NOTHING_RUN="$work"
cp "$example" "$work/good/test.txt"
printf 'Broken\r\n.\r\nq1\r\n.\r\na\r\n.1\r\nq2\r\n.\r\nb\r\n,x\r\n' > "$work/broken/test.txt"

snapshot() {
    find "$work/home" "$work/good" "$work/broken" "$work/tmp" -printf '%p %s %T@ %m\n' | sort
}

# traced_started TRACER: sets pid and start to the program the tracer
# started, once it has.
traced_started() {
    pid=$(pgrep -P "$1") && start=$(started "$pid")
}

# Starts the program in FOLDER and answers by keyboard what its active
# window shows, until it ends; prints how it ended and what it showed last.
take() {
    local folder=$1 trace=$2
    # A sanitizer build's leak check cannot run under a tracer; leaks are
    # checked by the other tests of that build.
    (cd "$folder" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        exec strace -ff -qq -z -e signal=none -e trace="$changes" -o "$trace" "$program") 2>/dev/null &
    local tracer=$! pid="" start="" window title="" last=""
    wait_until 60 traced_started "$tracer"
    for _ in $(seq 60); do
        wait_until 60 shown_or_ended "$pid" "$start" || break
        settled "$pid" "$start" || break
        running "$pid" "$start" || break
        last_window "$pid" || continue
        title=$(xdotool getwindowname "$window" 2>/dev/null) || continue
        [ -n "$title" ] && last=$title
        xdotool windowfocus --sync "$window" 2>/dev/null
        case "$title" in
        Вопрос*) xdotool key 1 shift+Tab shift+Tab space ;; # answer 1, then the main button
        *) xdotool key space ;; # start, "Ok" on the results, OK on an error's box
        esac
        wait_until 60 moved_on "$pid" "$start" "$window" "$title" || break
    done
    if running "$pid" "$start"; then
        kill "$pid"
        fail "the program in $(basename "$folder") did not end"
    fi
    wait "$tracer"
    echo "exit $? after $last"
}

# The system calls that create, change or remove a file, and opens; strace
# writes those that succeed, a file per process, to TRACE.PID. changed
# prints all but the opens for reading alone and, as the README says,
# devices and fontconfig's own cache. A thread that ends within a system call
# leaves strace an unnamed call ("???(") with nothing after it: no change.
changes=open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,link,linkat
changes+=,symlink,symlinkat,truncate,ftruncate,chmod,fchmod,fchmodat,chown,fchown,fchownat,utimensat
changed() {
    cat "$1".* | awk '/"\/dev\/|\/fontconfig\// { next }
        /^open(at)?\(/ && !/O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/ { next }
        /^\?\?\?\(/ || /^$/ { next }
        { print }'
}

# Prints the processes that carry this run's mark.
leftovers() {
    local pid
    for pid in $(marked "WRITES_NOTHING_RUN=$work"); do
        echo "$pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
    done
}

# check SESSION: takes the good and the broken test and compares.
check() {
    local session=$1 before after result left failed=$failures
    before=$(snapshot)
    result=$(take "$work/good" "$work/traces/$session good")
    [ "$result" = "exit 0 after Результат" ] || fail "$session: the good test did not end on its results: $result"
    result=$(take "$work/broken" "$work/traces/$session broken")
    [ "$result" = "exit 1 after Несоответствие типа" ] || fail "$session: the broken test did not end on its error: $result"
    after=$(snapshot)
    if [ "$before" != "$after" ]; then
        fail "$session: files changed:"
        diff <(echo "$before") <(echo "$after")
    fi
    for test in good broken; do
        trace="$work/traces/$session $test"
        compgen -G "$trace.*" >/dev/null || fail "$session: no system calls traced in the $test test"
        if [ -n "$(changed "$trace")" ]; then
            fail "$session: the $test test changed files:"
            changed "$trace"
        fi
    done
    left=$(leftovers)
    if [ -n "$left" ]; then
        fail "$session: processes left running: $left"
        cut -d ' ' -f 1 <<<"$left" | xargs kill 2>/dev/null
    fi
    [ "$failures" -eq "$failed" ] && echo "ok: $session"
}

DBUS_SESSION_BUS_ADDRESS=$bus_address check "desktop session"

command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is not installed: the bare session would prove nothing"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
check "bare X session"

finish && echo "ok: nothing written"
