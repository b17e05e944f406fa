# armhf (32-bit Arm, hardware floating point), with g++-arm-linux-gnueabihf; tests under qemu-arm-static.
set(PCALC_CROSS_TRIPLE arm-linux-gnueabihf)
set(PCALC_CROSS_QEMU qemu-arm-static)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
