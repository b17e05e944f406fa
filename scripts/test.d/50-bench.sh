#!/usr/bin/env bash
# The core benchmarks and the window's text queries (offscreen) are built and
# each runs briefly, so that they keep compiling and keep measuring the path
# they name. Times are printed, never judged: a slow machine must not fail CI.
# BENCH_BUILD_DIR sets the build directory.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
build=${BENCH_BUILD_DIR:-$ROOT/build/bench}
cmake -S "$ROOT" --preset bench -B "$build"
cmake --build "$build" -j "$JOBS" --target core_bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT
cmake -S "$ROOT" --preset window -B "$build-window" -DPCALC_BUILD_BENCH=ON
cmake --build "$build-window" -j "$JOBS" --target text_query_bench
for bench in "$build/bench/core_bench" "$build-window/bench/text_query_bench"; do
  "$bench" --benchmark_min_time=0.01 --benchmark_out="$out" --benchmark_out_format=json
  # A benchmark that skips itself took a path other than the one it names.
  if grep -q '"error_occurred": true' "$out"; then
    echo "a benchmark reported an error:" >&2
    grep -B3 -A3 '"error_occurred": true' "$out" >&2
    exit 1
  fi
done
