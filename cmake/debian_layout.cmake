# Runs in the staging tree of the Debian package before it is made: strips what dh_strip
# strips, compresses the manual pages as gzip -9n does, adds the copyright file, the upstream
# changelog and the Debian changelog that the Debian policy asks for, and sets the permissions
# as dh_fixperms does.

cmake_minimum_required(VERSION 3.25)

# CPack hands the same scripts to the source package, which has no such tree.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(source ${CPACK_HUEBRIDGE_SOURCE_DIR})
set(doc ${root}/share/doc/${CPACK_PACKAGE_NAME})
find_program(GZIP gzip REQUIRED)

file(GLOB programs ${root}/bin/*)
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_HUEBRIDGE_STRIP} --remove-section=.comment --remove-section=.note
        ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(GLOB pages ${root}/share/man/man?/*.[1-9])
foreach(page IN LISTS pages)
    execute_process(COMMAND ${GZIP} -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${source}/LICENSE ${doc}/copyright)
file(COPY_FILE ${source}/CHANGELOG.md ${doc}/changelog)

# The Debian changelog entry repeats the bullets that CHANGELOG.md gives this version.
file(STRINGS ${source}/CHANGELOG.md lines)
set(date "")
set(entry "")
foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) - ([0-9-]+)$")
        if(CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
            set(date ${CMAKE_MATCH_2})
        elseif(NOT date STREQUAL "")
            break()
        endif()
    elseif(NOT date STREQUAL "")
        string(REPLACE "`" "" line "${line}")
        if(line MATCHES "^- (.*)")
            string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  (.*)")
            string(APPEND entry "    ${CMAKE_MATCH_1}\n")
        endif()
    endif()
endforeach()
if(entry STREQUAL "")
    message(FATAL_ERROR "CHANGELOG.md has no entry for version ${CPACK_PACKAGE_VERSION}")
endif()
execute_process(COMMAND date -u -R -d ${date} OUTPUT_VARIABLE stamp
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${doc}/changelog.Debian
    "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n"
    "${entry}\n -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n")

foreach(file IN ITEMS changelog changelog.Debian)
    execute_process(COMMAND ${GZIP} -9nf ${doc}/${file} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# Explains to lintian the two departures from what the Debian archive expects.
set(overrides "# Not uploaded to the Debian archive, so no bug asks for it.\n")
string(APPEND overrides "${CPACK_PACKAGE_NAME}: initial-upload-closes-no-bugs\n")
if(CPACK_HUEBRIDGE_STATIC)
    string(APPEND overrides "# Static on purpose, so that it runs without the dynamic loader.\n")
    foreach(program IN LISTS programs)
        file(RELATIVE_PATH path ${CPACK_TEMPORARY_INSTALL_DIRECTORY} ${program})
        string(APPEND overrides "${CPACK_PACKAGE_NAME}: statically-linked-binary [${path}]\n")
    endforeach()
endif()
file(WRITE ${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME} "${overrides}")

# The files written here take the umask, and those copied the permissions of the checkout.
file(CHMOD_RECURSE ${root}
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(programs)
    file(CHMOD ${programs}
        PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
