#!/usr/bin/env bash
# Installs the build as an administrator and a packager would and checks the
# result: the install rules put every program, entry, icon, page and sample
# test in place; the Debian package passes lintian, information tags included
# (apart from its recorded overrides); and, unpacked into a scratch root, its menu entries validate and
# each opens its own sample test in a real window, its icons have every size,
# its software-centre data validate and its manual pages render cleanly.
# Runs under an X server of its own (tools/with-xvfb.sh).
#
# Usage: install.sh BUILD-DIR SOURCE-DIR
set -uo pipefail
build=$1
source=$2
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
export LC_ALL=C.UTF-8
icon_sizes=(16 24 32 48 64 128 256)

# The programs of the build's table: file name, menu name, topic.
table="$build/programs/programs.tsv"
mapfile -t names < <(program_column "$table" name)
mapfile -t titles < <(program_column "$table" title)
mapfile -t topics < <(program_column "$table" topic)
[ ${#names[@]} -gt 0 ] || fail "$table names no program"

# expect_installed ROOT PREFIX: every file the programs need is under ROOT/PREFIX.
expect_installed() {
    local root=$1 prefix=$2 i
    local files=(bin/testcheck bin/povtorenie share/icons/hicolor/scalable/apps/chemistry-tests.svg)
    for pages in share/man/man1 share/man/ru/man1; do
        files+=("$pages/testcheck.1.gz" "$pages/povtorenie.1.gz")
        for i in "${!names[@]}"; do
            files+=("$pages/${names[$i]}.1.gz")
        done
    done
    for size in "${icon_sizes[@]}"; do
        files+=("share/icons/hicolor/${size}x$size/apps/chemistry-tests.png")
    done
    for i in "${!names[@]}"; do
        files+=("bin/${names[$i]}" "share/applications/${names[$i]}.desktop"
            "share/chemistry-tests/${topics[$i]}/test.txt")
    done
    for file in "${files[@]}"; do
        [ -e "$root$prefix/$file" ] || fail "not installed under $prefix: $file"
    done
    [ "$(readlink "$root$prefix/bin/povtorenie")" = повторение ] || fail "povtorenie is not an alias of повторение"
    for i in "${!topics[@]}"; do
        cmp -s "$source/examples/${topics[$i]}/test.txt" "$root$prefix/share/chemistry-tests/${topics[$i]}/test.txt" ||
            fail "the installed ${topics[$i]} test differs from examples/${topics[$i]}/test.txt"
    done
}

# The install rules, into a prefix of their own.
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
expect_installed "" "$work/prefix"
grep -qx "Path=$work/prefix/share/chemistry-tests/amines" "$work/prefix/share/applications/duruv.desktop" ||
    fail "duruv.desktop installed under $work/prefix does not start in its sample test's folder"
echo "ok: cmake --install"

# The package, and lintian on it.
(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack failed"
package=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
if [ -z "$package" ]; then
    fail "no Debian package was built"
    finish
    exit
fi
# Its information tags too: an override that is no longer used is one. A
# build without Debian's hardening flags (any but a release build with
# dpkg-buildflags, such as the sanitizer build) lacks what the hardening tags
# look for; only those tags are let pass there.
lintian --pedantic --display-info --show-overrides "$package" >"$work/lintian" 2>&1
grep -v 'running with root privileges' "$work/lintian" | sed 's/^/lintian: /'
faults=$(grep -E '^[EWI]: ' "$work/lintian")
if ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt" ||
    ! grep -q '^DPKG_BUILDFLAGS:FILEPATH=/' "$build/CMakeCache.txt"; then
    faults=$(grep -v '^I: [^ ]* hardening-' <<<"$faults")
fi
[ -z "$faults" ] || fail "lintian reports errors, warnings or information tags"
grep -q '^O: .*file-name-in-PATH-is-not-ASCII \[usr/bin/' "$work/lintian" ||
    fail "lintian's override for the Cyrillic program name was not used"
depends=$(dpkg-deb -f "$package" Depends)
depended=$(sed 's/ ([^)]*)//g; s/, /\n/g' <<<"$depends")
for library in libc6 libgcc-s1 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    grep -qxF "$library" <<<"$depended" || fail "Depends lacks $library: $depends"
done
grep -q '(>= ' <<<"$depends" || fail "Depends has no version floors: $depends"
recommends=$(dpkg-deb -f "$package" Recommends)
[[ $recommends == qt6-translations-l10n ]] || fail "Recommends is not Qt's translations: $recommends"
echo "ok: $(basename "$package"), Depends: $depends"

root="$work/root"
dpkg -x "$package" "$root" || fail "dpkg -x failed"
expect_installed "$root" /usr

# The desktop entries: valid, and each opens its own sample test. The entry's
# Path names the folder as installed on a real system, here under $root.
value() { sed -n "s/^$1=//p" "$entry"; }

# has_every_icon WINDOW: the window has taken its icon in every size (a moment
# after its first paint); the sizes it has are in window_icons.
has_every_icon() {
    window_icons=$(xprop -len 2000000 -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)
    [ "$(wc -l <<<"$window_icons")" -ge "${#icon_sizes[@]}" ]
}
for i in "${!names[@]}"; do
    entry="$root/usr/share/applications/${names[$i]}.desktop"
    desktop-file-validate "$entry" || fail "${names[$i]}.desktop is not valid"
    grep -qx "Name=${titles[$i]}" "$entry" || fail "${names[$i]}.desktop is not named ${titles[$i]}"
    [ -n "$(value Keywords)" ] || fail "${names[$i]}.desktop has no keywords"
    [ "$(value Icon)" = chemistry-tests ] || fail "${names[$i]}.desktop does not show the icon"
    folder=$(value Path) exec=$(value Exec) wm_class=$(value StartupWMClass)
    [ "$folder" = "/usr/share/chemistry-tests/${topics[$i]}" ] || fail "${names[$i]}.desktop starts in '$folder'"
    [ -x "$root/usr/bin/$exec" ] || fail "${names[$i]}.desktop starts '$exec', which is not installed"
    [ -f "$root$folder/test.txt" ] || { fail "${names[$i]}.desktop: no test.txt in $folder"; continue; }

    title=$(head -n 1 "$root$folder/test.txt" | tr -d '\r' | iconv -f cp1251 -t utf-8)
    (cd "$root$folder" && exec "$root/usr/bin/$exec") 2>"$work/stderr" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" --name . | head -n 1)
    before=$failures
    if [ -z "$window" ]; then
        fail "${names[$i]}.desktop: no window appeared: $(cat "$work/stderr")"
    else
        shown=$(xdotool getwindowname "$window")
        [ "$shown" = "$title" ] || fail "${names[$i]}.desktop: the window shows '$shown', not '$title'"
        class=$(printf '%b' "$(xprop -id "$window" WM_CLASS | sed 's/.*= //')") # octal escapes to bytes
        grep -qF "\"$wm_class\"" <<<"$class" || fail "${names[$i]}.desktop: window class $class, not $wm_class"
        wait_until 60 has_every_icon "$window"
        for size in "${icon_sizes[@]}"; do
            grep -qxF "Icon ($size x $size)" <<<"$window_icons" || fail "${names[$i]}: the window has no ${size}x$size icon"
        done
        [ "$failures" -ne "$before" ] || echo "ok: ${names[$i]}.desktop opens \"$shown\" (class $class)"
    fi
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
done

# The icons.
for size in "${icon_sizes[@]}"; do
    image="$root/usr/share/icons/hicolor/${size}x$size/apps/chemistry-tests.png"
    file -b "$image" | grep -q "^PNG image data, $size x $size," || fail "${size}x$size icon is $(file -b "$image")"
done
python3 -c 'import sys, xml.etree.ElementTree as tree
sys.exit(tree.parse(sys.argv[1]).getroot().tag != "{http://www.w3.org/2000/svg}svg")' \
    "$root/usr/share/icons/hicolor/scalable/apps/chemistry-tests.svg" || fail "the scalable icon is not an SVG drawing"

# The software-centre data, as packaged and with screenshots and a home page
# set (a configuration of its own: the package's defaults have neither).
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq ${#names[@]} ] || fail "${#metainfo[@]} metainfo files for ${#names[@]} programs"
appstreamcli validate --pedantic --no-net "${metainfo[@]}" >"$work/appstream" ||
    fail "appstreamcli validate: $(cat "$work/appstream")"
for i in "${!names[@]}"; do
    grep -lq "<launchable type=\"desktop-id\">${names[$i]}.desktop</launchable>" "${metainfo[@]}" ||
        fail "no metainfo launches ${names[$i]}.desktop"
done
cmake -S "$source" -B "$work/configured" -G Ninja -DBUILD_TESTING=OFF -DPACKAGE_HOMEPAGE=https://school.example.org \
    -DSCREENSHOTS_URL=https://school.example.org/docs >/dev/null || fail "configuring with screenshots failed"
with_screenshots=("$work"/configured/packaging/metainfo/*.metainfo.xml)
appstreamcli validate --pedantic --no-net "${with_screenshots[@]}" >"$work/appstream" ||
    fail "appstreamcli validate with screenshots: $(cat "$work/appstream")"
for picture in "$source"/docs/variant-*.png; do
    grep -q "<image>https://school.example.org/docs/$(basename "$picture")</image>" "${with_screenshots[@]}" ||
        fail "no metainfo shows $(basename "$picture")"
done
echo "ok: icons and software-centre data"

# The manual pages: one in English and one in Russian for every program, each
# rendering without a warning.
for pages in man1 ru/man1; do
    for program in "$root"/usr/bin/*; do
        page="$root/usr/share/man/$pages/$(basename "$program").1.gz"
        [ -e "$page" ] || { fail "no manual page in $pages for $(basename "$program")"; continue; }
        lexgrog "$page" >/dev/null || fail "lexgrog finds no NAME section in $pages/$(basename "$page")"
        warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "$pages/$(basename "$page"): $warnings"
    done
done
echo "ok: manual pages"

# Installed and purged by dpkg itself, in a root with a database of its own:
# purging leaves no file behind.
dpkgroot="$work/dpkgroot"
mkdir -p "$dpkgroot/var/lib/dpkg/info" "$dpkgroot/var/lib/dpkg/updates"
touch "$dpkgroot/var/lib/dpkg/status"
dpkg=(dpkg --root="$dpkgroot" --force-depends --force-script-chrootless)
if "${dpkg[@]}" -i "$package" >"$work/dpkg" 2>&1; then
    [ -x "$dpkgroot/usr/bin/duruv" ] || fail "dpkg -i did not install /usr/bin/duruv"
    "${dpkg[@]}" --purge chemistry-tests >>"$work/dpkg" 2>&1 || fail "dpkg --purge failed: $(cat "$work/dpkg")"
    left=$(find "$dpkgroot" -mindepth 1 -not -path "$dpkgroot/var" -not -path "$dpkgroot/var/lib" \
        -not -path "$dpkgroot/var/lib/dpkg" -not -path "$dpkgroot/var/lib/dpkg/*")
    [ -z "$left" ] || fail "purging the package left: $left"
else
    fail "dpkg -i failed: $(cat "$work/dpkg")"
fi
echo "ok: dpkg installs the package and purges it without a trace"
finish
