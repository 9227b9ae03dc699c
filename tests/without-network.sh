#!/usr/bin/env bash
# Runs a command in a network namespace of its own, where there is no
# network at all; as another user than root, in a user namespace too.
set -euo pipefail
if [ "$(id -u)" -eq 0 ]; then
    exec unshare --net "$@"
fi
exec unshare --map-current-user --net "$@"
