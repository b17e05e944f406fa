#!/usr/bin/env bash
# The core must build and pass without Qt.
set -euo pipefail
# Also runnable alone: ROOT and JOBS as scripts/test.sh would set them.
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh"  # installs only what is missing
cmake -S "$ROOT" -B "$ROOT/build/core" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPCALC_WERROR=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
cmake --build "$ROOT/build/core" -j "$JOBS"
if [[ -e "$ROOT/build/core/ui" ]]; then
  echo "the core-only build configured the window" >&2
  exit 1
fi
ctest --test-dir "$ROOT/build/core" -j "$JOBS" --output-on-failure
