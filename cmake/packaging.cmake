# Packages: a Debian package on Linux, a .zip for Windows. Name, version and summary come from
# project(), so the version is set in one place, and its forms from cmake/version.cmake.

set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The huebridge developers")
set(CPACK_PACKAGE_CONTACT "The huebridge developers <huebridge@users.noreply.invalid>"
    CACHE STRING "Maintainer of the packages, as \"Name <address>\"")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY ${PROJECT_DESCRIPTION})
set(CPACK_PACKAGE_DESCRIPTION [[
huebridge converts a JASC-PAL text palette, the format Paint Shop Pro saves,
into a Microsoft RIFF palette of exactly 256 entries, written beside the input
at its path with ".ms" appended. It reads decimal, octal and hexadecimal
numbers, carries a component over when it cannot be read, and writes each
component as its low 8 bits.

huebridge-check reads a palette as huebridge does and says, in the form
compilers use, where it would not convert as it appears to mean: a picture
or a GIMP palette in place of a JASC-PAL file, numbers separated by commas,
a line of two numbers, a value above 255.

The package also holds huebridge.html, the same converter as one page for a
web browser, which works offline, in /usr/share/huebridge.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git" "/build/")

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # The zip unpacks into huebridge-VERSION-win64 or -win32 (VERSION-unreleased between
    # releases); its README.txt and LICENSE.txt come from windows/.
    set(CPACK_GENERATOR ZIP)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${HUEBRIDGE_VERSION_NAME}-win64)
    else()
        set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${HUEBRIDGE_VERSION_NAME}-win32)
    endif()
    find_program(HUEBRIDGE_ZIP zip)
    set(CPACK_HUEBRIDGE_ZIP ${HUEBRIDGE_ZIP})
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_VERSION ${HUEBRIDGE_DEBIAN_VERSION})
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # CPack asks dpkg, which names the host's architecture; a cross build names the target's.
    if(DEFINED HUEBRIDGE_DEBIAN_ARCHITECTURE)
        set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${HUEBRIDGE_DEBIAN_ARCHITECTURE})
    endif()
    # A static binary needs nothing at run time; a dynamic one needs what it links.
    if(NOT HUEBRIDGE_STATIC)
        set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    endif()
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)
    set(CPACK_HUEBRIDGE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
    set(CPACK_HUEBRIDGE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
    set(CPACK_HUEBRIDGE_RELEASED ${HUEBRIDGE_RELEASED})
    set(CPACK_HUEBRIDGE_DEBIAN_DISTRIBUTION ${HUEBRIDGE_DEBIAN_DISTRIBUTION})
    set(CPACK_HUEBRIDGE_STRIP ${CMAKE_STRIP})
    set(CPACK_HUEBRIDGE_STATIC ${HUEBRIDGE_STATIC})
endif()

include(CPack)

if(BUILD_TESTING AND NOT WIN32)
    # A cross build's programs are started through the emulator, kept one argument here.
    string(REPLACE ";" "$<SEMICOLON>" emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
    add_test(NAME install.works_from_elsewhere
        COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DCONFIG=$<CONFIG> "-DEMULATOR=${emulator}"
            -DREADELF=${CMAKE_READELF} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DTOOL=$<TARGET_FILE:huebridge>
            -DWORK_DIR=${PROJECT_BINARY_DIR}/install_test "-DPAGE=${huebridge_installed_page}"
            "-DMAN=${HUEBRIDGE_MAN}"
            -P ${CMAKE_CURRENT_LIST_DIR}/check_install.cmake)
endif()
