# 64-bit Arm Linux programs, built with Debian's g++-aarch64-linux-gnu and run under QEMU.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(HUEBRIDGE_LINUX_TARGET aarch64-linux-gnu)
set(HUEBRIDGE_QEMU_CPU aarch64)
set(HUEBRIDGE_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-common.cmake)
