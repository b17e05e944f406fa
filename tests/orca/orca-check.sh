#!/usr/bin/env bash
# What Orca says while a user types 1 + 2 Enter in pcalc, or does the steps
# given: Orca and pcalc under a private Xvfb on a private D-Bus session and
# AT-SPI bus (tests/orca/orca.sh, as the stage 71-orca.sh runs them), with
# Orca's debug log, whose SPEECH OUTPUT texts are printed. A check to run by
# hand; the stage checks a fixed session against what must be said.
#
#   bash tests/orca/orca-check.sh [STEP...]    (xdotool key names; 1 plus 2 Return)
#
# A STEP of several key names ("Insert+KP_Enter Insert+KP_Enter") sends them
# in quick succession, as a double press; "click NAME [X [Y]]" clicks the
# control of that accessible name, at the middle or at those fractions of
# its width and height (tests/orca/speech.py). ORCA_KEEP=1 keeps the work
# folder with the whole log; ORCA_PCALC=FILE runs that pcalc, another
# commit's build, instead of building one.
#
# Needs orca, procps, at-spi2-core, dbus-daemon, xvfb, xdotool and python3-pyatspi.
set -euo pipefail
ROOT=${ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
export LC_ALL=C.UTF-8
build=${ORCA_BUILD_DIR:-$ROOT/build/atspi}
pcalc=${ORCA_PCALC:-$build/ui/pcalc}
[[ -z ${ORCA_PCALC:-} ]] || build=''
# shellcheck source=tests/orca/orca.sh
source "$ROOT/tests/orca/orca.sh"
orca_enter_bus "$build" "$0" "$@"

steps=("$@")
((${#steps[@]})) || steps=(1 plus 2 Return)
work=$(mktemp -d)
trap 'stop_orca_session "$work"' EXIT
start_orca "$work"
start_pcalc "$work" "$pcalc"
for step in "${steps[@]}"; do
  [[ $step == click\ * ]] || step=${step// /,}
  echo "> $step"
done | /usr/bin/python3 "$ROOT/tests/orca/speech.py" drive -
stop_orca
/usr/bin/python3 "$ROOT/tests/orca/speech.py" said "$work/orca-debug.out"
