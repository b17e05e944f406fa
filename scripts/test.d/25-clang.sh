#!/usr/bin/env bash
# Everything again with Clang, the window and the benchmarks included, warnings
# as errors, and every test of that build (the window's offscreen). GCC stays
# the main compiler; this keeps the code free of what only Clang warns about.
# CLANG_BUILD_DIR sets the build directory.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
build=${CLANG_BUILD_DIR:-$ROOT/build/clang}
# The preset requires Qt: a Clang build without the window would prove little.
cmake -S "$ROOT" --preset clang -B "$build"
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
