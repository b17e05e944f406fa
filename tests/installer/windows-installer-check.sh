#!/usr/bin/env bash
# pcalc.exe, its zip and its installer as a Windows user meets them, under
# Wine on the display and in the Wine prefix the caller has set up
# (DISPLAY, WINEPREFIX; no Windows program of its own running), after the
# build in BUILD:
#   - the icon is what its artwork gives now (scripts/windows-icon.py), and
#     pcalc.exe, the installer and the uninstaller carry every size of it;
#   - pcalc.exe's PE time stamp is SOURCE_DATE_EPOCH, else the commit's date;
#   - pcalc.exe's and the installer's version, as Windows reads it, in Russian;
#   - the zip holds one folder, pcalc-VERSION, with pcalc.exe and no DLL, a
#     README.txt in Russian with CR LF line ends naming the files as they are, and the
#     licence; the zip and the installer are under 10 MB each;
#   - the installer's pages say in Russian what they should (their texts read
#     from its header: tests/installer/nsis-strings.py), and what it prints on its
#     progress page is no English;
#   - on the screen: Cancel asks first and quits when told to, leaving
#     nothing; Enter through welcome, licence, folder and progress to the
#     last page, whose "Запустить pcalc" starts the installed pcalc, which
#     computes 2+2; the pages are left as installer-*.png in BUILD;
#   - the uninstall entry names its icon and size; the silent uninstall of
#     README.txt (_?=) returns once the files are gone, and its lines leave
#     no file, Temp included, and no registry value; the plain silent one
#     leaves only what NSIS leaves, which is named;
#   - a second build in AGAIN gives the same bytes for all three.
#   windows-installer-check.sh BUILD AGAIN
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$1 again=$2
JOBS=${JOBS:-$(nproc)}
[[ -n ${WINEPREFIX:-} && -n ${DISPLAY:-} ]] || { echo "windows-installer-check: set DISPLAY and WINEPREFIX" >&2; exit 1; }
bash "$ROOT/scripts/deps.sh" librsvg2-bin icoutils >/dev/null
work=$(mktemp -d)
xclip_pid='' setup_pid=''
cleanup() {
  for pid in $xclip_pid $setup_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

exe=$build/ui/pcalc.exe
setup=$(echo "$build"/dist/pcalc-*-setup.exe)
zip=$(echo "$build"/dist/pcalc-*-windows-x86_64.zip)
version=${setup##*/pcalc-}
version=${version%-setup.exe}

echo "--- the icon"
python3 "$ROOT/scripts/windows-icon.py" --check
# Each image of an .ico, as PNG files named by size, in folder $2.
images() {
  mkdir -p "$2"
  icotool -x -o "$2" "$1"
  (cd "$2" && for f in *.png; do mv "$f" "$(sed -E 's/.*_([0-9]+x[0-9]+)x32\.png$/\1.png/' <<<"$f")"; done)
}
images "$ROOT/dist/windows/pcalc.ico" "$work/icon"
sizes=$(find "$work/icon" -name '*.png' -printf '%f\n' | sed 's/x.*//' | sort -n | tr '\n' ' ')
[[ $sizes == "16 20 24 32 40 48 64 256 " ]] || fail "pcalc.ico has the sizes $sizes"
carries() {  # name, PE file: its group icon holds the very images of pcalc.ico
  wrestool -x -t14 "$2" >"$work/$1.ico" 2>/dev/null || fail "$1 has no icon"
  images "$work/$1.ico" "$work/$1"
  diff -r "$work/icon" "$work/$1" >/dev/null || fail "$1's icon is not pcalc.ico: $(diff -rq "$work/icon" "$work/$1")"
  echo "$1: the icon at ${sizes% } px"
}
carries pcalc.exe "$exe"
carries "$(basename "$setup")" "$setup"
file -b "$work/icon/256x256.png" | grep -q '^PNG' || fail "the 256 px image is not a PNG"

echo "--- pcalc.exe's time stamp"
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$ROOT" log -1 --format=%ct)}
stamp=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Time\/Date stamp\s*//p')
[[ $((16#$stamp)) == "$epoch" ]] || fail "pcalc.exe's PE time stamp is 0x$stamp, not $epoch"
echo "pcalc.exe linked on $(date -u -d "@$epoch" '+%F %T') UTC (0x$stamp), the commit's date"

echo "--- the version, as Windows reads it (tools/winversion)"
# Explorer's properties and Task Manager show its Russian block.
version_of() { wine "$build/tools/winversion.exe" "$1" 2>/dev/null | tr -d '\r' >"$work/version.txt" || fail "no version resource in $1"; }
shows() {  # what, lines...
  local what=$1 line
  shift
  for line in "$@"; do
    grep -qxF -- "$line" "$work/version.txt" || fail "$what's version has no '$line': $(cat "$work/version.txt")"
  done
}
version_of "$exe"
[[ $(grep -c '^translation' "$work/version.txt") == 1 ]] || fail "pcalc.exe's version is not in one language: $(cat "$work/version.txt")"
shows pcalc.exe 'translation 0419 04b0' 'FileDescription: Калькулятор действительных чисел с основанием от 2 до 16' \
  'ProductName: pcalc' 'CompanyName: pcalc developers' "FileVersion: $version" "OriginalFilename: pcalc.exe"
grep -E '^(FileDescription|LegalCopyright):' "$work/version.txt"
version_of "$setup"
grep -q '^translation 0419 ' "$work/version.txt" || fail "the installer's version is not Russian: $(cat "$work/version.txt")"
shows "$(basename "$setup")" 'FileDescription: Установка pcalc' 'ProductName: pcalc'

echo "--- the zip and the sizes"
for file in "$zip" "$setup"; do
  (($(stat -c %s "$file") < 10000000)) || fail "$(basename "$file") is $(stat -c %s "$file") bytes, not under 10 MB"
done
listing=$(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$zip")
top=pcalc-$version
expected=$(printf '%s\n' "$top/" "$top/pcalc.exe" "$top/README.txt" "$top/LICENSE.txt")
[[ $listing == "$expected" ]] || fail "the zip holds: $listing"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$work/zip"
readme=$work/zip/$top/README.txt
if grep -q $'[^\r]$' "$readme" || grep -q '^$' "$readme"; then fail "README.txt has lines without CR LF"; fi
# Russian, as UTF-8 with the mark by which every Notepad knows it: every line
# of prose (not a command or a name of a file) has a Russian word.
[[ $(head -c3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "README.txt does not start with UTF-8's byte order mark"
if tr -d '\r' <"$readme" | sed '1s/^\xef\xbb\xbf//' | grep -vE '^(  |$)' | LC_ALL=C.UTF-8 grep -vP '\p{Cyrillic}'; then
  fail "README.txt has lines in no Russian (above)"
fi
cmp "$work/zip/$top/pcalc.exe" "$exe" || fail "the zip's pcalc.exe is not the one built"
while read -r name; do
  [[ -f $build/dist/$name ]] || fail "README.txt names $name, which is not built"
done < <(grep -oE 'pcalc-[^ ]*\.(exe|zip)' "$readme" | sort -u)
echo "$(basename "$zip") ($(stat -c %s "$zip") bytes): $top\\ with pcalc.exe, README.txt (CR LF), LICENSE.txt"
echo "$(basename "$setup"): $(stat -c %s "$setup") bytes"

echo "--- the installer's texts"
# Each a whole text of the installer (a page's title, a button, the question
# before Cancel quits); {lang N} is the program's name.
texts() { python3 "$ROOT/tests/installer/nsis-strings.py" "$1" >"$work/$2.txt" || fail "cannot read the texts of $1"; }
has() {  # what, file, texts...
  local what=$1 file=$2 text
  shift 2
  for text in "$@"; do
    grep -qxF -- "$text" "$work/$file.txt" || fail "the $what has no text '$text'"
  done
}
texts "$setup" setup
has installer setup 'Установка {lang 2}' 'Вас приветствует мастер установки {lang 40}' \
  'Лицензионное соглашение' 'Принима&ю' 'Выбор папки установки' 'Копирование файлов' \
  'Завершение работы мастера установки {lang 40}' 'Запустить pcalc' '&Готово' \
  'Вы действительно хотите отменить установку {lang 2}?'
# The licence page shows LICENSE itself.
grep -qxF -- "$(tr -d '\r' <"$ROOT/LICENSE" | sed -z 's/\n/\\n/g')" "$work/setup.txt" ||
  fail "the licence page does not show LICENSE"
if grep -E '^(Installation Folder|Welcome to|License Agreement|Choose Install Location)' "$work/setup.txt"; then
  fail "the installer has English page texts (above)"
fi
# The progress page's status line shows what the code prints as it works
# (DetailPrint, the include files' code too): none of it may be English.
python3 "$ROOT/tests/installer/nsis-strings.py" --details "$setup" >"$work/details.txt" ||
  fail "cannot read what the installer prints"
if sed -E 's/\{(var|lang|shell) [0-9]+\}//g' "$work/details.txt" | LC_ALL=C.UTF-8 grep -P '[A-Za-z]' | LC_ALL=C.UTF-8 grep -vP '\p{Cyrillic}'; then
  fail "the progress page prints English (above)"
fi
echo "welcome, licence (LICENSE's text), folder, progress and finish pages in Russian, 'Запустить pcalc', a question before Cancel"

# The installer's window: its title, and whether a question box is open too.
caption="Установка pcalc"
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }
wait_for() {  # count, title: waits until that many windows have it
  for _ in $(seq 200); do
    (($(windows "$2" | wc -l) == $1)) && return
    sleep 0.05
  done
  return 1
}
xkeys() { /usr/bin/python3 "$ROOT/tests/layout/xkeys.py" "$@"; }
xkeys group 0 >/dev/null || fail "the us group did not lock"
press() {  # window, key codes: focused, the keys sent
  timeout 5 xdotool windowfocus --sync "$1" || fail "the window $1 took no focus"
  xkeys send 0 "${@:2}" || fail "keys not sent"
}
# Pixels that differ between two shots (all of them when one is missing).
differ() { compare -metric AE "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }
# A shot of window $1 as $2, once it shows something other than $3 and has
# stayed the same for three shots (half a second), but for a blinking caret.
settled() {
  local same=0 last=$work/last.png
  rm -f "$last"
  for _ in $(seq 80); do
    import -window "$1" "$2" 2>/dev/null || true
    if [[ -f $last ]] && (($(differ "$2" "$last") < 40)) && { [[ -z ${3:-} ]] || (($(differ "$2" "$3") >= 40)); }; then
      same=$((same + 1))
      ((same < 2)) || return 0
    else
      same=0
    fi
    cp "$2" "$last" 2>/dev/null || true
    sleep 0.25
  done
  fail "the installer's window did not settle on a new page"
}

users=$WINEPREFIX/drive_c/users/$(id -un)
installed=$users/AppData/Local/Programs/pcalc
menu_entry=$users/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/pcalc.lnk
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\io.github.pcalc'
# Everything in the user's part of the prefix, Temp included, with the
# registry's lines that name pcalc.
snapshot() {
  (cd "$users" && find . | sort) >"$work/files-$1"
  grep -i pcalc "$WINEPREFIX/user.reg" >"$work/reg-$1" || true
}
nothing_left() {  # after what
  wineserver -w
  snapshot after
  diff "$work/files-before" "$work/files-after" >"$work/left" || fail "$1 left files (> ones): $(cat "$work/left")"
  cmp -s "$work/reg-before" "$work/reg-after" || fail "$1 left registry values: $(cat "$work/reg-after")"
}
# Wine's processes are waited for with wineserver -w, which a persistent
# server (wineserver -p) never lets return: the caller's is ended first.
wineserver -k 2>/dev/null || true
wineserver -w
snapshot before

echo "--- on the screen: Cancel asks first"
title='Интерфейс р-ичного калькулятора'
wine "$setup" >"$work/setup.log" 2>&1 &
setup_pid=$!
wait_for 1 "$caption" || fail "the installer's window did not appear"
window=$(windows "$caption")
settled "$window" "$build/installer-welcome.png"
press "$window" 9  # Escape: Cancel
wait_for 2 "$caption" || fail "Cancel quit without a question"
import -window root "$build/installer-cancel.png"
question=$(windows "$caption" | grep -vx "$window")
press "$question" 36  # Return: yes, quit
timeout 20 tail --pid="$setup_pid" -f /dev/null || fail "the installer did not quit after the question"
setup_pid=''
nothing_left "the cancelled installer"
echo "Cancel asked, then quit, leaving nothing"

echo "--- on the screen: Enter through the pages, and 'Запустить pcalc'"
wine "$setup" >"$work/setup.log" 2>&1 &
setup_pid=$!
wait_for 1 "$caption" || fail "the installer's window did not appear"
window=$(windows "$caption")
settled "$window" "$work/page.png"
for page in licence folder finish; do
  press "$window" 36
  settled "$window" "$build/installer-$page.png" "$work/page.png"
  cp "$build/installer-$page.png" "$work/page.png"
done
press "$window" 36  # Готово, with "Запустить pcalc" ticked
timeout 20 tail --pid="$setup_pid" -f /dev/null || fail "the installer did not end on Готово"
setup_pid=''
wait_for 1 "$title" || fail "'Запустить pcalc' did not start pcalc"
for file in pcalc.exe LICENSE.txt README.txt uninstall.exe; do
  [[ -f $installed/$file ]] || fail "the installer did not put $file in $installed"
done
cmp "$installed/pcalc.exe" "$exe" || fail "the installed pcalc.exe is not the one built"
[[ -f $menu_entry ]] || fail "no Start-menu entry"
echo "pages shown: installer-{welcome,licence,folder,finish}.png in $build"

# shellcheck source=scripts/lib/clipboard.sh
source "$ROOT/scripts/lib/clipboard.sh"
app=$(windows "$title")
press "$app" 11 86 11 104  # 2 KP_Add 2 KP_Enter
text=''
for _ in $(seq 20); do
  offer "(nothing copied)"
  press "$app" 37+54  # Ctrl+C
  for _ in $(seq 20); do
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || text=''
    [[ -n $text && $text != "(nothing copied)" ]] && break 2
    sleep 0.05
  done
done
[[ $text == ' 4 ' ]] || fail "the pcalc that 'Запустить pcalc' started does not compute 2+2: '$text'"
kill "$xclip_pid" 2>/dev/null || true
press "$app" 64+70  # Alt+F4 ends it
wait_for 0 "$title" || fail "the installed pcalc did not end"
echo "the pcalc it started computed 2+2 = 4 and ended"

echo "--- the uninstall entry"
wine reg query "$uninstall_key" >"$work/key" 2>&1 || fail "no uninstall entry under $uninstall_key"
value() { tr -d '\r' <"$work/key" | sed -nE "s/^ +$1 +REG_[A-Z_]+ +//p"; }
icon=$(value DisplayIcon) size=$(value EstimatedSize)
[[ $icon == *'\pcalc.exe,0' ]] || fail "DisplayIcon is '$icon'"
kib=$(du -k --apparent-size -c "$installed"/* | tail -n1 | cut -f1)
((size > 0 && (size - kib) ** 2 <= 4)) || fail "EstimatedSize is $size KiB, the folder $kib KiB"
echo "DisplayIcon $icon, EstimatedSize $((size)) KiB (the folder: $kib KiB)"
carries uninstall.exe "$installed/uninstall.exe"
texts "$installed/uninstall.exe" uninstall
has uninstaller uninstall 'Вы действительно хотите отменить удаление {lang 2}?'

echo "--- README.txt's silent uninstall (_?=), then its silent install"
# Its lines as they stand, run by Wine's cmd in the folder of the installer.
sed -nE 's/^  (start|del|rmdir|set) /\1 /p' "$readme" >"$work/uninstall.cmd"
(($(wc -l <"$work/uninstall.cmd") == 5)) || fail "README.txt's uninstall is not the five lines expected"
grep -q '_?=' "$work/uninstall.cmd" || fail "README.txt's uninstall does not wait (_?=)"
head -n2 "$work/uninstall.cmd" >"$work/uninstaller.cmd"
sed 2d "$work/uninstall.cmd" >"$work/after.cmd"
(cd "$work" && wine cmd /c uninstaller.cmd >"$work/uninstall.log" 2>&1) || fail "the uninstaller failed: $(cat "$work/uninstall.log")"
# Right after it returned, before Wine's other processes are waited for.
for file in pcalc.exe LICENSE.txt README.txt; do
  [[ ! -e $installed/$file ]] || fail "$file is still there when the uninstaller has returned"
done
[[ -f $installed/uninstall.exe ]] || fail "the uninstaller started with _?= removed itself"
(cd "$work" && wine cmd /c after.cmd >"$work/uninstall.log" 2>&1) || true
nothing_left "README.txt's uninstall"
echo "the files gone when it returned; after its lines no file (Temp included), no registry value"

setup_line=$(sed -nE 's/^  (pcalc-[^ ]*-setup\.exe \/S)\r?$/\1/p' "$readme")
[[ -n $setup_line ]] || fail "README.txt gives no silent install"
(cd "$build/dist" && wine cmd /c "$setup_line" >"$work/setup.log" 2>&1) || fail "'$setup_line' failed"
wineserver -w
[[ -f $installed/pcalc.exe && -f $menu_entry ]] || fail "'$setup_line' installed nothing"
echo "'$setup_line' installed pcalc"

echo "--- the plain silent uninstall, as Settings > Apps runs it"
wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w  # the uninstaller runs on from a copy of itself
snapshot after
{ diff "$work/files-before" "$work/files-after" || true; } | sed -n 's/^> //p' >"$work/left"
# NSIS's uninstaller copies itself to Temp\~nsuN.tmp and runs from there, so
# that it can remove its own file, and returns at once; the copy cannot
# remove itself or the folder it runs in and has Windows remove both at the
# next restart, the folder first, while the copy is still in it: so the
# restart leaves the folder, empty. README.txt's uninstall leaves nothing.
nsu='^\./(AppData/Local/)?Temp/~nsu[0-9A-Z]*\.tmp'
if grep -vE "$nsu(/[A-Za-z_]+\.exe)?\$" "$work/left"; then fail "the uninstall left files (above)"; fi
cmp -s "$work/reg-before" "$work/reg-after" || fail "the uninstall left registry values: $(cat "$work/reg-after")"
tr -d '\r' <"$WINEPREFIX/system.reg" | grep -A3 PendingFileRenameOperations | grep -qi '~nsu' ||
  fail "the uninstall left $(tr '\n' ' ' <"$work/left")without having it removed at the next restart"
wine wineboot --restart >/dev/null 2>&1
wineserver -w
snapshot after
{ diff "$work/files-before" "$work/files-after" || true; } | sed -n 's/^> //p' >"$work/left"
folder=$(cat "$work/left")
if [[ $(wc -l <"$work/left") != 1 || -n $(ls -A "$users/$folder") ]] || ! grep -qE "$nsu\$" <<<"$folder"; then
  fail "after a restart the uninstall left: $(tr '\n' ' ' <"$work/left")"
fi
rmdir "$users/$folder"
echo "uninstalled: no registry value; NSIS's copy of the uninstaller ran from ${folder#./}, which a restart leaves, empty"

echo "--- the same bytes again: pcalc.exe, the zip and the installer from a second build folder"
cmake -S "$ROOT" --preset windows -B "$again" >/dev/null
cmake --build "$again" -j "$JOBS" --target pcalc_dist >/dev/null
for file in ui/pcalc.exe "dist/$(basename "$setup")" "dist/$(basename "$zip")"; do
  one=$build/$file two=$again/$file
  cmp "$one" "$two" || fail "$file differs between two builds"
  echo "$(sha256sum "$one" | cut -c1-16)  $(basename "$one") ($(stat -c %s "$one") bytes)"
done
