#!/usr/bin/env bash
# pcalc on a Wayland desktop with XWayland: weston 10 drawing into a private
# Xvfb (its X11 back end, keys and the "us,ru" layout taken from that
# display), Qt's Wayland plugin installed, a private D-Bus session and AT-SPI
# bus (tests/atspi/wayland_window.py reads the window). With both displays
# there and no platform chosen, pcalc must run through XWayland; with
# QT_QPA_PLATFORM=wayland it must run on Wayland. Either way keypad 1,
# decimal, 5 must show 1.5 in the us group and in the ru one (where the key
# types a comma). On CI (CI=true) a display, compositor or bus that cannot
# be made fails the stage; elsewhere it says SKIPPED.
set -euo pipefail
# Inside the private bus below too, where it finds everything installed.
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" weston xwayland qt6-wayland x11-xkb-utils xkb-data \
  libx11-6 libxtst6 dbus-daemon dbus-bin at-spi2-core python3-pyatspi
# The assistive-tool stage's build: the program alone.
build=${ATSPI_BUILD_DIR:-$ROOT/build/atspi}

if [[ -z ${PCALC_PRIVATE_BUS:-} ]]; then
  cmake -S "$ROOT" --preset atspi -B "$build" >/dev/null
  cmake --build "$build" -j "$JOBS" --target pcalc >/dev/null
  PCALC_PRIVATE_BUS=1 exec dbus-run-session -- bash "$0"
fi

# From here on inside the private session bus.
work=$(mktemp -d)
xvfb_pid='' weston_pid='' launcher_pid='' pcalc_pid=''
# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
cleanup() { stop_and_remove "$work" "$pcalc_pid" "$launcher_pid" "$weston_pid" "$xvfb_pid"; }
trap cleanup EXIT
# -noreset keeps the layout once setxkbmap has gone.
start_private_xvfb "$work" -noreset >"$work/xvfb.out" || unavailable "$(cat "$work/xvfb.out")"
setxkbmap -layout us,ru

socket=pcalc-wayland
weston --backend=x11-backend.so --use-pixman --xwayland --no-config --idle-time=0 \
  --socket="$socket" --width=1280 --height=1024 --log="$work/weston.log" 2>/dev/null &
weston_pid=$!
# XWayland's display is told once weston listens for it.
xwayland=''
for _ in $(seq 200); do
  # The log may not be there yet: a missing file is no answer, not a failure.
  xwayland=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log" \
    2>/dev/null) || true
  [[ -n $xwayland && -S $XDG_RUNTIME_DIR/$socket ]] && break
  sleep 0.05
done
if [[ -z $xwayland || ! -S $XDG_RUNTIME_DIR/$socket ]]; then
  unavailable "weston did not start: $(tail -n 5 "$work/weston.log" 2>/dev/null)"
fi

# shellcheck source=scripts/lib/atspi.sh
source "$ROOT/scripts/lib/atspi.sh"
start_private_atspi "$work" >"$work/atspi.out" || unavailable "$(cat "$work/atspi.out")"

# run PLATFORM [VAR=VALUE...]: pcalc as a desktop's launcher starts it, both
# displays set, with the variables given; it must run on PLATFORM.
run() {
  local platform=$1
  shift
  echo "--- ${*:-no platform chosen}"
  env DISPLAY="$xwayland" WAYLAND_DISPLAY="$socket" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" \
    "$build/ui/pcalc" 2>>"$work/pcalc.log" &
  pcalc_pid=$!
  local status=0
  PCALC_DISPLAY=$xwayland /usr/bin/python3 "$ROOT/tests/atspi/wayland_window.py" "$pcalc_pid" \
    "$platform" 0 1 || status=$?
  kill "$pcalc_pid" 2>/dev/null || true
  wait "$pcalc_pid" 2>/dev/null || true
  pcalc_pid=''
  return "$status"
}

failed=0
run xcb || failed=1
run wayland QT_QPA_PLATFORM=wayland || failed=1
if ((failed)); then
  echo "pcalc's messages:"
  cat "$work/pcalc.log"
  exit 1
fi
