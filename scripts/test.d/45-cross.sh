#!/usr/bin/env bash
# The core (number/ and engine/) with its GoogleTest tests on other CPUs:
# cross-built with Debian's cross compilers, GoogleTest built from Debian's
# sources with the same compiler and linked statically, and every test run
# under qemu-user. AArch64, s390x (big-endian), i386 and armhf (both 32-bit),
# after x86-64 itself; each must pass every core test, so each gives the
# digests committed in tests/digest_test.cpp, which the stage prints side by
# side. CROSS_CPUS picks some of the four ("s390x i386"), CROSS_BUILD_DIR sets
# the build directory.
set -euo pipefail
declare -A triple=([aarch64]=aarch64-linux-gnu [s390x]=s390x-linux-gnu [i386]=i686-linux-gnu
  [armhf]=arm-linux-gnueabihf)
read -r -a cpus <<<"${CROSS_CPUS:-aarch64 s390x i386 armhf}"

packages=(qemu-user-static googletest)
for cpu in "${cpus[@]}"; do
  [[ -n ${triple[$cpu]:-} ]] || {
    echo "unknown CPU in CROSS_CPUS: $cpu (one of ${!triple[*]})" >&2
    exit 1
  }
  packages+=("g++-${triple[$cpu]}")
done
# shellcheck source=scripts/stage.sh
source "$(dirname "$0")/../stage.sh" "${packages[@]}"
build=${CROSS_BUILD_DIR:-$ROOT/build/cross}

declare -A digests
# Configures, builds and tests the core in $build/$1; the rest are extra
# cmake arguments.
run_core() {
  local name=$1 dir=$build/$1/pcalc
  shift
  cmake -S "$ROOT" --preset core -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS" >/dev/null
  if ! ctest --test-dir "$dir" -j "$JOBS" --output-on-failure >"$dir/ctest.log" 2>&1; then
    cat "$dir/ctest.log" >&2
    return 1
  fi
  grep 'tests passed' "$dir/ctest.log"
  digests[$name]=$(sed -n 's/^\[  digest  \] //p' "$dir/Testing/Temporary/LastTest.log" | sort)
}

echo "--- x86_64 ($(uname -m), native)"
run_core x86_64

for cpu in "${cpus[@]}"; do
  t=${triple[$cpu]}
  toolchain=$ROOT/cmake/cross/$t.cmake
  gtest=$build/$cpu/googletest
  echo "--- $cpu ($t, under qemu-user)"
  cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DBUILD_GMOCK=OFF -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$gtest/install" >/dev/null
  cmake --build "$gtest/build" -j "$JOBS" >/dev/null
  cmake --install "$gtest/build" >/dev/null
  run_core "$cpu" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest/install/lib/cmake/GTest"
done

echo "--- digests"
failed=0
for cpu in x86_64 "${cpus[@]}"; do
  echo "$cpu:"
  echo "  ${digests[$cpu]//$'\n'/$'\n'  }"
  if [[ $(wc -l <<<"${digests[$cpu]}") -ne 3 || ${digests[$cpu]} != "${digests[x86_64]}" ]]; then
    echo "$cpu does not give the three digests x86_64 gives" >&2
    failed=1
  fi
done
exit "$failed"
