# The core as a WebAssembly module for the page: Debian's clang and lld, with wasi-libc for the
# few memory functions the compiler calls. The module runs no program, so it has no entry.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)

set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 llvm-ranlib REQUIRED)

# SIMD instructions let the compiler widen the byte loops; every current browser has them.
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions -fno-rtti -msimd128")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-nostartfiles -Wl,--no-entry -Wl,--gc-sections -Wl,--strip-all")
# Test programs cannot be run at configure time; a library is enough to check the compiler.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Told once, before CMake's own checks of the compiler, which would fail less clearly.
get_property(huebridge_in_try_compile GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT huebridge_in_try_compile)
    include(${CMAKE_CURRENT_LIST_DIR}/wasm32_requirements.cmake)
endif()
