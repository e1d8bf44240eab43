# The page installed with the program, so that every package carries it: in the shared data
# directory (/usr/share/huebridge/huebridge.html from the Debian package) or, for Windows,
# beside huebridge.exe. It is the build of these sources for WebAssembly, made here on the way
# unless HUEBRIDGE_PAGE_FILE names one built already (the release workflow builds it once for
# all its packages).

option(HUEBRIDGE_PAGE "Install the page huebridge.html with the program, building it for WebAssembly (clang, lld and the wasm32 libraries)" OFF)
set(HUEBRIDGE_PAGE_FILE "" CACHE FILEPATH "A huebridge.html built already, installed in place of building one")
if(NOT HUEBRIDGE_PAGE)
    return()
endif()

if(HUEBRIDGE_PAGE_FILE)
    if(NOT EXISTS ${HUEBRIDGE_PAGE_FILE})
        message(FATAL_ERROR "HUEBRIDGE_PAGE_FILE names ${HUEBRIDGE_PAGE_FILE}, which does not exist")
    endif()
    set(huebridge_installed_page ${HUEBRIDGE_PAGE_FILE})
else()
    include(${CMAKE_CURRENT_LIST_DIR}/wasm32_requirements.cmake)
    include(ExternalProject)
    set(huebridge_installed_page ${PROJECT_BINARY_DIR}/page/huebridge.html)
    ExternalProject_Add(huebridge_page
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${PROJECT_BINARY_DIR}/page
        CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/toolchain-wasm32.cmake
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
        BUILD_BYPRODUCTS ${huebridge_installed_page}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON)
endif()

if(WIN32)
    install(FILES ${huebridge_installed_page} DESTINATION .)
else()
    install(FILES ${huebridge_installed_page} DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME})
endif()
