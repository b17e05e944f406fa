#!/usr/bin/env bash
# The window on Windows: Qt for MinGW from Debian's own source (built once,
# then from its cache: scripts/windows-qt.sh), pcalc.exe and the window tests
# cross-built against it (the script's cache decisions are checked first,
# without a Qt build: tests/scripts/windows_qt_cache_test.sh), then under wine64:
#   - pcalc.exe needs no DLL beyond Windows' own;
#   - every window test passes offscreen;
#   - the real pcalc.exe on a private Xvfb, in a fresh Wine prefix, driven with
#     real X input (clicks at key centres, typed keys, the keypad under us and
#     under us,ru with the ru group locked, the clipboard both ways, a division
#     by zero, F1 and its OK), shows after each step what the Linux pcalc shows
#     after the same steps on the same display, and what is expected;
#   - the installer installs silently per user, the installed program starts,
#     the uninstaller leaves no file and no registry key behind;
#   - the zip and the installer are the same bytes when built again.
# WINDOWS_WINDOW_BUILD_DIR sets the build folder; the screenshot of the window
# is left there as window-windows.png (docs/ keeps one). On CI (CI=true) a
# display that cannot be made, or a Qt that cannot be built, fails the stage.
set -euo pipefail
# shellcheck source=scripts/stage.sh
source "$(dirname "$0")/../stage.sh" g++-mingw-w64-x86-64-posix wine64 wine googletest nsis \
  fonts-wine python3 imagemagick x11-xkb-utils xkb-data libx11-6 libxtst6
build=${WINDOWS_WINDOW_BUILD_DIR:-$ROOT/build/windows-window}
toolchain=$ROOT/cmake/cross/x86_64-w64-mingw32.cmake
mkdir -p "$build"

step_start=$SECONDS
took() { echo "    took $((SECONDS - step_start)) s"; step_start=$SECONDS; }

echo "--- the Qt script's cache decisions and errors, with apt faked"
bash "$ROOT/tests/scripts/windows_qt_cache_test.sh"
took

echo "--- Qt for MinGW (scripts/windows-qt.sh)"
PCALC_QT_MINGW=$("$ROOT/scripts/windows-qt.sh" | tail -n 1)
export PCALC_QT_MINGW
took

echo "--- pcalc.exe, its window tests, zip and installer"
# shellcheck source=scripts/cross.sh
source "$ROOT/scripts/cross.sh"
gtest=$build/googletest
[[ -f $gtest/install/lib/cmake/GTest/GTestConfig.cmake ]] || cross_gtest "$toolchain" "$gtest"
exe_build=$build/pcalc
cmake -S "$ROOT" --preset windows -B "$exe_build" -DPCALC_BUILD_TESTS=ON \
  -DGTest_DIR="$gtest/install/lib/cmake/GTest" >/dev/null
cmake --build "$exe_build" -j "$JOBS" >/dev/null
exe=$exe_build/ui/pcalc.exe
echo "pcalc.exe: $(stat -c %s "$exe") bytes, stripped"
# The linker names each DLL it imports from; every one must be part of
# Windows itself (API sets included), none the compiler's or Qt's.
windows_dlls='advapi32|authz|comdlg32|d3d11|d3d9|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|api-ms-win-[a-z0-9-]+'
dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
echo "imports: $(tr '\n' ' ' <<<"$dlls")"
if foreign=$(grep -viE "^($windows_dlls)\.dll$" <<<"$dlls"); then
  echo "FAILED: pcalc.exe needs DLLs that Windows does not have: $foreign"
  exit 1
fi
took

# No log, no offer to download Mono or Gecko, nothing written into the home
# folder; a prefix of this stage's own, removed at exit.
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
work=$(mktemp -d)
export WINEPREFIX=$work/wine
xvfb_pid='' linux_pid='' xclip_pid=''
# shellcheck source=scripts/xvfb.sh
source "$ROOT/scripts/xvfb.sh"
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_and_remove "$work" "$xclip_pid" "$linux_pid" "$xvfb_pid"
}
trap cleanup EXIT

echo "--- a fresh Wine prefix"
mkdir "$WINEPREFIX"
(unset DISPLAY && wineserver -p && wine wineboot --init) >"$work/wineboot.log" 2>&1 ||
  { cat "$work/wineboot.log" >&2; exit 1; }
# Debian's Wine never looks in /usr/share/wine/fonts: the fonts a Windows
# prefix has (Tahoma, MS Sans Serif, Marlett for the title buttons) are copied
# in. With no window manager, Wine draws and places its windows itself;
# otherwise each hide of a top-level window waits 2 s for one.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
for value in Decorated Managed; do
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v "$value" /d N /f >/dev/null 2>&1
done
took

echo "--- the window tests, offscreen under wine64"
# Wine keeps the QT_ variables of Linux from Windows programs and hands on
# WINEQT_ ones as QT_ ones. The offscreen platform finds fonts only in the
# folder named.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_QPA_FONTDIR='Z:\usr\share\wine\fonts'
if ! ctest --test-dir "$exe_build" -R '_window_test|presentation_test|key_routing_test|readout_test|narration_tests' \
  -j "$JOBS" --no-tests=error --output-on-failure --repeat until-pass:2 >"$work/ctest.log" 2>&1; then
  cat "$work/ctest.log" >&2
  exit 1
fi
grep -E '^ *[0-9]+/[0-9]+ Test|tests passed' "$work/ctest.log"
unset WINEQT_QPA_PLATFORM WINEQT_QPA_FONTDIR
took

echo "--- the Linux pcalc, to compare with"
linux_build=$build/linux
cmake -S "$ROOT" -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPCALC_WERROR=ON \
  -DPCALC_BUILD_TESTS=OFF >/dev/null
cmake --build "$linux_build" -j "$JOBS" --target pcalc >/dev/null
took

start_private_xvfb "$work" -noreset >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"
setxkbmap -layout us,ru
xkeys() { /usr/bin/python3 "$ROOT/tests/layout/xkeys.py" "$@"; }
xkeys numlock || { echo "FAILED: NumLock did not lock"; exit 1; }
title='Интерфейс р-ичного калькулятора'
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Waits for the viewable window titled $1 (a whole title), prints its id.
find_window() {
  local id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
    [[ -n $id ]] && {
      echo "$id"
      return
    }
    sleep 0.05
  done
  return 1
}
count_windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

# shellcheck source=scripts/clipboard.sh
source "$ROOT/scripts/clipboard.sh"
# What Ctrl+C puts on the clipboard: a marker is offered first, so that the
# text read is the copy's and not an older one. A window that has just
# appeared may not take the first key yet: Ctrl+C is sent again (a copy
# changes nothing but the end of the number typed).
copied() {
  local text
  # Now and then Wine takes no copy while it is still reading the clipboard
  # another program offered: the marker is offered again.
  for _ in 1 2 3; do
    offer "(nothing copied)"
    for _ in $(seq 10); do
      xkeys send "$group" 37+54 || fail "Ctrl+C not sent"
      for _ in $(seq 10); do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null) || text=''
        # An empty text is Wine's answer while it is still taking the copy:
        # the display is never empty.
        if [[ -n $text && $text != "(nothing copied)" ]]; then
          printf '%s' "$text"
          return
        fi
        sleep 0.05
      done
    done
  done
  printf '(nothing copied)'
}

# The steps: label | what is done | what the display shows afterwards (or,
# for the box, its text). Clicks are by key number (BitBtnN), at the key's
# centre; keys are evdev codes (joined by '+' when held together; 50 Shift,
# 37 Ctrl). "group N" locks the layout group N. Between steps the display is
# copied (Ctrl+C), which ends the number typed. A clicked key keeps the focus,
# and Return presses the key that has it: the clicks come last.
key_rect() {  # BitBtn number -> left top width height in the client area
  case $1 in
    0) echo 40 176 33 33 ;; 1) echo 40 144 33 33 ;; 2) echo 72 144 33 33 ;;
    5) echo 72 112 33 33 ;; 7) echo 40 80 33 33 ;; 8) echo 72 80 33 33 ;;
    16) echo 0 144 33 33 ;; 17) echo 0 112 33 33 ;; 21) echo 136 80 33 33 ;;
    25) echo 168 144 25 65 ;; 26) echo 136 176 33 33 ;; 27) echo 104 176 33 33 ;;
    28) echo 88 40 49 33 ;; *) fail "no rectangle for BitBtn$1" ;;
  esac
}
steps=(
  "the first display|copy|' 0 '"
  "typed 1 2 3 BackSpace|keys 10 11 12 22|' 12 '"
  "typed * 3 Return|keys 50+17 12 36|' 36 '"
  "typed - 5 Return|keys 20 14 36|' 31 '"
  "typed Escape|keys 9|' 0 '"
  "KP_1 KP_Decimal KP_5|keys 87 91 84|' 1.5'"
  "KP_Add KP_2 KP_Enter|keys 86 88 104|' 3.5'"
  "KP_Multiply KP_7 KP_8 KP_9 KP_Subtract KP_4 KP_6 KP_Enter|keys 63 79 80 81 82 83 85 104|' 2715.5'"
  "Ctrl+V of ' 25 '|paste ' 25 '|' 25 '"
  "KP_Divide 5 KP_Enter|keys 106 14 104|' 5 '"
  "ru group: Escape KP_1 KP_Decimal KP_5|group 1 keys 9 87 91 84|' 1.5'"
  "ru group: KP_Add 1 2 KP_Enter|keys 86 10 11 104|' 13.5'"
  "ru group: Ctrl+V of '-7.25'|paste '-7.25'|'-7.25'"
  "ru group: 1 KP_Divide 0 Return: the box titled|keys 10 106 19 36|box"
  "ru group: Return closes the box|keys 36|' 0 '"
  "us group: click 7 + 8 =|group 0 click 7 26 8 25|' 15 '"
  "click 1 2 . 5 MS|click 1 2 27 5 16|' 12.5'"
  "click CE|click 28|' 0 '"
  "click MR|click 17|' 12.5'"
  "F1: about windows open|keys 67|about 1"
  "its OK clicked|ok|about 0"
)

# shellcheck disable=SC2154  # platform is given with each call
# Runs the steps on the program ($platform) whose window is $1, its client area's top left
# at the frame's top left plus $2,$3 for the about window (the main window's
# client area ends $2 above the frame's bottom); prints "LABEL|RESULT" lines.
# Takes a screenshot of the window as $4 after the step that pressed MS.
drive() {
  local window=$1 frame_side=$2 frame_top=$3 shot=$4 label action expected what arg x y w h
  local left top about text box closing
  eval "$(xdotool getwindowgeometry --shell "$window")"
  # shellcheck disable=SC2153  # from getwindowgeometry
  left=$((X + frame_side)) top=$((Y + HEIGHT - frame_side - 292))
  group=0
  xkeys group 0 >/dev/null || fail "the us group did not lock"
  for _ in $(seq 50); do
    timeout 2 xdotool windowfocus --sync "$window" 2>/dev/null && break
    sleep 0.1
  done
  box=''
  for entry in "${steps[@]}"; do
    IFS='|' read -r label action expected <<<"$entry"
    # Without a window manager the focus stays where it was put: back on the
    # main window, except while the box is open.
    if [[ -z $box ]]; then timeout 5 xdotool windowfocus --sync "$window" || fail "no focus"; fi
    closing=$box
    [[ $expected != box ]] && box=''
    read -r what arg <<<"$action"
    if [[ $what == group ]]; then
      group=${arg%% *}
      xkeys group "$group" >/dev/null || fail "group $group did not lock"
      read -r what arg <<<"${arg#* }"
    fi
    case $what in
      copy) ;;
      click)
        for n in $arg; do
          read -r x y w h < <(key_rect "$n")
          xdotool mousemove $((left + x + w / 2)) $((top + y + h / 2)) click 1
        done
        xdotool mousemove 0 0 ;;
      keys)
        # shellcheck disable=SC2086  # the key codes are words
        xkeys send "$group" $arg || fail "keys not sent" ;;
      paste)
        arg=${arg#\'}
        offer "${arg%\'}"
        xkeys send "$group" 37+55 || fail "Ctrl+V not sent"
        served ;;
      ok)
        about=$(find_window 'О программе') || fail "no about window to close"
        eval "$(xdotool getwindowgeometry --shell "$about")"
        xdotool mousemove $((X + frame_side + 160 + 37)) $((Y + frame_top + 344 + 12)) click 1
        xdotool mousemove 0 0 ;;
    esac
    case $expected in
      box)
        box=$(find_window pcalc) || fail "no box after the division by zero"
        timeout 5 xdotool windowfocus --sync "$box" || fail "the box took no focus"
        # Windows copies a message box's text on Ctrl+C, Linux does not.
        if [[ $platform == windows ]]; then
          text=$(copied)
          [[ $text == *'Деление на 0!'* ]] || fail "the box does not say 'Деление на 0!': $text"
          echo "the box says: ${text//$'\n'/ }" >&2
        fi
        echo "$label|box $(xdotool getwindowname "$box")" ;;
      about*)
        for _ in $(seq 100); do
          (($(count_windows 'О программе') == ${expected#about })) && break
          sleep 0.05
        done
        echo "$label|about $(count_windows 'О программе')" ;;
      *)
        if [[ -n $closing ]]; then  # the focus goes back once the box has gone
          for _ in $(seq 100); do
            (($(count_windows pcalc) > 0)) || break
            sleep 0.05
          done
          timeout 5 xdotool windowfocus --sync "$window" || fail "no focus after the box"
        fi
        echo "$label|'$(copied)'" ;;
    esac
    if [[ $label == *MS ]]; then import -window "$window" "$shot"; fi
  done
}

echo "--- the layout check again, in Windows' own style and fonts"
# Offscreen has neither: the menu titles on the bar and the key captions in
# their keys are checked as pcalc.exe shows them, on the real platform.
fits=$work/fits.txt
wine "$exe_build/tests/ui/main_window_test.exe" -o "Z:${fits//\//\\},txt" everythingFits \
  >"$work/fits.log" 2>&1 || { tr -d '\r' <"$fits" >&2; fail "the window does not fit under Wine"; }
tr -d '\r' <"$fits" | grep -E '^Totals'
took

echo "--- the same steps on Linux and on Windows (under Wine)"
QT_QPA_PLATFORM=xcb "$linux_build/ui/pcalc" >"$work/linux.log" 2>&1 &
linux_pid=$!
window=$(find_window "$title") || fail "the Linux window did not appear"
platform=linux drive "$window" 0 0 "$work/window-linux.png" >"$work/linux"
kill "$linux_pid"
wait "$linux_pid" 2>/dev/null || true
linux_pid=''

start=$(date +%s%N)
wine "$exe" >"$work/wine.log" 2>&1 &
window=$(find_window "$title") || fail "pcalc.exe's window did not appear under Wine"
echo "pcalc.exe's window appeared after $((($(date +%s%N) - start) / 1000000)) ms"
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "its frame at $X,$Y, $WIDTH x $HEIGHT"
# Wine draws a frame of 4 pixels and a title bar of 19 around the client area.
platform=windows drive "$window" 4 23 "$build/window-windows.png" >"$work/windows"
wineserver -k
wineserver -w

failed=0
printf '%-58s %-16s %-16s %s\n' step expected Linux Windows
while IFS='|' read -r label _ expected && IFS='|' read -r _ on_linux <&3 && IFS='|' read -r _ on_windows <&4; do
  [[ $expected == box ]] && expected='box pcalc'
  mark=''
  [[ $on_linux == "$expected" && $on_windows == "$expected" ]] || mark='  <-- differs' failed=1
  printf '%-58s %-16s %-16s %s%s\n' "$label" "$expected" "$on_linux" "$on_windows" "$mark"
done < <(printf '%s\n' "${steps[@]}") 3<"$work/linux" 4<"$work/windows"
((failed == 0)) || {
  echo "pcalc.exe's messages:"
  cat "$work/wine.log"
  fail "a step gave on Windows another display than on Linux, or than expected"
}
echo "Every step gave on Windows what it gives on Linux."
took

echo "--- the installer, silently, per user, under Wine"
setup=$(echo "$exe_build"/dist/pcalc-*-setup.exe)
users=$WINEPREFIX/drive_c/users/$(id -un)
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\io.github.pcalc'
# What the user's part of the prefix holds, Wine's own scratch folders left out.
user_files() { (cd "$users" && find . ! -path './Temp*' ! -path './AppData/Local/Temp*' | sort); }
user_files >"$work/files-before"
grep -ci pcalc "$WINEPREFIX/user.reg" >"$work/reg-before" || true
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"
wineserver -w
installed=$users/AppData/Local/Programs/pcalc
for file in pcalc.exe LICENSE.txt README.txt uninstall.exe; do
  [[ -f $installed/$file ]] || fail "the installer did not put $file in $installed"
done
cmp "$installed/pcalc.exe" "$exe" || fail "the installed pcalc.exe is not the one built"
menu_entry=$users/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/pcalc.lnk
[[ -f $menu_entry ]] || fail "no Start-menu entry"
wine reg query "$uninstall_key" >"$work/key" 2>&1 || fail "no uninstall entry under $uninstall_key"
tr -d '\r' <"$work/key" | grep -E 'DisplayName|UninstallString'
echo "installed in ${installed#"$WINEPREFIX/"}, Start menu entry and uninstall entry present"

wine "C:\\users\\$(id -un)\\AppData\\Local\\Programs\\pcalc\\pcalc.exe" >"$work/installed.log" 2>&1 &
installed_pid=$!
window=$(find_window "$title") || fail "the installed pcalc.exe did not open its window"
timeout 5 xdotool windowfocus --sync "$window" || fail "no focus"
group=0
xkeys group 0 >/dev/null
xkeys send 0 11 86 11 104 || fail "keys not sent"
[[ $(copied) == ' 4 ' ]] || fail "the installed pcalc.exe does not compute 2+2"
xkeys send 0 64+70 || fail "Alt+F4 not sent"  # closes the window, which ends the program
timeout 20 tail --pid="$installed_pid" -f /dev/null || fail "the installed pcalc.exe did not end"
echo "the installed pcalc.exe started, computed 2+2 = 4 and ended"

wine "$installed/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed"
wineserver -w  # the uninstaller runs on from a copy of itself
[[ ! -e $installed ]] || fail "left behind: $(find "$installed")"
[[ ! -e $menu_entry ]] || fail "the Start-menu entry is left behind"
if wine reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstall entry is left behind"; fi
user_files >"$work/files-after"
diff "$work/files-before" "$work/files-after" || fail "the uninstall left files behind (above)"
grep -ci pcalc "$WINEPREFIX/user.reg" >"$work/reg-after" || true
cmp -s "$work/reg-before" "$work/reg-after" || fail "registry values naming pcalc are left: $(grep -i pcalc "$WINEPREFIX/user.reg")"
echo "uninstalled: no file, no Start-menu entry, no registry key left"
took

echo "--- the same bytes again: pcalc.exe, the zip and the installer from a second build folder"
again=$build/again
cmake -S "$ROOT" --preset windows -B "$again" >/dev/null
cmake --build "$again" -j "$JOBS" --target pcalc_dist >/dev/null
zip=$(basename "$exe_build"/dist/pcalc-*-windows-x86_64.zip)
for file in ui/pcalc.exe dist/"$(basename "$setup")" dist/"$zip"; do
  one=$exe_build/$file two=$again/$file
  cmp "$one" "$two" || fail "$file differs between two builds"
  echo "$(sha256sum "$one" | cut -c1-16)  $(basename "$one") ($(stat -c %s "$one") bytes)"
done
took
