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
file(COPY_FILE ${CPACK_HUEBRIDGE_CHANGELOG} ${doc}/changelog)

# The Debian changelog has an entry for each section of CHANGELOG.md, newest first, each
# repeating its bullets. A release's section is dated by its day and its entry is of that
# version. Between releases the newest section is "## Unreleased", and its entry is of this
# version marked as not released, in the distribution UNRELEASED as dch writes it, dated by
# SOURCE_DATE_EPOCH, else by the time of the build. Released, the newest section is this
# version's. The versions fall from each section to the next.
file(STRINGS ${CPACK_HUEBRIDGE_CHANGELOG} lines)
set(sections "")
set(section "")
foreach(line IN LISTS lines)
    if(line MATCHES "^## ")
        if(line STREQUAL "## Unreleased")
            set(section unreleased)
        elseif(line MATCHES "^## ([0-9]+\\.[0-9]+\\.[0-9]+) - ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
            set(section ${CMAKE_MATCH_1})
            set(date_${section} ${CMAKE_MATCH_2})
        else()
            message(FATAL_ERROR "CHANGELOG.md: \"${line}\" is neither \"## Unreleased\" nor \"## VERSION - YYYY-MM-DD\"")
        endif()
        if(section IN_LIST sections)
            message(FATAL_ERROR "CHANGELOG.md has two sections \"${line}\"")
        endif()
        list(APPEND sections ${section})
        set(entry_${section} "")
    elseif(NOT section STREQUAL "")
        string(REPLACE "`" "" line "${line}")
        if(line MATCHES "^- (.*)")
            string(APPEND entry_${section} "  * ${CMAKE_MATCH_1}\n")
        elseif(line MATCHES "^  (.*)")
            string(APPEND entry_${section} "    ${CMAKE_MATCH_1}\n")
        endif()
    endif()
endforeach()

if(CPACK_HUEBRIDGE_RELEASED)
    set(newest_expected ${CPACK_PACKAGE_VERSION})
    set(heading "## ${CPACK_PACKAGE_VERSION} - YYYY-MM-DD, dated the day of the release")
else()
    set(newest_expected unreleased)
    set(heading "## Unreleased, since HUEBRIDGE_RELEASED is OFF")
endif()
list(LENGTH sections count)
if(count EQUAL 0)
    set(newest "")
else()
    list(GET sections 0 newest)
endif()
if(NOT newest STREQUAL newest_expected)
    message(FATAL_ERROR "CHANGELOG.md must begin with the section of version ${CPACK_PACKAGE_VERSION}: ${heading}")
endif()

set(debian_changelog "")
set(above "")
foreach(section IN LISTS sections)
    if(section STREQUAL "unreleased")
        if(NOT section STREQUAL newest)
            message(FATAL_ERROR "CHANGELOG.md has \"## Unreleased\" below a release")
        endif()
        set(version ${CPACK_DEBIAN_PACKAGE_VERSION})
        set(distribution ${CPACK_HUEBRIDGE_DEBIAN_DISTRIBUTION})
        if(DEFINED ENV{SOURCE_DATE_EPOCH})
            set(when -d @$ENV{SOURCE_DATE_EPOCH})
        else()
            set(when "")
        endif()
        if(entry_${section} STREQUAL "")
            set(entry_${section} "  * No user-visible change yet.\n")
        endif()
        set(above ${CPACK_PACKAGE_VERSION})
    else()
        if(NOT above STREQUAL "" AND NOT section VERSION_LESS above)
            message(FATAL_ERROR "CHANGELOG.md has ${section} below ${above}, which is no newer: "
                "after a release, project() names the next version")
        endif()
        if(entry_${section} STREQUAL "")
            message(FATAL_ERROR "CHANGELOG.md says nothing under ${section}")
        endif()
        set(above ${section})
        set(version ${section})
        set(distribution unstable)
        set(when -d ${date_${section}})
    endif()
    execute_process(COMMAND date -u -R ${when} OUTPUT_VARIABLE stamp
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT debian_changelog STREQUAL "")
        string(APPEND debian_changelog "\n")
    endif()
    string(APPEND debian_changelog
        "${CPACK_PACKAGE_NAME} (${version}-${CPACK_DEBIAN_PACKAGE_RELEASE}) ${distribution}; urgency=medium\n\n"
        "${entry_${section}}\n -- ${CPACK_PACKAGE_CONTACT}  ${stamp}\n")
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
