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

# The Debian changelog has an entry for each release of CHANGELOG.md, newest first, each
# repeating that release's bullets and dated by its day; the first must be this version's.
file(STRINGS ${source}/CHANGELOG.md lines)
set(versions "")
set(version "")
foreach(line IN LISTS lines)
    if(line MATCHES "^## ")
        set(version "")
        if(line MATCHES "^## ([^ ]+) - ([0-9-]+)$")
            set(version ${CMAKE_MATCH_1})
            list(APPEND versions ${version})
            set(date_${version} ${CMAKE_MATCH_2})
            set(entry_${version} "")
        endif()
    elseif(NOT version STREQUAL "")
        string(REPLACE "`" "" line "${line}")
        if(line MATCHES "^- (.*)")
            string(APPEND entry_${version} "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  (.*)")
            string(APPEND entry_${version} "    ${CMAKE_MATCH_1}\n")
        endif()
    endif()
endforeach()
list(GET versions 0 newest)
if(NOT newest STREQUAL CPACK_PACKAGE_VERSION OR entry_${newest} STREQUAL "")
    message(FATAL_ERROR "CHANGELOG.md has no entry for version ${CPACK_PACKAGE_VERSION} before any other")
endif()
set(debian_changelog "")
foreach(version IN LISTS versions)
    execute_process(COMMAND date -u -R -d ${date_${version}} OUTPUT_VARIABLE stamp
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT debian_changelog STREQUAL "")
        string(APPEND debian_changelog "\n")
    endif()
    string(APPEND debian_changelog
        "${CPACK_PACKAGE_NAME} (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) unstable; urgency=medium\n\n"
        "${entry_${version}}\n -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n")
endforeach()
file(WRITE ${doc}/changelog.Debian "${debian_changelog}")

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
