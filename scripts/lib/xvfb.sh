# shellcheck shell=bash
# Sourced by the window scripts: a private Xvfb display of their own,
# whatever else runs on this machine.
#
#   start_private_xvfb WORKDIR [XVFB_ARG...]
#                                sets xvfb_pid, DISPLAY and XDG_RUNTIME_DIR;
#                                fails (after printing SKIPPED) when no
#                                display can be made; XVFB_ARGs go to Xvfb
#                                (-noreset keeps a keymap set by setxkbmap
#                                once its last client has gone)
#   stop_and_remove WORKDIR PID...
#                                for a script's EXIT trap: stops the
#                                processes it started (empty PIDs skipped),
#                                waits for them and removes WORKDIR
start_private_xvfb() {
  local work=$1
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp "${@:2}" 3>"$work/display" \
    2>"$work/xvfb.log" &
  # shellcheck disable=SC2034  # the caller's, for its cleanup
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  if [[ ! -s $work/display ]]; then
    echo "SKIPPED: Xvfb could not make a display: $(tail -n 3 "$work/xvfb.log")"
    return 1
  fi
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  export XDG_RUNTIME_DIR=$work/xdg
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

stop_and_remove() {
  local work=$1 pid
  shift
  for pid in "$@"; do
    if [[ -n $pid ]]; then kill "$pid" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  [[ -z $work ]] || rm -rf "$work"
}
