# shellcheck shell=bash
# Sourced by the scripts that run Orca 43 on pcalc (tests/orca/orca-check.sh by
# hand, the stage 71-orca.sh), after ROOT is set. No speech server: Orca's
# debug log records what it would say.
#
#   orca_enter_bus BUILD SCRIPT ARG...
#                          builds pcalc (the atspi preset) in BUILD, unless
#                          BUILD is empty, and runs SCRIPT again inside a
#                          private D-Bus session; returns at once when already
#                          inside one
#   start_orca WORKDIR     a private Xvfb, AT-SPI bus and Orca (its log
#                          WORKDIR/orca-debug.out); sets xvfb_pid,
#                          launcher_pid and orca_pid; fails, saying why, when
#                          one of them does not come up
#   start_pcalc WORKDIR PCALC
#                          pcalc on the bus, its window focused; sets
#                          pcalc_pid; fails when it does not come up
#   stop_orca              ends Orca as a signal does: it says goodbye and
#                          closes its log, whole, which is only then readable
#   stop_orca_session WORKDIR
#                          for the EXIT trap: stops what was started, removes
#                          WORKDIR unless ORCA_KEEP is set
#   on_bus NAME            waits (30 s at most) for an application on the bus
orca_enter_bus() {
  local build=$1
  shift
  [[ -z ${PCALC_PRIVATE_BUS:-} ]] || return 0
  if [[ -n $build ]]; then
    cmake -S "$ROOT" --preset atspi -B "$build" >/dev/null
    cmake --build "$build" -j "${JOBS:-4}" --target pcalc >/dev/null
  fi
  PCALC_PRIVATE_BUS=1 exec dbus-run-session -- bash "$@"
}

# shellcheck source=scripts/lib/xvfb.sh
source "$ROOT/scripts/lib/xvfb.sh"
# shellcheck source=scripts/lib/atspi.sh
source "$ROOT/scripts/lib/atspi.sh"
xvfb_pid='' launcher_pid='' orca_pid='' pcalc_pid='' orca_job=''

on_bus() {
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

start_orca() {
  local work=$1 _
  start_private_xvfb "$work" || return 1
  start_private_atspi "$work" || return 1
  command -v orca >/dev/null || { echo "no orca"; return 1; }
  mkdir -p "$work/home" "$work/prefs"
  # Orca refuses to start beside another Orca of the same user, which another
  # run on this machine may have: in a PID namespace of its own, where it can
  # be made, it sees none. There it is the first process, so the signal that
  # ends it goes to it, not to unshare, which waits for it.
  local ns=()
  if unshare --pid --fork --mount-proc true 2>/dev/null; then
    ns=(unshare --pid --fork --mount-proc --kill-child)
  fi
  SPEECHD_ADDRESS=unix_socket:$work/no-speechd GTK_A11Y=none HOME=$work/home \
    "${ns[@]}" orca -u "$work/prefs" --debug-file "$work/orca-debug.out" >"$work/orca.log" 2>&1 &
  orca_job=$! orca_pid=$!
  if ((${#ns[@]})); then
    orca_pid=''
    for _ in $(seq 100); do
      orca_pid=$(pgrep -P "$orca_job") && break
      sleep 0.01
    done
  fi
  on_bus orca || { echo "Orca did not start: $(tail -n 5 "$work/orca.log")"; return 1; }
}

start_pcalc() {
  local work=$1 pcalc=$2 window
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$pcalc" 2>"$work/pcalc.log" &
  pcalc_pid=$!
  if ! window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pcalc_pid" --name 'калькулятора') ||
    ! on_bus pcalc; then
    echo "pcalc did not start: $(tail -n 5 "$work/pcalc.log")"
    return 1
  fi
  xdotool windowfocus --sync "$window"
}

stop_orca() {
  local _ state status=0
  kill -TERM "$orca_pid"
  for _ in $(seq 100); do
    state=$(ps -o stat= -p "$orca_pid") || break
    [[ $state != Z* ]] || break
    sleep 0.1
  done
  if [[ -n ${state:-} && $state != Z* ]]; then
    echo "Orca did not stop within 10 s: its log is not whole"
    return 1
  fi
  wait "$orca_job" || status=$?
  orca_pid='' orca_job=''
  ((status == 0)) || { echo "Orca ended with status $status: its log may not be whole"; return 1; }
}

stop_orca_session() {
  local remove=$1
  [[ -z ${ORCA_KEEP:-} ]] || { echo "kept $remove"; remove=''; }
  stop_and_remove "$remove" "$pcalc_pid" "$orca_pid" "$launcher_pid" "$xvfb_pid"
}
