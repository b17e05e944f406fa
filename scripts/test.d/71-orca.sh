#!/usr/bin/env bash
# What a blind user hears: pcalc and Orca 43 under a private Xvfb on a
# private D-Bus session and AT-SPI bus (tests/orca/orca.sh), a scripted session
# of real key presses (xdotool), and what Orca said, from its debug log once
# it has ended, checked against the steps of tests/orca/steps.txt
# (tests/orca/speech.py); ORCA_KEEP=1 keeps the log. On CI (CI=true) a
# display, bus or Orca that cannot be started fails the stage; elsewhere it
# says SKIPPED.
set -euo pipefail
# Inside the private bus below too, where it finds everything installed.
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" orca procps dbus-daemon dbus-bin at-spi2-core python3-pyatspi
build=${ATSPI_BUILD_DIR:-$ROOT/build/atspi}
# shellcheck source=tests/orca/orca.sh
source "$ROOT/tests/orca/orca.sh"
orca_enter_bus "$build" "$0"

# From here on inside the private session bus.
steps=$ROOT/tests/orca/steps.txt
work=$(mktemp -d)
trap 'stop_orca_session "$work"' EXIT
start_orca "$work" >"$work/start.out" || unavailable "$(cat "$work/start.out")"
if ! start_pcalc "$work" "$build/ui/pcalc" ||
  ! /usr/bin/python3 "$ROOT/tests/orca/speech.py" drive "$steps" >/dev/null ||
  ! stop_orca ||
  ! /usr/bin/python3 "$ROOT/tests/orca/speech.py" check "$steps" "$work/orca-debug.out"; then
  echo "pcalc's messages:"
  cat "$work/pcalc.log"
  exit 1
fi
