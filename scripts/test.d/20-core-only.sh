#!/usr/bin/env bash
# The core must build and pass without Qt.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
cmake -S "$ROOT" --preset core
cmake --build "$ROOT/build/core" -j "$JOBS"
if [[ -e "$ROOT/build/core/ui" ]]; then
  echo "the core-only build configured the window" >&2
  exit 1
fi
ctest --test-dir "$ROOT/build/core" -j "$JOBS" --output-on-failure
