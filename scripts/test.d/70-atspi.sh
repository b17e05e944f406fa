#!/usr/bin/env bash
# The window as a screen reader meets it: pcalc under a private Xvfb on a
# private D-Bus session and AT-SPI bus, read from another process over the bus
# (tests/atspi/read_window.py). On CI (CI=true) a bus or display that cannot
# be made fails the stage; elsewhere it says SKIPPED.
set -euo pipefail
# Inside the private bus below too, where it finds everything installed.
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" dbus-daemon dbus-bin at-spi2-core python3-pyatspi
build=${ATSPI_BUILD_DIR:-$ROOT/build/atspi}

if [[ -z ${PCALC_PRIVATE_BUS:-} ]]; then
  cmake -S "$ROOT" --preset atspi -B "$build" >/dev/null
  cmake --build "$build" -j "$JOBS" --target pcalc >/dev/null
  PCALC_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0"
fi

# From here on inside the private session bus.
work=$(mktemp -d)
xvfb_pid='' launcher_pid='' pcalc_pid=''
source "$ROOT/scripts/lib/xvfb.sh"
cleanup() { stop_and_remove "$work" "$pcalc_pid" "$launcher_pid" "$xvfb_pid"; }
trap cleanup EXIT
start_private_xvfb "$work" >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"

source "$ROOT/scripts/lib/atspi.sh"
start_private_atspi "$work" >"$work/atspi.out" || unavailable "$(cat "$work/atspi.out")"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$build/ui/pcalc" 2>"$work/pcalc.log" &
pcalc_pid=$!
if ! /usr/bin/python3 "$ROOT/tests/atspi/read_window.py"; then
  echo "pcalc's messages:"
  cat "$work/pcalc.log"
  exit 1
fi
