#!/usr/bin/env bash
# The window under a real window manager: Debian's mutter (GNOME's window
# manager) on a private Xvfb and a private D-Bus session, pcalc on it through
# X11, every place and size read from X by tests/window/drive.py, never asked of
# the program: the main window's frame at the designed place, the about
# window's frame there with the designed outer size, a box (a paste too long
# for a number, from an about window) centred on the screen's free area,
# transient for the main window and modal, keeping the keyboard after a click
# on the main window, and the about window active and on top again once the
# box has gone; Alt and then F10 opening the first menu in the same place; at
# QT_SCALE_FACTOR=2 the about window inside the screen, where the program
# asked for it. On CI (CI=true) a display, bus or window manager that cannot
# be had fails the stage; elsewhere it says SKIPPED.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" mutter dbus-daemon dbus-bin python3 libx11-6 libxtst6
# The keyboard-layout stage's build (the same preset and targets): CI builds it once.
build=${DESKTOP_BUILD_DIR:-$ROOT/build/layout}

if [[ -z ${PCALC_PRIVATE_BUS:-} ]]; then
  cmake -S "$ROOT" --preset window -B "$build" >/dev/null
  cmake --build "$build" -j "$JOBS" --target pcalc design_table >/dev/null
  PCALC_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0"
fi

# From here on inside the private session bus.
work=$(mktemp -d)
xvfb_pid='' mutter_pid=''
# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
trap 'stop_and_remove "$work" "$mutter_pid" "$xvfb_pid"' EXIT
"$build/tools/design_table" >"$work/design.json" 2>/dev/null
start_private_xvfb "$work" >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"

# Settings from memory, none from the user's: the manager's defaults.
GSETTINGS_BACKEND=memory mutter --x11 --replace --sm-disable >"$work/mutter.log" 2>&1 &
mutter_pid=$!
for _ in $(seq 200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$mutter_pid" 2>/dev/null || break
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  unavailable "mutter did not start: $(tail -n 5 "$work/mutter.log")"
fi
echo "mutter $(mutter --version | sed -n 's/^mutter //p'), on a ${DISPLAY} of 1280 x 1024"

if ! /usr/bin/python3 "$ROOT/tests/window/drive.py" desktop "$build/ui/pcalc" "$work/design.json" \
  "$work"; then
  echo "pcalc's messages:"
  cat "$work/programs.log"
  exit 1
fi
