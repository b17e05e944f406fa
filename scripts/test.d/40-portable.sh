#!/usr/bin/env bash
# The core without the long double reference of the extended steps: the digits
# must not depend on x86's extended format, and every test must still pass.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh"
cmake -S "$ROOT" --preset portable
cmake --build "$ROOT/build/portable" -j "$JOBS"
if [[ $(uname -m) == x86_64 ]]; then
  # The compiler already refuses x87 code in number/ here; check what it built.
  if objdump -d --no-show-raw-insn "$ROOT/build/portable/number/libpcalc_number.a" |
    grep -E '\sf(ld|st|mul|add|div|sub|ild|ist|xch|ucom|com|chs|abs|rndint|scale)[a-z]*\s'; then
    echo "the portable build of number/ uses the x87 unit" >&2
    exit 1
  fi
fi
ctest --test-dir "$ROOT/build/portable" -j "$JOBS" --output-on-failure
