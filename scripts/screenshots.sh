#!/usr/bin/env bash
# The screenshots in docs/: pcalc's main window under a private Xvfb in the
# light palette, in a dark desktop theme (Qt's GTK platform theme with
# Adwaita-dark) and at QT_SCALE_FACTOR=2, after "12.5" typed and MS pressed.
# Prints the contrast of the captions measured on each (tests/window/contrast.py).
#
#   bash scripts/screenshots.sh [OUTDIR]      (docs/ by default)
#
# Needs qt6-gtk-platformtheme for the dark theme.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/docs}
build=${SHOTS_BUILD_DIR:-$root/build/shots}

cmake -S "$root" --preset window -B "$build" >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target pcalc >/dev/null

work=$(mktemp -d)
xvfb_pid='' pcalc_pid=''
source "$root/scripts/lib/xvfb.sh"
cleanup() { stop_and_remove "$work" "$pcalc_pid" "$xvfb_pid"; }
trap cleanup EXIT
start_private_xvfb "$work" || exit 1

shoot() {  # name scale env... -> $out/window-$name.png
  local name=$1 scale=$2
  shift 2
  env "$@" QT_QPA_PLATFORM=xcb "$build/ui/pcalc" 2>>"$work/pcalc.log" &
  pcalc_pid=$!
  local window
  window=$(xdotool search --sync --onlyvisible --pid "$pcalc_pid" --name 'калькулятора')
  xdotool windowfocus --sync "$window"
  xdotool key --delay 20 1 2 period 5
  local height
  height=$(xwininfo -id "$window" | sed -n 's/.*Height: *//p')
  # MS, in the client area below the menu bar.
  xdotool mousemove --window "$window" "$(awk -v s="$scale" 'BEGIN { print int(16 * s) }')" \
    "$(awk -v s="$scale" -v h="$height" 'BEGIN { print int(h - 292 * s + 160 * s) }')" click 1
  xdotool mousemove 0 0  # no hover highlight on the keys
  sleep 0.5              # the repaint after the last event
  import -window "$window" "$out/window-$name.png"
  kill "$pcalc_pid"
  wait "$pcalc_pid" 2>/dev/null || true
  pcalc_pid=''
  echo "== $name: $out/window-$name.png"
  python3 "$root/tests/window/contrast.py" "$out/window-$name.png" "$scale"
}

shoot light 1
shoot dark 1 QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
shoot scale2 2 QT_SCALE_FACTOR=2
