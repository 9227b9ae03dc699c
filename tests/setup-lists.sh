#!/usr/bin/env bash
# Shows which Debian packages each command of the README's Quick start would
# install on a bare machine, and checks that the first one (build and show a
# window) asks for no toolchain that running does not need, while the test
# command asks for every package the project lists. The commands run against
# stubs: dpkg-query finds nothing installed, and apt-get records what it is
# asked to install and then fails, which ends the command before it builds.
#
# Usage: setup-lists.sh SOURCE-DIR
set -uo pipefail
source=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"

mkdir "$work/stubs"
cat >"$work/stubs/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$work/stubs/apt-get" <<'STUB'
#!/bin/sh
case " $* " in *" update "*) exit 0 ;; esac
echo "$@" >>"$REQUESTS"
exit 100
STUB
cat >"$work/stubs/sudo" <<'STUB'
#!/bin/sh
exec "$@"
STUB
chmod +x "$work/stubs"/*

# The commands of the Quick start's first code block.
# shellcheck disable=SC2016 # the backquotes are the README's, not a command
mapfile -t commands < <(sed -n '/^## Quick start/,/^## /p' "$source/README.md" | sed -n '/^```sh$/,/^```$/p' | grep -v '^```')
[ ${#commands[@]} -eq 2 ] || fail "the Quick start has ${#commands[@]} commands, not 2: ${commands[*]}"

# requested COMMAND: the packages COMMAND asks apt-get to install, one a line.
requested() {
    rm -f "$work/requests"
    (cd "$source" && env -u SETUP_DONE PATH="$work/stubs:$PATH" REQUESTS="$work/requests" timeout 60 "$1" \
        >"$work/output" 2>&1)
    [ -f "$work/requests" ] || { fail "'$1' installed nothing: $(tail -n 5 "$work/output")"; return; }
    tr ' ' '\n' <"$work/requests" | grep -v -e '^-' -e '=' -e '^install$' -e '^$' | sort -u # options, their values, the command
}

words() { tr '\n' ' ' <<<"$1"; }

listed=$(grep -vE '^\s*(#|$|\[)' "$source/tools/packages.txt" | sort -u)
run=$(requested "${commands[0]}")
tests=$(requested "${commands[1]}")
echo "${commands[0]} would install: $(words "$run")"
echo "${commands[1]} would install: $(words "$tests")"

for needed in cmake ninja-build g++ qt6-base-dev; do
    grep -qx "$needed" <<<"$run" || fail "${commands[0]} does not install $needed"
done
for pattern in mingw clang llvm lintian shellcheck xvfb appstream; do
    ! grep -q "$pattern" <<<"$run" || fail "${commands[0]} installs $(grep "$pattern" <<<"$run" | tr '\n' ' ')"
done
missing=$(comm -23 <(echo "$listed") <(echo "$tests"))
[ -z "$missing" ] || fail "${commands[1]} does not install: $(words "$missing")"
finish
