# shellcheck shell=bash
# Sourced by the stages that build the core (number/ and engine/) with its
# GoogleTest tests for another platform and compare the digests it gives
# with x86-64's own. They set `build` (their build folder) first.
#
#   cross_gtest TOOLCHAIN DIR   builds Debian's GoogleTest sources with the
#                               toolchain, installed under DIR/install
#   run_core NAME [ARG...]      configures (core preset and ARGs), builds and
#                               tests the core in $build/NAME, then keeps its
#                               digests; ctest_extra adds ctest arguments
#   compare_digests NAME...     prints each one's digests; fails unless each
#                               gives the three the first one gives
# A test program that cannot run at all (a 32-bit one under wine64) prints
# nothing and exits 0: then no test is found, which fails, and no digest is
# kept.

declare -A digests
ctest_extra=()

cross_gtest() {
  local toolchain=$1 dir=$2
  cmake -S /usr/src/googletest -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$dir/install" >/dev/null
  cmake --build "$dir/build" -j "$JOBS" >/dev/null
  cmake --install "$dir/build" >/dev/null
}

run_core() {
  # shellcheck disable=SC2154  # the stage's build folder
  local name=$1 dir=$build/$1/pcalc
  shift
  cmake -S "$ROOT" --preset core -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" >/dev/null
  if ! ctest --test-dir "$dir" -j "$JOBS" --no-tests=error --output-on-failure "${ctest_extra[@]}" \
    >"$dir/ctest.log" 2>&1; then
    cat "$dir/ctest.log" >&2
    return 1
  fi
  if ((${#ctest_extra[@]})) && grep -F '***' "$dir/ctest.log" >&2; then
    echo "(each of these passed on its second try)" >&2
  fi
  grep 'tests passed' "$dir/ctest.log"
  # Windows programs end their lines with CR LF; a test tried twice prints its
  # digest twice.
  digests[$name]=$(sed -n 's/\r$//; s/^\[  digest  \] //p' "$dir/Testing/Temporary/LastTest.log" | sort -u)
}

compare_digests() {
  local first=$1 name failed=0
  echo "--- digests"
  for name in "$@"; do
    echo "$name:"
    echo "  ${digests[$name]//$'\n'/$'\n'  }"
    if [[ $(wc -l <<<"${digests[$name]}") -ne 3 || ${digests[$name]} != "${digests[$first]}" ]]; then
      echo "$name does not give the three digests $first gives" >&2
      failed=1
    fi
  done
  return "$failed"
}
