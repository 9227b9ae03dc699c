# shellcheck shell=bash
# Shared by the scripts that must end everything they started: each exports a
# mark of its own (NAME=VALUE) into its environment, which every process it
# starts inherits, however it was started (a server that detaches itself
# among them), and finds them by it in /proc.

# marked MARK: the processes still running that carry MARK in their
# environment, other than the calling script and its subshells.
marked() {
    local asking=() pid=$BASHPID
    while [ "$pid" -gt 1 ] && [ "$pid" != "$$" ]; do
        asking+=(-e "$pid")
        read -r _ _ _ pid _ <"/proc/$pid/stat" # a shell's name has no space
    done
    local environs=(/proc/[0-9]*/environ) # listed before grep and sed start
    grep -lzxF "$1" "${environs[@]}" 2>/dev/null |
        sed 's|^/proc/\([0-9]*\)/environ$|\1|' | grep -vx -e "$$" "${asking[@]}" || true
}

none_marked() {
    [ -z "$(marked "$1")" ]
}

# started PID: when the process started, in clock ticks since boot. With
# its number it names the process: a busy machine soon gives an ended
# process's number to another.
started() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    read -ra stat <<<"${stat##*) }" # the fields after the name, the state first
    echo "${stat[19]}"
}

# running PID [STARTED]: the process has not ended (an ended child the shell
# has not yet collected is not running); with STARTED, as printed by started,
# only while the number still names that process.
running() {
    local stat
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
    read -ra stat <<<"${stat##*) }"
    [[ ${stat[0]} != [ZX] ]] && [ "${2:-${stat[19]}}" = "${stat[19]}" ]
}

# wait_until SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds, or fails once SECONDS have passed. The limits are generous: a
# busy machine makes a test slower, not wrong.
wait_until() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# end_marked MARK: ends the processes that carry MARK by SIGTERM and, after a
# grace period, by SIGKILL (a stuck speech server ignores SIGTERM).
end_marked() {
    local pids
    pids=$(marked "$1")
    [ -n "$pids" ] || return 0
    # shellcheck disable=SC2086 # a list of numbers
    kill $pids 2>/dev/null
    wait_until 10 none_marked "$1" && return 0
    # shellcheck disable=SC2046 # a list of numbers
    kill -KILL $(marked "$1") 2>/dev/null
    wait_until 10 none_marked "$1"
}
