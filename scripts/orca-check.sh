#!/usr/bin/env bash
# What Orca says while a user types 1 + 2 Enter in pcalc: Orca and pcalc
# under a private Xvfb on a private D-Bus session and AT-SPI bus, with Orca's
# debug log, whose SPEECH OUTPUT lines are printed. Not a test stage (Orca is
# large and speaks through speech-dispatcher); a check to run by hand.
#
#   bash scripts/orca-check.sh [KEYS...]     (xdotool key names; 1 plus 2 Return)
#
# A KEYS argument of several names ("Insert+KP_Enter Insert+KP_Enter") sends
# them in quick succession, as a double press.
#
# Needs orca, at-spi2-core, dbus-daemon, xvfb and xdotool.
set -euo pipefail
ROOT=${ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
build=${ORCA_BUILD_DIR:-$ROOT/build/atspi}

if [[ -z ${PCALC_PRIVATE_BUS:-} ]]; then
  cmake -S "$ROOT" --preset atspi -B "$build" >/dev/null
  cmake --build "$build" -j "${JOBS:-4}" --target pcalc >/dev/null
  PCALC_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
keys=("$@")
((${#keys[@]})) || keys=(1 plus 2 Return)

work=$(mktemp -d)
xvfb_pid='' launcher_pid='' orca_pid='' pcalc_pid=''
source "$ROOT/scripts/xvfb.sh"
cleanup() {
  local remove=$work
  [[ -z ${ORCA_KEEP:-} ]] || { echo "kept $work"; remove=''; }
  stop_and_remove "$remove" "$pcalc_pid" "$orca_pid" "$launcher_pid" "$xvfb_pid"
}
trap cleanup EXIT
start_private_xvfb "$work"
source "$ROOT/scripts/atspi.sh"
start_private_atspi "$work"

log=$work/orca-debug.out
on_bus() {  # application name -> waits (30 s at most) until it is on the AT-SPI bus
  /usr/bin/python3 - "$1" <<'PY'
import sys, time
import pyatspi
end = time.monotonic() + 30
while time.monotonic() < end:
    if any(app is not None and app.name == sys.argv[1] for app in pyatspi.Registry.getDesktop(0)):
        sys.exit(0)
    time.sleep(0.1)
sys.exit(1)
PY
}
mkdir "$work/home" "$work/prefs"
# No speech server: the log records what Orca would say.
SPEECHD_ADDRESS=unix_socket:$work/no-speechd GTK_A11Y=none HOME=$work/home \
  orca -u "$work/prefs" --debug-file "$log" >"$work/orca.log" 2>&1 &
orca_pid=$!
on_bus orca || { echo "Orca did not start: $(tail -n 5 "$work/orca.log")"; exit 1; }

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$build/ui/pcalc" 2>"$work/pcalc.log" &
pcalc_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$pcalc_pid" --name 'калькулятора')
on_bus pcalc
xdotool windowfocus --sync "$window"
# Orca's log is written in blocks, so it cannot be watched: fixed pauses, as
# a user would leave them.
sleep 2
for k in "${keys[@]}"; do
  read -r -a presses <<<"$k"
  xdotool key --delay 120 "${presses[@]}"
  sleep 1
done
# A few more echoed keys push the last lines out of Orca's buffer.
for _ in 1 2 3 4 5 6; do
  xdotool key Shift_L
  sleep 0.3
done
grep "SPEECH OUTPUT" "$log"
