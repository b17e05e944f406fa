# Shared part of the cross toolchain files: Debian's cross compiler for
# PCALC_CROSS_TRIPLE and its libraries under /usr/<triple>, with the tests run
# under qemu-user (PCALC_CROSS_QEMU), which CMAKE_CROSSCOMPILING_EMULATOR hands
# to ctest and to the test discovery alike.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${PCALC_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PCALC_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${PCALC_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PCALC_CROSS_QEMU} -L /usr/${PCALC_CROSS_TRIPLE})
