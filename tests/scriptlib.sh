# shellcheck shell=bash
# Shared by the test scripts: a work folder removed on exit, failures counted
# by fail and turned into the exit status by finish, waits with a generous
# limit, and on exit the ending of every process the script started.
# shellcheck source=tools/processes.sh
. "$(dirname "${BASH_SOURCE[0]}")/../tools/processes.sh"
# shellcheck disable=SC2034 # used by the scripts that source this one
work=$(mktemp -d)
chmod 755 "$work"
export TEST_SCRIPT_RUN="$work"
trap 'end_marked "TEST_SCRIPT_RUN=$work"; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

finish() {
    [ "$failures" -eq 0 ]
}

# program_column TABLE COLUMN: the column of that name in the build's table of
# the programs (programs/programs.tsv in a build folder), a program a line;
# nothing if the table has no such column.
program_column() {
    awk -F '\t' -v name="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) column = i; if (!column) exit }
        NR > 1 { print $column }' "$1"
}
