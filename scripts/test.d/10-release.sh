#!/usr/bin/env bash
# The normal build, warnings as errors: core and window tests.
set -euo pipefail
# Also runnable alone: ROOT and JOBS as scripts/test.sh would set them.
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh"  # installs only what is missing
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPCALC_WERROR=ON \
  -DPCALC_BUILD_TESTS=ON
cmake --build "$ROOT/build/release" -j "$JOBS"
ctest --test-dir "$ROOT/build/release" -j "$JOBS" --output-on-failure
