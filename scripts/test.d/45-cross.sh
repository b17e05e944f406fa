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
# shellcheck source=scripts/lib/stage.sh
source "$(dirname "$0")/../lib/stage.sh" "${packages[@]}"
build=${CROSS_BUILD_DIR:-$ROOT/build/cross}

# shellcheck source=scripts/lib/cross.sh
source "$ROOT/scripts/lib/cross.sh"

echo "--- x86_64 ($(uname -m), native)"
run_core x86_64

for cpu in "${cpus[@]}"; do
  t=${triple[$cpu]}
  toolchain=$ROOT/cmake/cross/$t.cmake
  gtest=$build/$cpu/googletest
  echo "--- $cpu ($t, under qemu-user)"
  cross_gtest "$toolchain" "$gtest"
  run_core "$cpu" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DGTest_DIR="$gtest/install/lib/cmake/GTest"
done

compare_digests x86_64 "${cpus[@]}"
