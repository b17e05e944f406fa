# shellcheck shell=bash
# Sourced by the scripts that read pcalc over the accessibility bus, inside a
# private D-Bus session (dbus-run-session) and after start_private_xvfb.
#
#   start_private_atspi WORKDIR   starts the AT-SPI bus launcher and sets
#                                 launcher_pid; fails when no bus comes up
start_private_atspi() {
  local work=$1
  /usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/launcher.log" &
  # shellcheck disable=SC2034  # the caller's, for its cleanup
  launcher_pid=$!
  local _
  for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "no AT-SPI bus: $(tail -n 3 "$work/launcher.log")"
  return 1
}
