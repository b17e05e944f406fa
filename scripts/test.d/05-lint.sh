#!/usr/bin/env bash
# Lint, first and fast: every C++ file the project tracks as clang-format 14
# would write it (.clang-format), and every shell script it tracks (a .sh
# file, or any file that starts with a shell's #!) free of shellcheck
# findings. Lists every finding before it fails.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" clang-format-14 shellcheck
cd "$ROOT"
git rev-parse --git-dir >/dev/null 2>&1 || {
  echo "not a git checkout: the files to lint are the ones git tracks" >&2
  exit 1
}

failed=0
mapfile -t -d '' sources < <(git ls-files -z -- '*.cpp' '*.h')
if clang-format-14 --dry-run --Werror "${sources[@]}"; then
  echo "clang-format: ${#sources[@]} C++ files formatted"
else
  echo "clang-format: the files above are not formatted (clang-format-14 -i FILE...)" >&2
  failed=1
fi

scripts=()
while IFS= read -r -d '' f; do
  if [[ $f == *.sh ]] || head -n1 -- "$f" | grep -qE '^#!.*[/ ](ba|da)?sh( |$)'; then
    scripts+=("$f")
  fi
done < <(git ls-files -z)
# -x follows the files a script sources where a directive names them.
if shellcheck -x -- "${scripts[@]}"; then
  echo "shellcheck: ${#scripts[@]} shell scripts clean"
else
  echo "shellcheck: the findings above" >&2
  failed=1
fi
exit "$failed"
