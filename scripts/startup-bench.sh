#!/usr/bin/env bash
# Start-up time and memory of pcalc against the floor of its toolkit: a
# minimal Qt 6 Widgets program with a window of the same size, a menu bar, a
# label, 32 push buttons and a slider (bench/startup_floor.cpp). Under one
# private Xvfb each program is started STARTUP_RUNS times (15), interleaved,
# after one unmeasured round that warms the caches. Measured: from exec to its
# main window being mapped and viewable, and resident memory (RSS and PSS)
# one second after that. Prints the medians and the ratios pcalc / floor
# against the targets (at most 1.05 for the start, 1.10 for memory). A
# benchmark: it never fails on a figure, only when it cannot measure.
#
#   bash scripts/startup-bench.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
runs=${STARTUP_RUNS:-15}
build=${STARTUP_BUILD_DIR:-$root/build/startup}

command -v Xvfb >/dev/null || { echo "SKIPPED: needs Xvfb (bash scripts/deps.sh)"; exit 0; }

cmake -S "$root" --preset window -B "$build" -DPCALC_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target pcalc startup_floor xprobe >/dev/null
programs=("$build/ui/pcalc" "$build/bench/startup_floor")

work=$(mktemp -d)
xvfb_pid=''
source "$root/scripts/lib/xvfb.sh"
cleanup() { stop_and_remove "$work" "$xvfb_pid"; }
trap cleanup EXIT
start_private_xvfb "$work" || exit 0

measure() {  # program -> "map_ms=.. rss_kib=.. pss_kib=.."
  "$build/tools/xprobe" startup 1000 20000 "$1" 2>>"$work/programs.log"
}
for p in "${programs[@]}"; do measure "$p" >/dev/null; done  # warm the caches
for ((i = 0; i < runs; i++)); do
  # Interleaved, each going first in every other round.
  if ((i % 2 == 0)); then order=(0 1); else order=(1 0); fi
  for k in "${order[@]}"; do
    measure "${programs[$k]}" >>"$work/result$k" || true  # a start that failed is left out
  done
done

median() {  # result file, field -> median value
  sed -n "s/.*$2=\([0-9.]*\).*/\1/p" "$1" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() {  # ratio, target
  awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "meets" : "MISSES") " the target (<= " t ")" }'
}

for k in 0 1; do
  map[k]=$(median "$work/result$k" map_ms)
  rss[k]=$(median "$work/result$k" rss_kib)
  pss[k]=$(median "$work/result$k" pss_kib)
done
echo "$runs runs each, medians (exec to main window viewable; memory 1 s later):"
printf '  %-8s map %8s ms   RSS %7s KiB   PSS %7s KiB\n' pcalc "${map[0]}" "${rss[0]}" "${pss[0]}"
printf '  %-8s map %8s ms   RSS %7s KiB   PSS %7s KiB\n' floor "${map[1]}" "${rss[1]}" "${pss[1]}"
r_map=$(ratio "${map[0]}" "${map[1]}")
r_rss=$(ratio "${rss[0]}" "${rss[1]}")
r_pss=$(ratio "${pss[0]}" "${pss[1]}")
echo "ratios pcalc / floor: start-up $r_map, $(verdict "$r_map" 1.05); RSS $r_rss, $(verdict "$r_rss" 1.10);" \
  "PSS $r_pss"
echo "every run (map_ms rss_kib pss_kib):"
paste -d'|' "$work/result0" "$work/result1" | sed 's/^/  pcalc: /; s/|/   floor: /'
