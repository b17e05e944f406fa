#!/usr/bin/env bash
# The window tests once more under valgrind (an uninstrumented build, the real
# Qt libraries): any invalid memory access, and any block definitely or
# indirectly lost, fails the stage. No suppressions: nothing is waived.
# VALGRIND_BUILD_DIR sets the build directory.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
build=${VALGRIND_BUILD_DIR:-$ROOT/build/valgrind}
cmake -S "$ROOT" --preset valgrind -B "$build"
cmake --build "$build" -j "$JOBS"

tests=()
if [[ -d "$build/tests/ui" ]]; then
  while IFS= read -r t; do tests+=("$t"); done < <(
    find "$build/tests/ui" -maxdepth 1 -type f -executable -name '*_test' | sort)
fi
if ((${#tests[@]} == 0)); then
  echo "SKIPPED: no window tests were built (Qt 6 Widgets or Qt 6 Test missing), nothing to run under valgrind"
  exit 0
fi

export QT_QPA_PLATFORM=offscreen
failed=0
for t in "${tests[@]}"; do
  log=$(mktemp)
  if valgrind --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --num-callers=40 "$t" >"$log" 2>&1; then
    echo "${t##*/}: passed under valgrind, $(grep -o 'definitely lost: .*' "$log" | head -1)"
  else
    failed=1
    echo "${t##*/} FAILED under valgrind:" >&2
    grep -E '^==[0-9]+==|FAIL' "$log" | tail -n 120 >&2
  fi
  rm -f "$log"
done
exit "$failed"
