# shellcheck shell=bash
# The opening every stage in scripts/test.d shares, sourced as its first step:
#   source "$(dirname "$0")/../lib/stage.sh" [package...]
# ROOT and JOBS as scripts/test.sh sets them, so that a stage also runs alone;
# then scripts/deps.sh installs whatever is missing of what building and
# testing need and of the packages named, the ones only this stage needs.
# A stage takes no arguments: with no packages named, bash would hand them here.
ROOT=${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
# The window's texts are UTF-8, and so are the titles the window checks search
# for: without a UTF-8 locale xdotool's title search never matches.
export LC_ALL=C.UTF-8
JOBS=${JOBS:-$(nproc)}
bash "$ROOT/scripts/deps.sh" "$@"

# What a stage needs and cannot have here (a display, a bus, a tool): on CI
# (CI=true) the stage must run, so that fails it; elsewhere it is skipped and
# passes.
unavailable() {
  if [[ ${CI:-} == true ]]; then
    echo "FAILED: $*"
    exit 1
  fi
  echo "SKIPPED: $*"
  exit 0
}
