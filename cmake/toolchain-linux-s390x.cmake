# 64-bit IBM Z Linux programs, big-endian, built with Debian's g++-s390x-linux-gnu and run
# under QEMU.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(HUEBRIDGE_LINUX_TARGET s390x-linux-gnu)
set(HUEBRIDGE_QEMU_CPU s390x)
set(HUEBRIDGE_DEBIAN_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-linux-common.cmake)
