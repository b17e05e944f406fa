#!/usr/bin/env bash
# A short storm of real X events on the window (scripts/storm.sh, 2000 events
# here; run it alone for the full 10000), after four 1 MiB pastes cleared on a
# fresh window; both are held to their memory limits at this length too. Where
# no X display can be made it says SKIPPED and passes, except on CI.
set -euo pipefail
# Also runnable alone: ROOT and JOBS as scripts/test.sh would set them.
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh"  # installs only what is missing
STORM_EVENTS=${STORM_EVENTS:-2000} STORM_BUILD_DIR=${STORM_BUILD_DIR:-$ROOT/build/storm} \
  bash "$ROOT/scripts/storm.sh"
