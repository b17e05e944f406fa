#!/usr/bin/env bash
# The core (number/ and engine/) with its GoogleTest tests on 64-bit Windows:
# cross-built with Debian's MinGW-w64 compiler (posix threads, linked
# statically), GoogleTest built from Debian's sources with the same compiler,
# and every test run under wine64 with no display, in a Wine prefix of its own
# that is removed at exit. It must pass every core test and give the digests
# committed in tests/digest_test.cpp, the ones x86-64 gives natively; the stage
# prints both side by side. WINDOWS_BUILD_DIR sets the build directory.
set -euo pipefail
# shellcheck source=scripts/stage.sh
source "$(dirname "$0")/../stage.sh" g++-mingw-w64-x86-64-posix wine64 wine googletest
build=${WINDOWS_BUILD_DIR:-$ROOT/build/windows}
toolchain=$ROOT/cmake/cross/x86_64-w64-mingw32.cmake

# No window, no log, no offer to download Mono or Gecko, and nothing written
# into the home folder (the menu builder would add folders there).
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
tmp=$(mktemp -d)
export WINEPREFIX=$tmp/wine
mkdir "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$tmp"' EXIT

declare -A digests
ctest_retry=()
# Configures, builds and tests the core in $build/$1; the rest are extra
# cmake arguments. A test program Wine cannot run (a 32-bit one under wine64)
# prints nothing and exits 0: then no test is found, which must fail, and no
# digest is printed.
run_core() {
  local name=$1 dir=$build/$1/pcalc
  shift
  cmake -S "$ROOT" --preset core -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" >/dev/null
  if ! ctest --test-dir "$dir" -j "$JOBS" --no-tests=error --output-on-failure "${ctest_retry[@]}" \
    >"$dir/ctest.log" 2>&1; then
    cat "$dir/ctest.log" >&2
    return 1
  fi
  if grep -F '***' "$dir/ctest.log" >&2; then
    echo "(each of these passed on its second try)" >&2
  fi
  grep 'tests passed' "$dir/ctest.log"
  # Windows programs end their lines with CR LF; a test tried twice prints its
  # digest twice.
  digests[$name]=$(sed -n 's/\r$//; s/^\[  digest  \] //p' "$dir/Testing/Temporary/LastTest.log" | sort -u)
}

echo "--- x86_64 ($(uname -m), native)"
run_core x86_64

echo "--- windows (x86_64-w64-mingw32, under wine64)"
gtest=$build/windows/googletest
cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF \
  -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
cmake --build "$gtest/build" -j "$JOBS" >/dev/null
cmake --install "$gtest/build" >/dev/null
# One Wine session for the whole stage, its prefix made before the build. A
# session that a test started would start Wine's background processes with
# that test's output, which ctest then waits for until the session ends.
wineserver -p
if ! wine wineboot --init >"$tmp/wineboot.log" 2>&1; then
  cat "$tmp/wineboot.log" >&2
  exit 1
fi
# Wine now and then fails to start a test program (no output, an exit at once;
# twice in some 20,000 starts here), so a test gets a second try there, and is
# named; a wrong result fails both.
ctest_retry=(--repeat until-pass:2)
run_core windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest/install/lib/cmake/GTest"

echo "--- digests"
failed=0
for name in x86_64 windows; do
  echo "$name:"
  echo "  ${digests[$name]//$'\n'/$'\n'  }"
  if [[ $(wc -l <<<"${digests[$name]}") -ne 3 || ${digests[$name]} != "${digests[x86_64]}" ]]; then
    echo "$name does not give the three digests x86_64 gives" >&2
    failed=1
  fi
done
exit "$failed"
