#!/usr/bin/env bash
# Everything again with Clang, the window and the benchmarks included, warnings
# as errors, and every test of that build (the window's offscreen). GCC stays
# the main compiler; this keeps the code free of what only Clang warns about.
# CLANG_BUILD_DIR sets the build directory.
set -euo pipefail
# Also runnable alone: ROOT and JOBS as scripts/test.sh would set them.
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh"  # installs only what is missing
build=${CLANG_BUILD_DIR:-$ROOT/build/clang}
# Qt is required here: a Clang build without the window would prove little.
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPCALC_WERROR=ON -DPCALC_BUILD_TESTS=ON -DPCALC_BUILD_BENCH=ON \
  -DCMAKE_REQUIRE_FIND_PACKAGE_Qt6=ON
if ! grep -q '^CMAKE_CXX_COMPILER:FILEPATH=.*clang++' "$build/CMakeCache.txt"; then
  echo "$build was configured with another compiler; remove it or set CLANG_BUILD_DIR" >&2
  exit 1
fi
cmake --build "$build" -j "$JOBS"
if [[ ! -x "$build/tests/ui/main_window_test" ]]; then
  echo "the Clang build has no window tests (Qt 6 Test missing?)" >&2
  exit 1
fi
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -j "$JOBS" --output-on-failure
