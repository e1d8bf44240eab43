# The checks of what a release gathered, as CI checks each package: the page's size, each
# Debian package's architecture, contents and lintian verdict, and the conversion by the
# program it holds, each Windows zip's layout, line ends and resources, and the sums.

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE host_architecture
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

add_test(NAME dist.page COMMAND ${CMAKE_COMMAND} -DPAGE=${page} "-DVERSION=${HUEBRIDGE_VERSION_TEXT}" -P ${PROJECT_SOURCE_DIR}/web/check_page.cmake)

# The host's package is run as it is, the others under QEMU.
foreach(build IN ITEMS ${host_architecture}: arm64:qemu-aarch64-static s390x:qemu-s390x-static)
    string(REPLACE ":" ";" build "${build}")
    list(GET build 0 architecture)
    list(GET build 1 emulator)
    add_test(NAME dist.deb.${architecture}
        COMMAND ${CMAKE_COMMAND} -DDIR=${out} -DNAME=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION}
            -DRELEASED=${HUEBRIDGE_RELEASED} -DARCHITECTURE=${architecture}
            -DHOST_ARCHITECTURE=${host_architecture} -DPAGE=${page} -DEMULATOR=${emulator}
            -DREFERENCE=${CMAKE_BINARY_DIR}/host/huebridge -DEXAMPLE=${PROJECT_SOURCE_DIR}/examples/vga16.pal
            -DDPKG_DEB=${HUEBRIDGE_dpkg_deb} -DLINTIAN=${HUEBRIDGE_lintian}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/check-${architecture}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/check_deb.cmake)
endforeach()

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright " LIMIT_COUNT 1)
foreach(build IN ITEMS win32:i686-w64-mingw32 win64:x86_64-w64-mingw32)
    string(REPLACE ":" ";" build "${build}")
    list(GET build 0 name)
    list(GET build 1 target)
    set(folder ${PROJECT_NAME}-${HUEBRIDGE_VERSION_NAME}-${name})
    add_test(NAME dist.zip.${name}
        COMMAND ${CMAKE_COMMAND} -DZIP=${out}/${folder}.zip -DFOLDER=${folder} -DPAGE=${page}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/check-${name} -DWINDRES=${target}-windres
            -DVERSION=${PROJECT_VERSION} -DRELEASED=${HUEBRIDGE_RELEASED} "-DDESCRIPTION=${PROJECT_DESCRIPTION}"
            "-DCOPYRIGHT=${copyright}"
            -P ${PROJECT_SOURCE_DIR}/tests/windows/check_zip.cmake)
endforeach()

add_test(NAME dist.sums COMMAND ${CMAKE_COMMAND} -DDIR=${out} -DCHECK=ON -P ${CMAKE_CURRENT_SOURCE_DIR}/sums.cmake)
