#!/usr/bin/env bash
# The core benchmarks are built and each runs briefly, so that they keep
# compiling and keep measuring the path they name. Times are printed, never
# judged: a slow machine must not fail CI. BENCH_BUILD_DIR sets the build directory.
set -euo pipefail
# Also runnable alone: ROOT and JOBS as scripts/test.sh would set them.
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh"  # installs only what is missing
build=${BENCH_BUILD_DIR:-$ROOT/build/bench}
cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPCALC_WERROR=ON \
  -DPCALC_BUILD_BENCH=ON -DPCALC_BUILD_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build "$build" -j "$JOBS" --target core_bench
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bench/core_bench" --benchmark_min_time=0.01 --benchmark_out="$out" \
  --benchmark_out_format=json
# A benchmark that skips itself took a path other than the one it names.
if grep -q '"error_occurred": true' "$out"; then
  echo "a benchmark reported an error:" >&2
  grep -B3 -A3 '"error_occurred": true' "$out" >&2
  exit 1
fi
