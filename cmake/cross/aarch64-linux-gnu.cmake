# AArch64 (64-bit Arm), with g++-aarch64-linux-gnu; tests under qemu-aarch64-static.
set(PCALC_CROSS_TRIPLE aarch64-linux-gnu)
set(PCALC_CROSS_QEMU qemu-aarch64-static)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
