# s390x (64-bit, big-endian), with g++-s390x-linux-gnu; tests under qemu-s390x-static.
set(PCALC_CROSS_TRIPLE s390x-linux-gnu)
set(PCALC_CROSS_QEMU qemu-s390x-static)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
