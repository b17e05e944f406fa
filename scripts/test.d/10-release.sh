#!/usr/bin/env bash
# The normal build, warnings as errors: core and window tests.
set -euo pipefail
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPCALC_WERROR=ON \
  -DPCALC_BUILD_TESTS=ON
cmake --build "$ROOT/build/release" -j "$JOBS"
ctest --test-dir "$ROOT/build/release" -j "$JOBS" --output-on-failure
