#!/usr/bin/env bash
# The keyboard under a Russian layout: pcalc under a private Xvfb with the
# layout "us,ru" and NumLock on, real key events sent by key code, once with
# the us group locked and once with the ru group, each time on a fresh window
# (tests/window/drive.py, the driver of the window stages). Every step must show
# the same display in both groups, the one expected: Ctrl+C, Ctrl+V, F1,
# digits, operators, the keypad with its decimal key (a comma in the ru
# layout), Enter, Esc and Backspace; the main keyboard's point, comma and
# slash, which sit on other keys in the ru layout, by their own keys. The
# display is read through the clipboard (Ctrl+C, then xclip). On CI (CI=true)
# a display that cannot be made fails the stage; elsewhere it says SKIPPED.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" x11-xkb-utils xkb-data python3 libx11-6 libxtst6
build=${LAYOUT_BUILD_DIR:-$ROOT/build/layout}
cmake -S "$ROOT" --preset window -B "$build" >/dev/null
cmake --build "$build" -j "$JOBS" --target pcalc xprobe design_table >/dev/null

work=$(mktemp -d)
xvfb_pid=''
# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
trap 'stop_and_remove "$work" "$xvfb_pid"' EXIT
"$build/tools/design_table" >"$work/design.json" 2>/dev/null
# Without -noreset the server goes back to its us keymap as soon as
# setxkbmap, its only client, disconnects.
start_private_xvfb "$work" -noreset >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"
setxkbmap -layout us,ru
if ! /usr/bin/python3 "$ROOT/tests/window/drive.py" layout "$build/ui/pcalc" "$build/tools/xprobe" \
  "$work/design.json" "$work"; then
  echo "pcalc's messages:"
  cat "$work/programs.log"
  exit 1
fi
