#!/usr/bin/env bash
# Installs the Debian packages of the named lists of tools/packages.txt (run,
# test; every list when none is named) that are missing. A script that has
# set up its lists exports them in SETUP_DONE, so that the scripts it calls
# do not check and say so again.
set -euo pipefail
cd "$(dirname "$0")"
lists=("$@")
[ ${#lists[@]} -gt 0 ] || mapfile -t lists < <(sed -n 's/^\[\(.*\)\]$/\1/p' packages.txt)

wanted=()
for list in "${lists[@]}"; do
    grep -qx "\[$list\]" packages.txt || { echo "set-up: tools/packages.txt has no list '$list'" >&2; exit 2; }
    mapfile -t -O ${#wanted[@]} wanted < <(
        awk -v list="[$list]" '/^\[/ { within = ($0 == list); next } within && !/^[[:space:]]*(#|$)/' packages.txt)
done
already=" ${SETUP_DONE:-} "
for list in "${lists[@]}"; do
    [[ $already == *" $list "* ]] || already=""
done
[ -z "$already" ] || exit 0

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "set-up (${lists[*]}): all ${#wanted[@]} packages are installed"
else
    echo "set-up (${lists[*]}): installing ${#missing[@]} of ${#wanted[@]} packages: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    # Waits its turn while another package manager runs.
    apt=(apt-get -o DPkg::Lock::Timeout=1800)
    "${sudo[@]}" "${apt[@]}" update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
    echo "set-up (${lists[*]}): done"
fi
