# i386 (32-bit x86 with SSE2), with g++-i686-linux-gnu; tests under qemu-i386-static.
set(PCALC_CROSS_TRIPLE i686-linux-gnu)
set(PCALC_CROSS_QEMU qemu-i386-static)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
