#!/usr/bin/env bash
# The Windows programs under Wine, as a school installs and uses them: the
# installer installs silently for all users; the programs are marked
# terminal-server aware; the installer and the uninstaller speak good Russian;
# the Start menu holds the guide and testcheck, whose console waits for
# Enter; with the bitmap fonts of a Windows in the prefix, a line of Cyrillic
# letters, a digit and a Latin letter is drawn in one font; each Start-menu
# shortcut starts its program in its sample test's folder, which shows the
# test's title and is taken to the results by keyboard and mouse with the
# expected score; the portable zip plays in a folder named in Cyrillic, and
# its command files start their programs from another drive letter; a broken
# test and every start-up error give the same texts as the Linux programs;
# testcheck.exe reports exactly what the Linux testcheck does, to a file and
# to a pipe; the uninstaller run from a copy waits until it has removed
# everything, and a new install right after it succeeds; uninstalling leaves
# nothing behind. Then the same install and uninstall for the current user
# alone.
# Runs under an X server of its own (tools/with-xvfb.sh), without a network.
#
# Usage: windows.sh PACKAGE-DIR PRODUCT SOURCE-DIR LINUX-BUILD-DIR
#   PACKAGE-DIR holds the installer and the zip (tools/windows-package.sh),
#   PRODUCT is the name of the folder installed, LINUX-BUILD-DIR the build
#   whose table of the programs names them and whose повторение and
#   testcheck give the texts to compare with.
set -uo pipefail
packages=$(realpath "$1")
product=$2
source=$3
linux=$4
# shellcheck source=tests/scriptlib.sh
. "$(dirname "$0")/scriptlib.sh"
# shellcheck source=tests/winelib.sh
. "$(dirname "$0")/winelib.sh"
# shellcheck source=tests/x11windows.sh
. "$(dirname "$0")/x11windows.sh"
export LC_ALL=C.UTF-8
tests=$(cd "$(dirname "$0")" && pwd)

# The programs of the build's table: file name, menu name, topic, look.
table="$linux/programs/programs.tsv"
mapfile -t names < <(program_column "$table" name)
mapfile -t titles < <(program_column "$table" title)
mapfile -t topics < <(program_column "$table" topic)
mapfile -t variants < <(program_column "$table" variant)
[ ${#names[@]} -gt 0 ] || fail "$table names no program"

installer=$(find "$packages" -maxdepth 1 -name 'chemistry-tests-*-setup.exe' | head -n 1)
zip=$(find "$packages" -maxdepth 1 -name 'chemistry-tests-*-windows.zip' | head -n 1)
if [ -z "$installer" ] || [ -z "$zip" ]; then
    fail "no installer and zip in $packages"
    finish
    exit
fi
cp "$installer" "$work/setup.exe"
chmod 644 "$work/setup.exe"

wine_prefix
drive_c="$WINEPREFIX/drive_c"
# The fonts of a Windows: its bitmap fonts ("MS Sans Serif" among them), in
# Wine's copies.
cp /usr/share/wine/fonts/*.fon "$drive_c/windows/Fonts/" 2>/dev/null
[ -f "$drive_c/windows/Fonts/sserife.fon" ] || fail "no Windows bitmap fonts in the prefix (fonts-wine)"
user=$("${as_wine_user[@]}" id -un)
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\chemistry-tests'

# passed WHAT: says that WHAT passed, when nothing failed since the last
# call.
checked=0
passed() {
    [ "$failures" -eq "$checked" ] && echo "ok: $*"
    checked=$failures
}

# snapshot: every file and folder of the prefix's drive C but the temporary
# folders, for what an install leaves behind.
snapshot() {
    find "$drive_c" -path '*/Temp' -prune -o -print | sort
}

# window_titled TITLE: the visible window titled TITLE, once it is mapped.
# Wine may take a minute on a busy machine to start a program.
window_titled() {
    timeout 300 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# until_ended PID: waits for the process to end, five minutes at most.
until_ended() {
    timeout 300 tail --pid="$1" -f /dev/null
}

# The main and exit buttons' top left corners of each look (A, then B), and
# the rectangle of the label's first two lines, which hold the results (the
# label is as high as its text); look I: the look of the I-th program.
main_button=("24 296" "16 304")
exit_button=("424 296" "520 304")
label=("24 0 505 42" "24 8 505 42")
look() { [ "${variants[$1]}" = A ] && echo 0 || echo 1; }

# expected_results FOLDER: the results' text for a student who answers 1
# everywhere in FOLDER's test.txt, as two lines.
expected_results() {
    iconv -f cp1251 -t utf-8 "$1/test.txt" | tr -d '\r' | awk '
        NR == 1 { next }
        part == "" { if (/^[.]/) part = "question"; next }
        part == "question" { if (/^[.]/) { n++; part = "answer"; answers = 0 }; next }
        /^[.,]/ { if (++answers == 1) total += substr($0, 2, 1); if (/^[.]/) part = "question" }
        END { print "Результаты тестирования: "; print "  всего баллов:  " total "  из возможных    " n }'
}

# settled WINDOW LOOK NAME: waits until the window's label shows a text and
# the window above its buttons (which the style may animate) has looked the
# same for a second, in three pictures half a second apart, its paint done;
# a minute at most. Leaves that picture in NAME.xwd.
settled() {
    local window=$1 look=$2 name=$3 same=0
    rm -f "$work/$name.xwd" "$work/$name.before.xwd"
    for _ in $(seq 120); do
        mv -f "$work/$name.xwd" "$work/$name.before.xwd" 2>/dev/null
        xwd -silent -id "$window" >"$work/$name.xwd" 2>/dev/null || return 1
        if [ -f "$work/$name.before.xwd" ] &&
            python3 "$tests/xwdregion.py" "$work/$name.xwd" "$work/$name.before.xwd" 0 0 551 288 >/dev/null; then
            same=$((same + 1))
        else
            same=0
        fi
        # shellcheck disable=SC2086 # the rectangle's four numbers
        [ "$same" -ge 2 ] && python3 "$tests/xwdregion.py" --drawn "$work/$name.xwd" ${label[$look]} && return 0
        sleep 0.5
    done
    return 1
}

# expected_picture NAME LOOK PROGRAM: NAME-expected.xwd, the window of
# PROGRAM (a Windows path) on a test whose introduction is the results'
# text expected of the test in $folder.
expected_picture() {
    local name=$1 look=$2 program=$3 window
    mkdir -p "$work/$name-expected"
    { printf 'Результат\r\n'; expected_results "$folder" | sed 's/$/\r/'; printf '.\r\nq\r\n.\r\na\r\n.1\r\n'; } \
        >"$work/$name-expected/test.txt"
    (cd "$work/$name-expected" && wine "$program") &
    window=$(window_titled Результат)
    if [ -z "$window" ]; then
        fail "$name: the program showed no introduction of the expected results"
        end_programs
    else
        settled "$window" "$look" "$name-expected" || fail "$name: the expected results were never shown whole"
        read -r x y <<<"${exit_button[$look]}"
        xdotool mousemove --window "$window" $((x + 10)) $((y + 10)) click 1
    fi
    wait
}

# plays NAME LOOK CWD START...: runs START (a command that starts a program
# on the sample test in $folder) in the folder CWD, and waits for the window
# with the test's title. Each question, once shown, is answered 1 on the
# keyboard and left with a mouse click on the main button. The results must
# show the picture of NAME-expected.xwd (expected_picture) in the label, and
# are left with Space. Fails unless the program ends.
plays() {
    local name=$1 look=$2 cwd=$3
    shift 3
    local title window pid question=0 current
    title=$(head -n 1 "$folder/test.txt" | tr -d '\r' | iconv -f cp1251 -t utf-8)
    (cd "$cwd" && "$@") &
    window=$(window_titled "$title")
    if [ -z "$window" ]; then
        fail "$name: no window titled '$title'"
        end_programs
        return
    fi
    pid=$(xdotool getwindowpid "$window")
    read -r x y <<<"${main_button[$look]}"
    until_still window_state "$window" || fail "$name: the introduction never settled"
    xdotool windowfocus --sync "$window" key space
    while :; do
        # Each step leads to the next question or to the results.
        question=$((question + 1))
        current=""
        for _ in $(seq 600); do
            current=$(xdotool getwindowname "$window" 2>/dev/null) || break
            [ "$current" = "Вопрос   $question" ] || [ "$current" = Результат ] && break
            sleep 0.1
        done
        case "$current" in
        Вопрос*)
            settled "$window" "$look" "$name-question" || fail "$name: $current was never shown whole"
            xdotool windowfocus --sync "$window" key 1 mousemove --window "$window" $((x + 20)) $((y + 10)) click 1
            ;;
        Результат)
            settled "$window" "$look" "$name-results"
            # shellcheck disable=SC2086 # the rectangle's four numbers
            python3 "$tests/xwdregion.py" "$work/$name-results.xwd" "$work/$name-expected.xwd" ${label[$look]} ||
                fail "$name: the results do not show '$(expected_results "$folder" | tr '\n' ' ')'"
            xdotool windowfocus --sync "$window" key space
            break
            ;;
        *)
            fail "$name: the window shows '$current' where a question or the results were due"
            kill "$pid" 2>/dev/null
            break
            ;;
        esac
    done
    until_ended "$pid" || {
        fail "$name: the program did not end after its results"
        end_programs
    }
}

# The silent install, for all users (Wine's user is an administrator).
before=$(snapshot)
wine "$work/setup.exe" /S || fail "the silent install failed"
installed="$drive_c/Program Files/$product"
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/$product"
mkdir -p "$work/zip"
(cd "$work/zip" && python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall()' "$zip") ||
    fail "the zip does not unpack"
unpacked=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d | head -n 1)
files_of() { (cd "$1" && find . -type f | sort); }
diff <(files_of "$unpacked") <(files_of "$installed" | grep -vx './uninstall.exe') >"$work/files" ||
    fail "the installed files are not those of the zip: $(cat "$work/files")"
wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 || fail "no entry in the list of installed programs"
passed "the silent install put $(files_of "$installed" | wc -l) files in place and its entry in the list"

# Every program is marked as one a Remote Desktop server may run as it is.
for program in "${names[@]}" testcheck; do
    [[ $(x86_64-w64-mingw32-objdump -p "$installed/$program.exe") == *TERMINAL_SERVICE_AWARE* ]] ||
        fail "$program.exe is not marked terminal-server aware"
done
passed "the programs are terminal-server aware"

# closes_on_key CASE TITLE KEY START...: START shows a window titled TITLE,
# whose program ends when KEY is pressed in it. The installer's windows and
# testcheck's console never look still (a caret blinks in them); their
# programs take the key whenever it comes, so it is pressed once the window
# shows.
closes_on_key() {
    local name=$1 title=$2 key=$3 window pid
    shift 3
    "$@" &
    window=$(window_titled "$title")
    if [ -z "$window" ]; then
        fail "$name: no window titled '$title'"
        end_programs
    else
        pid=$(xdotool getwindowpid "$window")
        xdotool windowfocus --sync "$window" key "$key"
        until_ended "$pid" || fail "$name: the window '$title' did not close with $key"
    fi
    wait
}
# NSIS ends a caption with a space.
closes_on_key "the installer" "Установка программ «$product» ?" Escape wine "$work/setup.exe"
closes_on_key "the uninstaller" "Удаление программ «$product» ?" Escape wine "$installed/uninstall.exe"
[ -f "$installed/uninstall.exe" ] || fail "the uninstaller, left with Escape, removed the programs"
passed "the installer and the uninstaller name the programs in good Russian"

# The teacher's tools in the Start menu: the Russian guide, a page made from
# README.ru.md, and testcheck, which started from the menu says how to use it
# and waits for Enter, as it does when a file is dropped on it.
for entry in "Проверка теста|testcheck.exe" "Посмотреть тест|testcheck.exe" "Посмотреть тест|--open" \
    "Руководство для учителя|руководство.html"; do
    python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
        "$menu/${entry%%|*}.lnk" "${entry#*|}" 2>/dev/null || fail "no Start-menu entry ${entry%%|*} for ${entry#*|}"
done
while IFS= read -r heading; do
    grep -qF "<h2>${heading#\#\# }</h2>" "$installed/руководство.html" 2>/dev/null ||
        fail "the guide's page has no heading '${heading#\#\# }'"
done < <(grep '^## [^`*_]*$' "$source/README.ru.md")
# Every link and picture of the page that is not on the web is a file installed.
while IFS= read -r target; do
    [ -f "$installed/$target" ] || fail "the guide's page points to $target, which is not installed"
done < <(grep -o '\(href\|src\)="[^"#:]*"' "$installed/руководство.html" | cut -d'"' -f2)
# testcheck's console stays until Enter is pressed in it.
closes_on_key "the Start-menu entry" '.*testcheck\.exe' Return wine start /unix "$menu/Проверка теста.lnk"
closes_on_key "a file dropped on testcheck.exe" '.*testcheck\.exe' Return wine start "$(windows_path "$installed/testcheck.exe")" \
    "$(windows_path "$installed/examples/${topics[1]}/test.txt")"
closes_on_key "the preview's entry" '.*testcheck\.exe' Return wine start /unix "$menu/Посмотреть тест.lnk"
# A test dropped on the preview's entry: testcheck --open makes its page in a
# temporary folder and hands it to the browser, which Wine has none of here.
closes_on_key "a test dropped on the preview's entry" '.*testcheck\.exe' Return wine start /unix "$menu/Посмотреть тест.lnk" \
    "$(windows_path "$installed/examples/${topics[1]}/test.txt")"
page=$(find "$drive_c" -path "*/Temp/testcheck-*/${topics[1]}/index.html" 2>/dev/null | head -n 1)
if [ -z "$page" ] || ! grep -q 'src="green-q001.png"' "$page"; then
    fail "a test dropped on the preview's entry made no page with its screens"
fi
passed "the Start menu holds the guide, testcheck and its preview, which wait for Enter in their console"

# One font in a line: Cyrillic letters beside a digit and a Latin letter, with
# the bitmap "MS Sans Serif" of Windows in place.
mkdir -p "$work/cases/font"
printf '\xd8\xf0\xe8\xf4\xf2\r\n\xc6 8 \xcd H\r\n.\r\nq\r\n.\r\na\r\n.1\r\n' >"$work/cases/font/test.txt"
(cd "$work/cases/font" && wine "$installed/${names[1]}.exe") &
window=$(window_titled Шрифт)
if [ -z "$window" ]; then
    fail "one font: the program showed no introduction"
    end_programs
else
    settled "$window" "$(look 1)" font || fail "one font: the introduction was never shown whole"
    # shellcheck disable=SC2086 # the rectangle's four numbers
    python3 "$tests/onefont.py" "$work/font.xwd" ${label[$(look 1)]} >"$work/font" ||
        fail "one font: «Ж 8 Н H» is not drawn in one font: $(cat "$work/font")"
    read -r x y <<<"${exit_button[$(look 1)]}"
    xdotool mousemove --window "$window" $((x + 10)) $((y + 10)) click 1
fi
wait
passed "Cyrillic letters, a digit and a Latin letter are drawn in one font"

for i in "${!names[@]}"; do
    folder="$installed/examples/${topics[$i]}"
    expected_picture "${names[$i]}" "$(look "$i")" "$(windows_path "$installed/${names[$i]}.exe")"
    plays "${names[$i]}" "$(look "$i")" "$work" wine start /unix "$menu/${titles[$i]}.lnk"
done
passed "the shortcuts start their programs on their sample tests, to the expected results"

# The portable zip, unpacked in a folder named in Cyrillic, plays there.
cyrillic="$work/zip/Мои тесты"
mkdir -p "$cyrillic"
cp "$source/examples/amines/test.txt" "$cyrillic/"
folder=$cyrillic
expected_picture "a folder named in Cyrillic" 1 "$(windows_path "$unpacked/duruv.exe")"
plays "a folder named in Cyrillic" 1 "$cyrillic" wine "$(windows_path "$unpacked/duruv.exe")"
passed "a program of the zip plays a test in a folder named in Cyrillic"

# The zip on a USB stick, at a drive letter of its own: the command file
# beside a sample test starts its program on that test; a copy of it in a
# test's folder of one's own, with the programs' folder named from the drive's
# root as the guide says, starts the program on that test.
stick="$work/stick"
mkdir -p "$stick/Мои тесты"
cp -r "$unpacked" "$stick/"
ln -s "$stick" "$WINEPREFIX/dosdevices/e:"
portable="E:\\$(basename "$unpacked")"
programs_line="set \"programs=%~d0\\\\$(basename "$unpacked")\""
sed "s/^set \"programs=.*/$programs_line\r/" \
    "$unpacked/examples/${topics[1]}/${names[1]}.cmd" >"$stick/Мои тесты/${names[1]}.cmd"
printf 'Свой тест\r\n.\r\nq\r\n.\r\na\r\n.1\r\n' | iconv -t cp1251 >"$stick/Мои тесты/test.txt"
# starts_test NAME LOOK TITLE START...: START shows a program's window titled
# TITLE, and the program ends on a click of its exit button.
starts_test() {
    local name=$1 look=$2 title=$3 window pid
    shift 3
    "$@" &
    window=$(window_titled "$title")
    if [ -z "$window" ]; then
        fail "$name: no window titled '$title'"
        end_programs
    else
        pid=$(xdotool getwindowpid "$window")
        until_still window_state "$window" || fail "$name: the window never settled"
        read -r x y <<<"${exit_button[$look]}"
        xdotool mousemove --window "$window" $((x + 10)) $((y + 10)) click 1
        until_ended "$pid" || fail "$name: the program did not end"
    fi
    wait
}
starts_test "${names[0]}.cmd on drive E:" "$(look 0)" \
    "$(head -n 1 "$installed/examples/${topics[0]}/test.txt" | tr -d '\r' | iconv -f cp1251 -t utf-8)" \
    wine cmd /c "$portable\\examples\\${topics[0]}\\${names[0]}.cmd"
starts_test "a copy of ${names[1]}.cmd in a test's own folder" "$(look 1)" "Свой тест" \
    wine cmd /c "E:\\Мои тесты\\${names[1]}.cmd"
passed "the command files start their programs on their tests from drive E:"

# as_linux_paths FOLDER: the Windows programs' output on standard input, with
# FOLDER named as on Linux where it is named with a drive letter (with
# either separator), and LF for CR LF.
as_linux_paths() {
    local windows_folder backslashes slashes
    windows_folder=$(windows_path "$1")
    backslashes=${windows_folder//\\/\\\\} slashes=${windows_folder//\\//}
    sed -e 's/\r$//' -e "s|$backslashes|$1|g" -e "s|$slashes|$1|g" -e "s|$1\\\\|$1/|g"
}

# same_texts CASE FOLDER ERROR-NAME [TITLE]: the Windows and the Linux
# повторение, started in FOLDER (and, given the TITLE of a test that breaks
# inside, taken into the test with Space), each give a box titled ERROR-NAME
# (left with Enter), exit non-zero and write the same text to standard
# error; where windows_wording is set, the Linux text as that sed script
# words it for Windows.
same_texts() {
    local name=$1 folder=$2 error=$3 title=${4:-} box window
    for side in windows linux; do
        if [ "$side" = windows ]; then
            (cd "$folder" && wine "$installed/${names[0]}.exe" 2>"$work/$side.stderr") &
        else
            (cd "$folder" && exec "${as_wine_user[@]}" env XDG_RUNTIME_DIR="$HOME/runtime" \
                "$work/linux/${names[0]}" 2>"$work/$side.stderr") &
        fi
        local pid=$!
        if [ -n "$title" ]; then
            window=$(window_titled "$title")
            [ -n "$window" ] && until_still window_state "$window" && xdotool windowfocus --sync "$window" key space
        fi
        box=$(window_titled "$error")
        if [ -z "$box" ]; then
            fail "$name: $side: no box titled '$error'"
            kill "$pid" 2>/dev/null
            end_programs
        else
            xdotool windowfocus --sync "$box" key Return
        fi
        wait "$pid" && fail "$name: $side: exit status 0"
    done
    as_linux_paths "$folder" <"$work/windows.stderr" >"$work/windows.text"
    diff <(sed "${windows_wording:-}" "$work/linux.stderr") "$work/windows.text" >"$work/texts" ||
        fail "$name: the texts differ from Linux's: $(cat "$work/texts")"
    passed "$name: $error, as on Linux"
}

# The start-up errors, and a test that breaks inside. Wine's user starts a
# copy of the Linux program: the build may lie in a folder that only its
# owner may enter.
mkdir -p "$work/linux"
cp "$linux/programs/${names[0]}" "$work/linux/"
mkdir -p "$work/cases/missing" "$work/cases/folder/test.txt" "$work/cases/locked" "$work/cases/empty" \
    "$work/cases/controls" "$HOME/runtime"
chmod 700 "$HOME/runtime"
[ "$(id -u)" -ne 0 ] || chown 65534:65534 "$HOME/runtime"
printf 'Locked\r\n.\r\nq\r\n.\r\n.1\r\n' >"$work/cases/locked/test.txt"
chmod 000 "$work/cases/locked/test.txt"
: >"$work/cases/empty/test.txt"
printf 'Controls\r\n.\r\nq\r\n.\r\na\r\n,\0x\xE2\x80\xAEy\r\n' >"$work/cases/controls/test.txt"
# On Windows a program's folder is set in its shortcut alone.
windows_wording='s/Если она запущена из меню, .*/Если она запущена с ярлыка, проверьте поле «Рабочая папка» в свойствах ярлыка./'
same_texts "no test.txt in the working folder" "$work/cases/missing" "Файл не найден"
windows_wording=
same_texts "test.txt is a folder" "$work/cases/folder" "Файл не читается"
same_texts "test.txt may not be read" "$work/cases/locked" "Файл не читается"
same_texts "an empty test.txt" "$work/cases/empty" "Чтение за концом файла"
same_texts "a NUL and a right-to-left override" "$work/cases/controls" "Несоответствие типа" Controls

# testcheck.exe reports what the Linux testcheck does, byte for byte but the
# line endings and the folder separators, for the sample tests (in their
# folders) and the reader's seed inputs: to a file as UTF-8 behind a byte
# order mark, to a pipe in the console's code page (866 on a Russian Windows,
# "?" for a character it lacks).
mkdir -p "$work/checked"
cp -r "$source/examples/." "$work/checked/"
cp "$source"/fuzz/corpus/* "$work/checked/"
fixtures=()
while IFS= read -r fixture; do
    fixtures+=("$fixture")
done < <(cd "$work/checked" && find . -type f | sed 's|^\./||' | sort)
(cd "$work/checked" && "$linux/testcheck/testcheck" "${fixtures[@]}" >"$work/linux.out" 2>"$work/linux.err")
linux_status=$?
# Windows is given the names with its own separator, and names them so.
windows_names=()
for fixture in "${fixtures[@]}"; do
    windows_names+=("${fixture//\//\\}")
done
(cd "$work/checked" && wine "$installed/testcheck.exe" "${windows_names[@]}" >"$work/windows.out" 2>"$work/windows.err")
windows_status=$?
[ "$windows_status" -eq "$linux_status" ] || fail "testcheck.exe exits $windows_status, testcheck $linux_status"
# as_linux_report: testcheck.exe's report on standard input as testcheck's.
as_linux_report() {
    as_linux_paths "$work/checked" | sed 's|^\(Файл: [a-z]*\)\\|\1/|; s|^\([a-z]*\)\\test\.txt:|\1/test.txt:|'
}
for stream in out err; do
    [ ! -s "$work/linux.$stream" ] || [ "$(head -c 3 "$work/windows.$stream" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        fail "testcheck.exe's standard $stream, written to a file, does not begin with a byte order mark"
    tail -c +4 "$work/windows.$stream" | as_linux_report >"$work/windows.$stream.text"
    cmp -s "$work/linux.$stream" "$work/windows.$stream.text" ||
        fail "testcheck.exe's standard $stream differs: $(diff "$work/linux.$stream" "$work/windows.$stream.text" | head -n 20)"
done
(cd "$work/checked" && wine "$installed/testcheck.exe" "${windows_names[@]}" 2>/dev/null | cat >"$work/windows.piped")
in_cp866='import sys; sys.stdout.write(open(sys.argv[1], "rb").read().decode(sys.argv[2]).encode("cp866", "replace").decode("cp866"))'
python3 -c "$in_cp866" "$work/windows.piped" cp866 | as_linux_report >"$work/windows.piped.text"
python3 -c "$in_cp866" "$work/linux.out" utf-8 >"$work/linux.piped"
cmp -s "$work/linux.piped" "$work/windows.piped.text" ||
    fail "testcheck.exe's report to a pipe is not testcheck's in code page 866: $(diff "$work/linux.piped" "$work/windows.piped.text" | head -n 20)"
passed "testcheck.exe reports ${#fixtures[@]} files as testcheck does (exit $windows_status), to a file and to a pipe"

# uninstalls INSTALLED MENU KEY: the uninstaller of INSTALLED, run silently,
# leaves no file, folder, shortcut or entry behind it.
uninstalls() {
    local installed=$1 key=$2
    wine "$installed/uninstall.exe" /S || fail "the uninstaller failed"
    # It copies itself out of the folder it removes and goes on from there.
    timeout 300 "${as_wine_user[@]}" wineserver -w || fail "the uninstaller did not end"
    diff <(echo "$before") <(snapshot) >"$work/left" || fail "uninstalling left: $(cat "$work/left")"
    wine reg query "$key" >/dev/null 2>&1 && fail "uninstalling left the entry $key"
}
# An administrator's script that uninstalls and at once installs again: the
# uninstaller started from a copy with _?= and the installed folder removes
# everything before it returns, so the new install finds nothing in its way.
temp=$("${as_wine_user[@]}" winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')" 2>/dev/null)
"${as_wine_user[@]}" mkdir -p "$temp"
"${as_wine_user[@]}" cp "$installed/uninstall.exe" "$temp/uninstall-chemistry-tests.exe"
INSTALLED=$(windows_path "$installed") wine cmd /c \
    "$(windows_path "$temp/uninstall-chemistry-tests.exe")" /S '_?=%INSTALLED%' || fail "the uninstaller's copy failed"
[ -e "$installed" ] && fail "the uninstaller's copy returned before it removed $installed"
[ -e "$menu" ] && fail "the uninstaller's copy returned before it removed the Start-menu folder"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the uninstaller's copy returned before it removed its entry"
"${as_wine_user[@]}" rm -f "$temp/uninstall-chemistry-tests.exe"
wine "$work/setup.exe" /S || fail "the silent install right after the uninstaller failed"
diff <(files_of "$unpacked") <(files_of "$installed" | grep -vx './uninstall.exe') >"$work/files" ||
    fail "the install right after the uninstaller put other files in place: $(cat "$work/files")"
passed "the uninstaller run from a copy waits until it has removed everything; installing at once succeeds"

uninstalls "$installed" "$uninstall_key"
passed "uninstalling for all users left nothing behind"

# For the current user alone.
wine "$work/setup.exe" /S /CurrentUser || fail "the silent install for the current user failed"
installed="$drive_c/users/$user/AppData/Local/Programs/$product"
menu="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/$product"
[ -f "$installed/${names[1]}.exe" ] || fail "no ${names[1]}.exe in the current user's programs"
[ -d "$drive_c/Program Files/$product" ] && fail "installed for the current user, but under Program Files"
folder="$installed/examples/${topics[1]}"
expected_picture "${names[1]} of the current user" "$(look 1)" "$(windows_path "$installed/${names[1]}.exe")"
plays "${names[1]} of the current user" "$(look 1)" "$work" wine start /unix "$menu/${titles[1]}.lnk"
uninstalls "$installed" "${uninstall_key/HKLM/HKCU}"
passed "installed for the current user alone, and uninstalled without a trace"
finish
