# shellcheck shell=bash
# Shared by the test scripts: a work folder removed on exit, and failures
# counted by fail and turned into the exit status by finish.
# shellcheck disable=SC2034 # used by the scripts that source this one
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    [ "$failures" -eq 0 ]
}
