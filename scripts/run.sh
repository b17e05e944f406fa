#!/usr/bin/env bash
# Builds pcalc and starts it. Without a display it starts it under Xvfb and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset window >/dev/null
cmake --build build/window --target pcalc
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display: starting pcalc under Xvfb on :99 (connect with a VNC viewer or take screenshots)."
  Xvfb :99 -screen 0 1024x768x24 -nolisten tcp &
  trap 'kill $! 2>/dev/null' EXIT
  sleep 1
  export DISPLAY=:99
fi
exec_status=0
./build/window/ui/pcalc || exec_status=$?
exit "$exec_status"
