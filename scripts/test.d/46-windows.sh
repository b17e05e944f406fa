#!/usr/bin/env bash
# The core (number/ and engine/) with its GoogleTest tests on 64-bit Windows:
# cross-built with Debian's MinGW-w64 compiler (posix threads, linked
# statically), GoogleTest built from Debian's sources with the same compiler,
# and every test run under wine64 with no display, in a Wine prefix of its own
# that is removed at exit. It must pass every core test and give the digests
# committed in tests/digest_test.cpp, the ones x86-64 gives natively; the stage
# prints both side by side. WINDOWS_BUILD_DIR sets the build directory.
set -euo pipefail
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" g++-mingw-w64-x86-64-posix wine64 wine googletest
build=${WINDOWS_BUILD_DIR:-$ROOT/build/windows}
toolchain=$ROOT/cmake/cross/x86_64-w64-mingw32.cmake

# No window.
unset DISPLAY WAYLAND_DISPLAY
# shellcheck source=scripts/lib/wine-prefix.sh
source "$ROOT/scripts/lib/wine-prefix.sh"
tmp=$(mktemp -d)
trap 'wine_end; rm -rf "$tmp"' EXIT

# shellcheck source=scripts/lib/cross.sh
source "$ROOT/scripts/lib/cross.sh"

echo "--- x86_64 ($(uname -m), native)"
run_core x86_64

echo "--- windows (x86_64-w64-mingw32, under wine64)"
gtest=$build/windows/googletest
cross_gtest "$toolchain" "$gtest"
# One Wine session for the whole stage, its prefix made before the build. A
# session that a test started would start Wine's background processes with
# that test's output, which ctest then waits for until the session ends.
wine_prefix "$tmp/wine"
# Wine now and then fails to start a test program (no output, an exit at once;
# twice in some 20,000 starts here), so a test gets a second try there, and is
# named; a wrong result fails both.
ctest_extra=(--repeat until-pass:2)
run_core windows -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest/install/lib/cmake/GTest"

compare_digests x86_64 windows
