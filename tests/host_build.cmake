# The tool built for the machine that runs the build, with its own compilers rather than the
# cross toolchain, for the tests that compare a cross build's output with it.
# Sets HUEBRIDGE_HOST_EXE to the program and HUEBRIDGE_HOST_CHECK_EXE to its checker; the target
# huebridge_host builds them.

include(ExternalProject)

ExternalProject_Add(huebridge_host
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_CURRENT_BINARY_DIR}/host
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target huebridge huebridge-check
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
set(HUEBRIDGE_HOST_EXE ${CMAKE_CURRENT_BINARY_DIR}/host/huebridge)
set(HUEBRIDGE_HOST_CHECK_EXE ${CMAKE_CURRENT_BINARY_DIR}/host/huebridge-check)
