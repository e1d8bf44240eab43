# What both Linux cross toolchains share; HUEBRIDGE_LINUX_TARGET names the target triple and
# HUEBRIDGE_QEMU_CPU the processor that QEMU's user-mode emulation runs it as.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${HUEBRIDGE_LINUX_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${HUEBRIDGE_LINUX_TARGET}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${HUEBRIDGE_LINUX_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the programs under QEMU, named outright so that nothing depends on binfmt_misc;
# -L lets it find the target's loader and libraries for a program that is not static.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${HUEBRIDGE_QEMU_CPU}-static -L /usr/${HUEBRIDGE_LINUX_TARGET})
