#!/usr/bin/env bash
# Start-up of pcalc.exe under Wine against the floor of its toolkit, the bare
# Qt Widgets program bench/startup_floor.cpp built the same way (the same
# static Qt for MinGW, a GUI program, stripped). Under one private Xvfb and one
# Wine session of its own (scripts/lib/wine-prefix.sh), each is started
# STARTUP_RUNS times (15), interleaved, each going first in every other round,
# after an unmeasured round; measured from the start of `wine` to its main
# window being viewable. Prints the medians and pcalc / floor against the
# target (at most 1.05). A benchmark: it fails only when it cannot measure.
#
#   bash scripts/windows-startup-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${STARTUP_RUNS:-15}
build=${STARTUP_BUILD_DIR:-$root/build/windows-bench}
export LC_ALL=C.UTF-8  # the window title search matches UTF-8 titles only then

PCALC_QT_MINGW=$(scripts/windows-qt.sh | tail -n 1)
export PCALC_QT_MINGW
cmake -S "$root" --preset windows -B "$build" -DPCALC_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target pcalc startup_floor >/dev/null

work=$(mktemp -d)
xvfb_pid=''
source "$root/scripts/lib/xvfb.sh"
source "$root/scripts/lib/wine-prefix.sh"
cleanup() {
  wine_end
  stop_and_remove "$work" "$xvfb_pid"
}
trap cleanup EXIT
start_private_xvfb "$work" || exit 1
wine_prefix "$work/wine" window

# Milliseconds from starting PROGRAM to a viewable window titled TITLE.
measure() {
  local program=$1 title=$2 start pid ms=''
  start=$(date +%s%N)
  wine "$program" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 2000); do
    if xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; then
      ms=$((($(date +%s%N) - start) / 1000000))
      break
    fi
    sleep 0.005
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # The window goes with the Windows process, which `kill` of wine may leave.
  while xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    wine taskkill /f /im "$(basename "$program")" >/dev/null 2>&1 || true
    sleep 0.05
  done
  [[ -n $ms ]] || { echo "no window titled $title from $program" >&2; exit 1; }
  echo "$ms"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

pcalc=$build/ui/pcalc.exe floor=$build/bench/startup_floor.exe
measure "$pcalc" 'Интерфейс р-ичного калькулятора' >/dev/null
measure "$floor" floor >/dev/null
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    measure "$pcalc" 'Интерфейс р-ичного калькулятора' >>"$work/pcalc"
    measure "$floor" floor >>"$work/floor"
  else
    measure "$floor" floor >>"$work/floor"
    measure "$pcalc" 'Интерфейс р-ичного калькулятора' >>"$work/pcalc"
  fi
done
p=$(median <"$work/pcalc") f=$(median <"$work/floor")
echo "under Wine, $runs starts each, median ms to a viewable window:"
echo "  pcalc.exe          $p   ($(tr '\n' ' ' <"$work/pcalc"))"
echo "  startup_floor.exe  $f   ($(tr '\n' ' ' <"$work/floor"))"
awk -v p="$p" -v f="$f" 'BEGIN { printf "  pcalc / floor      %.3f (target at most 1.05)\n", p / f }'
