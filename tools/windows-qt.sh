#!/usr/bin/env bash
# Makes the Qt the Windows programs are built with: Debian's qt6-base source
# package, of the host's Qt version, cross-built with MinGW-w64 into a cache
# outside the work tree. The cache is keyed by that version, the toolchain
# file and the options Qt is configured with, and is reused while it is
# there. Prints the Qt's prefix as its last line.
#   WINDOWS_QT_CACHE  the cache's folder (~/.cache/chemistry-tests unless set)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/packaging/windows/mingw-w64.cmake
version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
upstream=${version%%+*}
# Only what the programs use: Core, Gui and Widgets with the windows platform
# plugin and the windowsvista style. The Debian tarball has no wintab, hence
# no tablet events. OpenGL and Direct2D stay on: the 6.4 platform plugin
# needs them.
features=(sql network printsupport dbus concurrent xml testlib opengles2 vulkan
    tabletevent jpeg gif ico fontconfig zstd glib icu)
options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF)
for feature in "${features[@]}"; do options+=("-DFEATURE_$feature=OFF"); done
key=$({ cat "$toolchain"; printf '%s\n' "${options[@]}"; } | sha256sum | cut -c1-12)
cache=${WINDOWS_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/chemistry-tests}
prefix=$cache/qt-$upstream-mingw-$key
say() { echo "windows-qt: $*" >&2; }

mkdir -p "$cache"
exec 9>"$cache/qt.lock"
if ! flock -n 9; then
    waiting=$SECONDS
    say "another build of Qt for Windows holds $cache/qt.lock: waiting for it"
    until flock -w 60 9; do
        say "still waiting for the other build, $(((SECONDS - waiting) / 60)) min so far"
    done
    say "the other build ended after $((SECONDS - waiting)) s of waiting"
fi
if [ -f "$prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    say "Qt $upstream for Windows is in $prefix"
    echo "$prefix"
    exit 0
fi
# A build that failed is of no further use. Other keys' Qts stay: clones of
# the project at other commits may build with them.
rm -rf "$cache"/build.*

work=$(mktemp -d "$cache/build.XXXXXX")
fail() { say "$1 (what was done is kept in $work)"; exit 1; }
started=$SECONDS

# Debian's archive is the only source, as the machine's apt reaches it (its
# own mirror, where it has one): a private apt state that knows the source
# packages of the archives that hold the host's qt6-base-dev, so that the
# system's sources stay as they are.
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
LC_ALL=C apt-cache policy qt6-base-dev | awk '
    /^ \*\*\* / { within = 1; next }
    /^     [^ ]/ { within = 0; next }
    within && $2 ~ /^[a-z]+:\/\// && split($3, place, "/") == 2 { print "deb-src " $2 " " place[1] " " place[2] }' |
    sort -u >"$work/apt/sources.list"
[ -s "$work/apt/sources.list" ] ||
    fail "apt names no archive that holds qt6-base-dev $version, whose source the Windows Qt is built from"
say "fetching the source package qt6-base $version from $(cut -d ' ' -f 2 "$work/apt/sources.list" | sort -u | paste -sd ' ')"
apt_private=(-o "Dir::Etc::SourceList=$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache" -o APT::Sandbox::User=root)
apt-get "${apt_private[@]}" -qq update
(cd "$work" && apt-get "${apt_private[@]}" -qq source "qt6-base=$version" >source.log 2>&1) ||
    { tail -20 "$work/source.log" >&2; fail "fetching failed"; }
source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

say "fetched in $((SECONDS - started)) s; configuring ($(nproc) cores)"
configuring=$SECONDS
cmake -S "$source" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" \
    >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; fail "configuring failed"; }
say "configured in $((SECONDS - configuring)) s; building"

# Ninja's own count, one line in fifty steps.
set +e
cmake --build "$work/build" 2>&1 | tee "$work/build.log" |
    awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ && ($2 % 50 == 0 || $2 == $3) { print "windows-qt: step " $2 " of " $3; fflush() }' >&2
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || { grep -A20 -m3 'FAILED' "$work/build.log" >&2; fail "building failed"; }
cmake --install "$work/build" >/dev/null
rm -rf "$work"
say "Qt $upstream for Windows built in $((SECONDS - started)) s into $prefix"
echo "$prefix"
