# shellcheck shell=bash
# Shared by the Windows tests, after scriptlib.sh: a private Wine prefix in
# the work folder, made by wine_prefix, with no sound device, no menu entries
# or file associations in the host's desktop, no browser of the host started
# for a page, and no prompt for .NET or Gecko.
# wine runs a Windows program in it as on a Russian Windows (ANSI code page
# 1251, from a Russian locale made for the tests alone), and as another user
# when the tests run as root (root would read a file whatever its modes say).
# The tests run without a network (tools/test.sh starts them in a network
# namespace of their own). On exit every Wine process of the prefix is ended.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe,winebrowser.exe,winealsa.drv,winepulse.drv,wineoss.drv=d"
unset XDG_RUNTIME_DIR
: "${work:?winelib.sh needs scriptlib.sh first}"
mkdir -p "$work/home"
export HOME="$work/home" WINEPREFIX="$work/home/wine" WINEDEBUG=-all WINEARCH=win64
mkdir -p "$work/locale"
localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" || fail "localedef could not make a Russian locale"
as_wine_user=(env LOCPATH="$work/locale" LC_ALL=ru_RU.UTF-8)
if [ "$(id -u)" -eq 0 ]; then
    as_wine_user=(setpriv --reuid=65534 --regid=65534 --clear-groups "${as_wine_user[@]}")
    chown 65534:65534 "$work/home"
fi
trap '"${as_wine_user[@]}" wineserver -k 2>/dev/null; "${as_wine_user[@]}" wineserver -w 2>/dev/null
    end_marked "TEST_SCRIPT_RUN=$work"; rm -rf "$work"' EXIT

wine() {
    "${as_wine_user[@]}" /usr/lib/wine/wine64 "$@"
}

# wine_prefix: creates the prefix and waits until Wine's set-up has ended.
wine_prefix() {
    "${as_wine_user[@]}" wineboot -i >/dev/null 2>&1 || fail "wineboot -i failed"
    "${as_wine_user[@]}" wineserver -w
}

# end_programs: ends every Windows program of the prefix; after a failure,
# so that nothing waits on a window that nobody answers.
end_programs() {
    "${as_wine_user[@]}" wineserver -k 2>/dev/null
}

# windows_path UNIX-PATH: the path as the programs under Wine see it.
windows_path() {
    "${as_wine_user[@]}" winepath -w "$1" 2>/dev/null
}
