#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds the Debian package,
# then checks that both hold the four programs, their icon and their desktop
# entries.
set -uo pipefail
build=$1
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"

expected=(
    bin/повторение bin/duruv bin/dododi bin/Zorevoriruri
    share/pixmaps/testprogram.xpm
    share/applications/повторение.desktop share/applications/duruv.desktop
    share/applications/dododi.desktop share/applications/Zorevoriruri.desktop
)

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "cmake --install failed"
for file in "${expected[@]}"; do
    [ -e "$work/prefix/$file" ] || fail "not installed: $file"
done
declare -A titles=([повторение]=Повторение [duruv]=Амины [dododi]=Спирты [Zorevoriruri]=Углеводороды)
for program in "${!titles[@]}"; do
    [ -x "$work/prefix/bin/$program" ] || fail "not a program: bin/$program"
    entry="$work/prefix/share/applications/$program.desktop"
    grep -qx "Exec=$program" "$entry" || fail "$program.desktop does not start $program"
    grep -qx "Name=${titles[$program]}" "$entry" || fail "$program.desktop is not named ${titles[$program]}"
    grep -q '^Comment=.' "$entry" || fail "$program.desktop has no comment"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "$program.desktop is not valid"
    fi
done

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null) || fail "cpack failed"
package=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)
if [ -z "$package" ]; then
    fail "no Debian package was built"
else
    contents=$(dpkg-deb -c "$package")
    for file in "${expected[@]}"; do
        grep -q "/usr/$file\$" <<<"$contents" || fail "not in the package: /usr/$file"
    done
    echo "built $(basename "$package")"
fi
finish
