# Fails the configuration, naming the Debian packages, unless clang can compile and link a
# module for the page: clang and lld, the C library, the C++ library and its ABI library, and
# the compiler's runtime, all for wasm32. Checked once, on a probe, so that a missing package
# is told before the build instead of as a linker error in the middle of it.

get_property(probed GLOBAL PROPERTY HUEBRIDGE_WASM32_PROBED)
if(probed)
    return()
endif()
set_property(GLOBAL PROPERTY HUEBRIDGE_WASM32_PROBED TRUE)

find_program(HUEBRIDGE_CLANG clang++)
set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/wasm32_probe)
file(WRITE ${probe_dir}/probe.cpp [[
#include <cstddef>
#include <cstring>

extern "C" void probe(char* to, const char* from, std::size_t size) { std::memcpy(to, from, size); }
]])
set(diagnostics "clang++ was not found")
set(status 1)
if(HUEBRIDGE_CLANG)
    execute_process(COMMAND ${HUEBRIDGE_CLANG} --target=wasm32-wasi -O2 -fno-exceptions -fno-rtti
            -nostartfiles -Wl,--no-entry -Wl,--export=probe -o ${probe_dir}/probe.wasm ${probe_dir}/probe.cpp
        RESULT_VARIABLE status OUTPUT_VARIABLE diagnostics ERROR_VARIABLE diagnostics)
    if(diagnostics STREQUAL "")
        set(diagnostics "${HUEBRIDGE_CLANG}: ${status}")
    endif()
endif()
if(NOT status EQUAL 0)
    string(STRIP "${diagnostics}" diagnostics)
    message(FATAL_ERROR "The page is built for WebAssembly with clang and lld, which cannot link a module "
        "here:\n${diagnostics}\n\nOn Debian, install the packages clang, lld, wasi-libc, libc++-14-dev-wasm32, "
        "libc++abi-14-dev-wasm32 and libclang-rt-14-dev-wasm32.")
endif()
