#!/usr/bin/env bash
# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
# Also runnable alone: ROOT and JOBS as scripts/test.sh would set them.
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh"  # installs only what is missing
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S "$ROOT" -B "$ROOT/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPCALC_WERROR=ON \
  -DPCALC_SANITIZE=ON
cmake --build "$ROOT/build/asan" -j "$JOBS"
ctest --test-dir "$ROOT/build/asan" -j "$JOBS" --output-on-failure
