#!/usr/bin/env bash
# The normal build, warnings as errors: core and window tests.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
cmake -S "$ROOT" --preset release
cmake --build "$ROOT/build/release" -j "$JOBS"
ctest --test-dir "$ROOT/build/release" -j "$JOBS" --output-on-failure
