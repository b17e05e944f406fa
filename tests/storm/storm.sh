#!/usr/bin/env bash
# The window under a storm: a random session of real key and mouse events
# (xdotool, through the X server as a user's would come), with pastes of
# 1 MiB texts that another program (xclip) offers on the clipboard, all under
# a private Xvfb. After every event the driver waits until pcalc's event loop
# has come round (two _NET_WM_PINGs, one after the other, by tools/xprobe), so
# each event is handled before the next is sent and a program that stops
# answering is seen at once. At the end the display must hold a consistent
# text, resident memory must be within STORM_MAX_END_KIB of the start, and it
# must not have grown by more than STORM_MAX_GROWTH_KIB from the point where
# each kind of paste has been seen once (the first pastes bring in fallback
# fonts: a step, not a leak) to the end.
#
# Before the storm, a fresh pcalc takes STORM_CLEAR_PASTES pastes of 1 MiB in
# a row, each cleared with Esc; after every clear its resident memory must be
# within STORM_MAX_CLEARED_KIB of what it was before the first paste. The
# storm's events: keys typed (digits, letters, operators, Enter, Esc,
# Backspace, Space, Tab, arrows, page keys, Ctrl+C, Ctrl+V and characters the
# calculator ignores), clicks on the keys, on the slider and anywhere in the
# client area, which are found on a window read over the accessibility bus
# first. It opens with a few fixed events: slider steps whose base change
# raises a message box. After every event that opened or closed a message box,
# and after every STORM_IDLE_EVERY-th event, the pointer leaves the window and
# for a second nothing may change in it, nor may a box open or close.
# The driver is tests/storm/storm.py; this script builds pcalc and xprobe and
# makes the private display and buses it runs in.
#
#   bash tests/storm/storm.sh            10000 events, seed 1
#   STORM_EVENTS=2000 STORM_SEED=7 bash tests/storm/storm.sh
#
# What it needs and cannot have here (a tool, a display, a bus) it names, and
# exits with status 77: scripts/test.d/60-storm.sh decides whether that skips
# or fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${STORM_BUILD_DIR:-$root/build/storm}

cannot_run() {
  echo "the storm cannot run: $*"
  exit 77
}

if [[ -z ${PCALC_PRIVATE_BUS:-} ]]; then
  for tool in Xvfb xdotool xclip dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || cannot_run "$tool is not installed (scripts/test.d/60-storm.sh installs it)"
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
    cannot_run "python3-pyatspi is not installed (scripts/test.d/60-storm.sh installs it)"
  cmake -S "$root" --preset window -B "$build" >/dev/null
  cmake --build "$build" -j "${JOBS:-4}" --target pcalc xprobe >/dev/null
  PCALC_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0"
fi

# From here on inside the private session bus.
work=$(mktemp -d)
xvfb_pid='' launcher_pid=''
source "$root/scripts/lib/xvfb.sh"
cleanup() { stop_and_remove "$work" "$launcher_pid" "$xvfb_pid"; }
trap cleanup EXIT
start_private_xvfb "$work" >"$work/xvfb.out" || cannot_run "$(sed 's/^SKIPPED: //' "$work/xvfb.out")"
source "$root/scripts/lib/atspi.sh"
start_private_atspi "$work" >"$work/atspi.out" || cannot_run "$(cat "$work/atspi.out")"
/usr/bin/python3 "$root/tests/storm/storm.py" "$build/ui/pcalc" "$build/tools/xprobe" "$work"
