#!/usr/bin/env bash
# The window on Windows: Qt for MinGW from Debian's own source (built once,
# then from its cache: scripts/windows-qt.sh), pcalc.exe and the window tests
# cross-built against it (the script's cache decisions are checked first,
# without a Qt build: tests/scripts/windows_qt_cache_test.sh), then under wine64:
#   - pcalc.exe needs no DLL beyond Windows' own;
#   - every window test passes offscreen;
#   - the layout check (every menu title on the bar, every caption whole in
#     its key, the slider's label whole, every line of the about window's
#     text in its field) passes in Windows' own style and fonts at 96, 120,
#     144, 168 and 192 DPI;
#   - the real pcalc.exe on a private Xvfb, in a fresh Wine prefix, driven with
#     real X input by tests/window/drive.py (clicks at key centres, typed keys, the
#     keypad under us and under us,ru with the ru group locked, the clipboard
#     both ways, a division by zero and its box, owned by the main window and
#     centred on the screen, F1 and its OK), shows after each step what the
#     Linux pcalc shows after the same steps on the same display, and what is
#     expected: the main window's frame, drawn by Wine, at the designed place,
#     the about window's there with the designed outer size;
#   - the frames as Windows has them (winprobe): at 200 % the about window
#     inside the screen, and in a prefix with Wine's own settings (managed
#     and decorated) the main window's frame and the about window's at the
#     designed place and size;
#   - the installer installs silently per user, the installed program starts,
#     the uninstaller leaves no file and no registry key behind;
#   - the zip and the installer are the same bytes when built again;
#   - given a code-signing certificate (a throw-away one), the build signs
#     pcalc.exe, the uninstaller and the installer, and the signatures verify.
# WINDOWS_WINDOW_BUILD_DIR sets the build folder; the screenshots of the window
# are left there as window-windows.png and, at 150 %, window-windows-150.png
# (docs/ keeps both). On CI (CI=true) a
# display that cannot be made, or a Qt that cannot be built, fails the stage.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" g++-mingw-w64-x86-64-posix wine64 wine googletest nsis \
  fonts-wine python3 imagemagick x11-xkb-utils xkb-data libx11-6 libxtst6 osslsigncode openssl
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
# shellcheck source=scripts/lib/cross.sh
source "$ROOT/scripts/lib/cross.sh"
gtest=$build/googletest
[[ -f $gtest/install/lib/cmake/GTest/GTestConfig.cmake ]] || cross_gtest "$toolchain" "$gtest"
exe_build=$build/pcalc
cmake -S "$ROOT" --preset windows -B "$exe_build" -DPCALC_BUILD_TESTS=ON -DPCALC_BUILD_TOOLS=ON \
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

work=$(mktemp -d)
xvfb_pid='' xclip_pid=''
# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/wine-prefix.sh
source "$ROOT/scripts/lib/wine-prefix.sh"
cleanup() {
  wine_end
  stop_and_remove "$work" "$xclip_pid" "$xvfb_pid"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

echo "--- a private display, a fresh Wine prefix"
# Without -noreset the server goes back to its us keymap as soon as
# setxkbmap, its only client, disconnects.
start_private_xvfb "$work" -noreset >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"
setxkbmap -layout us,ru
wine_prefix "$work/wine" window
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

echo "--- the layout check again, in Windows' own style and fonts, at every display scale"
# Offscreen has neither: the menu titles on the bar, the key captions in
# their keys and the slider's label are checked as pcalc.exe shows them, on
# the real platform. Wine's fonts are those of a Windows prefix: its "MS Sans
# Serif" (bitmaps of 13, 16 and 20 px, Cyrillic included) and its Tahoma,
# metric-compatible with Windows' own, Cyrillic included.
for dpi in 96 120 144 168 192; do
  wine_dpi "$dpi"
  fits=$work/fits-$dpi.txt
  wine "$exe_build/tests/ui/main_window_test.exe" -o "Z:${fits//\//\\},txt" everythingFits \
    >"$work/fits.log" 2>&1 || { tr -d '\r' <"$fits" >&2; fail "the window does not fit under Wine at $dpi DPI"; }
  echo "$dpi DPI: $(tr -d '\r' <"$fits" | grep -E '^Totals')"
  wine "$exe_build/tests/ui/about_window_test.exe" -o "Z:${fits//\//\\},txt" textFits \
    >"$work/fits.log" 2>&1 || { tr -d '\r' <"$fits" >&2; fail "the about window's text does not fit under Wine at $dpi DPI"; }
  echo "$dpi DPI, the about window: $(tr -d '\r' <"$fits" | grep -E '^Totals')"
done
wine_dpi 96
took

echo "--- the Linux pcalc and the design's figures, to compare with"
linux_build=$build/linux
cmake -S "$ROOT" --preset window -B "$linux_build" >/dev/null
cmake --build "$linux_build" -j "$JOBS" --target pcalc xprobe design_table >/dev/null
"$linux_build/tools/design_table" >"$work/design.json" 2>/dev/null
took

echo "--- the same steps on Linux and on Windows (under Wine)"
# In the session that ran the tests pcalc.exe's first window would take 10 s
# longer to show: it starts a session of its own.
wine_end
wineserver -w
/usr/bin/python3 "$ROOT/tests/window/drive.py" windows "$linux_build/ui/pcalc" \
  "$linux_build/tools/xprobe" "$work/design.json" "$work" "$exe" \
  "$exe_build/tools/winprobe.exe" "$build/window-windows.png" ||
  { cat "$work/programs.log"; fail "see above"; }
took

echo "--- pcalc.exe at 150 %"
wine_dpi 144
/usr/bin/python3 "$ROOT/tests/window/drive.py" shot "$exe" "$work/design.json" "$work" \
  "$build/window-windows-150.png" || { cat "$work/programs.log"; fail "see above"; }
wine_dpi 96
took

echo "--- the frames as Windows has them: at 200 %, and left to a window manager"
# At 200 % the about window's designed place would put its bottom past the
# screen's: it opens inside. With Wine's own settings (a window manager asked
# to frame the windows) the frames are Windows' own metrics, not drawn.
wine_dpi 192
/usr/bin/python3 "$ROOT/tests/window/drive.py" frames "$exe" "$exe_build/tools/winprobe.exe" \
  "$work/design.json" "$work" 2 || { cat "$work/programs.log"; fail "see above"; }
wine_dpi 96
wine_frames managed
/usr/bin/python3 "$ROOT/tests/window/drive.py" frames "$exe" "$exe_build/tools/winprobe.exe" \
  "$work/design.json" "$work" 1 || { cat "$work/programs.log"; fail "see above"; }
wine_frames own
took

bash "$ROOT/tests/installer/windows-installer-check.sh" "$exe_build" "$build/again"
took

bash "$ROOT/tests/installer/windows-sign-check.sh" "$build/signed" "$exe_build"
took
