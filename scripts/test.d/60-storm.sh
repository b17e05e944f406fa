#!/usr/bin/env bash
# A short storm of real X events on the window (tests/storm/storm.sh, 2000 events
# here; run it alone for the full 10000), after four 1 MiB pastes cleared on a
# fresh window; both are held to their memory limits at this length too. Where
# the storm cannot run (no display, no bus) it says SKIPPED and passes, except
# on CI.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" dbus-daemon dbus-bin at-spi2-core python3-pyatspi
status=0
STORM_EVENTS=${STORM_EVENTS:-2000} STORM_BUILD_DIR=${STORM_BUILD_DIR:-$ROOT/build/storm} JOBS=$JOBS \
  bash "$ROOT/tests/storm/storm.sh" || status=$?
((status != 77)) || unavailable "the storm cannot run here (the reason above)"
exit "$status"
