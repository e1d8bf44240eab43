# What both MinGW-w64 toolchains share; HUEBRIDGE_MINGW_TARGET names the target triple.
set(CMAKE_C_COMPILER ${HUEBRIDGE_MINGW_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${HUEBRIDGE_MINGW_TARGET}-g++)
set(CMAKE_RC_COMPILER ${HUEBRIDGE_MINGW_TARGET}-windres)
# The linker would stamp each executable with the time it was linked, so that no two builds
# of the same sources gave the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--no-insert-timestamp)

set(CMAKE_FIND_ROOT_PATH /usr/${HUEBRIDGE_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the Windows programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
