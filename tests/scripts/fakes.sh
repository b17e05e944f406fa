# shellcheck shell=bash
# Sourced by the tests of the cache scripts, which run a script with the
# programs it calls replaced by fakes. They set `t` (a temporary folder with
# bin/ in it, put first on the script's PATH) first.
#   fake NAME BODY   a program NAME in $t/bin that runs the bash BODY
#   check WHAT TEST...   runs TEST; says "ok" or "FAIL" with WHAT (and, on a
#                    failure, the script's errors in $t/err), counting the
#                    failures in `failures`

failures=0
# shellcheck disable=SC2154  # the sourcing test's temporary folder
fake() {
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$t/bin/$1"
  chmod +x "$t/bin/$1"
}
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok    $what"
  else
    echo "FAIL  $what" >&2
    sed 's/^/      /' "$t/err" >&2
    failures=$((failures + 1))
  fi
}
