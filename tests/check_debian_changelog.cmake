# The Debian changelog that cmake/debian_layout.cmake writes into a package, run as CPack runs
# it on a staging tree of its own, for small CHANGELOG.md files of each shape a commit can
# have, released and not: the heading and the trailer of each entry, or the failure; then for
# the project's own CHANGELOG.md with the project's version and switch.
# Arguments: SOURCE_DIR, VERSION and RELEASED (the project's), WORK_DIR.

cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/version.cmake)

set(contact "The huebridge developers <huebridge@users.noreply.invalid>")
# 2027-01-02 10:00:00 UTC: the date of an entry not yet released.
set(epoch 1798884000)

# Runs the layout script for VERSION, RELEASED and the text CHANGELOG; sets OUTCOME to the
# heading and trailer lines of the Debian changelog written, joined by |, or to "fails: " and
# the script's message.
function(layout version released changelog)
    huebridge_version_names(${version} ${released})
    file(REMOVE_RECURSE ${WORK_DIR})
    file(MAKE_DIRECTORY ${WORK_DIR}/stage/usr/bin ${WORK_DIR}/stage/usr/share/man/man1)
    if(EXISTS "${changelog}")
        set(path ${changelog})
    else()
        set(path ${WORK_DIR}/CHANGELOG.md)
        file(WRITE ${path} "${changelog}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${CMAKE_COMMAND} -DCPACK_GENERATOR=DEB -DCPACK_TEMPORARY_INSTALL_DIRECTORY=${WORK_DIR}/stage
            -DCPACK_PACKAGING_INSTALL_PREFIX=/usr -DCPACK_PACKAGE_NAME=huebridge
            "-DCPACK_PACKAGE_CONTACT=${contact}" -DCPACK_PACKAGE_VERSION=${version}
            -DCPACK_DEBIAN_PACKAGE_VERSION=${HUEBRIDGE_DEBIAN_VERSION} -DCPACK_DEBIAN_PACKAGE_RELEASE=1
            -DCPACK_HUEBRIDGE_RELEASED=${released}
            -DCPACK_HUEBRIDGE_DEBIAN_DISTRIBUTION=${HUEBRIDGE_DEBIAN_DISTRIBUTION}
            -DCPACK_HUEBRIDGE_SOURCE_DIR=${SOURCE_DIR} -DCPACK_HUEBRIDGE_CHANGELOG=${path}
            -DCPACK_HUEBRIDGE_STRIP=strip -DCPACK_HUEBRIDGE_STATIC=ON
            -P ${SOURCE_DIR}/cmake/debian_layout.cmake
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        string(REGEX REPLACE "[ \n]+" " " out "${out}")
        set(OUTCOME "fails: ${out}" PARENT_SCOPE)
        return()
    endif()
    execute_process(COMMAND gzip -dc ${WORK_DIR}/stage/usr/share/doc/huebridge/changelog.Debian.gz
        OUTPUT_VARIABLE written COMMAND_ERROR_IS_FATAL ANY)
    # Every heading ends with the urgency, which CMake's lists cannot hold for its semicolon.
    string(REPLACE "; urgency=medium\n" "\n" written "${written}")
    string(REGEX MATCHALL "(^|\n)(huebridge [^\n]*| -- [^\n]*)" lines "${written}")
    list(TRANSFORM lines REPLACE "^\n" "")
    list(TRANSFORM lines REPLACE "^ -- ${contact}  " " -- ")
    list(JOIN lines "|" lines)
    set(OUTCOME "${lines}" PARENT_SCOPE)
endfunction()

set(released_1_1 "## 1.1.0 - 2026-12-24\n\n- A change of 1.1.0.\n\n## 1.0.0 - 2026-12-22\n\n- The first.\n")
set(entries_1_1 "huebridge (1.1.0-1) unstable| -- Thu, 24 Dec 2026 00:00:00 +0000|huebridge (1.0.0-1) unstable| -- Tue, 22 Dec 2026 00:00:00 +0000")
set(unreleased "huebridge (1.2.0~unreleased-1) UNRELEASED| -- Sat, 02 Jan 2027 10:00:00 +0000")

# what | version | released | CHANGELOG.md | what the Debian changelog's entries say, or the failure
set(names "")
function(case what version released changelog expected)
    set(names ${names} "${what}" PARENT_SCOPE)
    set("case_${what}" "${version}" "${released}" "${changelog}" "${expected}" PARENT_SCOPE)
endfunction()
case("between releases" 1.2.0 OFF "# Changelog\n\n## Unreleased\n\n- A change to come.\n\n${released_1_1}"
    "${unreleased}|${entries_1_1}")
case("just after a release" 1.2.0 OFF "## Unreleased\n\n${released_1_1}" "${unreleased}|${entries_1_1}")
case("the release" 1.2.0 ON "## 1.2.0 - 2027-01-10\n\n- A change to come.\n\n${released_1_1}"
    "huebridge (1.2.0-1) unstable| -- Sun, 10 Jan 2027 00:00:00 +0000|${entries_1_1}")
case("released with the section undated" 1.2.0 ON "## Unreleased\n\n- A change.\n\n${released_1_1}"
    "fails: CHANGELOG.md must begin with the section of version 1.2.0: ## 1.2.0 - YYYY-MM-DD")
case("released with no section of its own" 1.2.0 ON "${released_1_1}"
    "fails: CHANGELOG.md must begin with the section of version 1.2.0")
case("dated but not switched" 1.2.0 OFF "## 1.2.0 - 2027-01-10\n\n- A change.\n\n${released_1_1}"
    "fails: CHANGELOG.md must begin with the section of version 1.2.0: ## Unreleased")
case("the released version built again" 1.1.0 OFF "## Unreleased\n\n- A change.\n\n${released_1_1}"
    "fails: CHANGELOG.md has 1.1.0 below 1.1.0, which is no newer")
case("a release below an older one" 1.2.0 OFF "## Unreleased\n\n## 1.0.0 - 2026-12-22\n\n- The first.\n\n## 1.1.0 - 2026-12-24\n\n- A change.\n"
    "fails: CHANGELOG.md has 1.1.0 below 1.0.0, which is no newer")
case("unreleased below a release" 1.2.0 ON "## 1.2.0 - 2027-01-10\n\n- A change.\n\n## Unreleased\n\n- Another.\n"
    "fails: CHANGELOG.md has \"## Unreleased\" below a release")
case("a heading of no form" 1.2.0 OFF "## Unreleased\n\n- A change.\n\n## 1.1.0 (2026-12-24)\n\n- A change.\n"
    "fails: CHANGELOG.md: \"## 1.1.0 (2026-12-24)\" is neither")
case("a release that says nothing" 1.2.0 OFF "## Unreleased\n\n- A change.\n\n## 1.1.0 - 2026-12-24\n\n"
    "fails: CHANGELOG.md says nothing under 1.1.0")

set(failed FALSE)
foreach(what IN LISTS names)
    list(GET "case_${what}" 0 version)
    list(GET "case_${what}" 1 released)
    list(GET "case_${what}" 2 changelog)
    list(GET "case_${what}" 3 expected)
    layout(${version} ${released} "${changelog}")
    if(expected MATCHES "^fails: (.*)")
        string(FIND "${OUTCOME}" "${CMAKE_MATCH_1}" at)
        set(good FALSE)
        if(OUTCOME MATCHES "^fails: " AND at GREATER 0)
            set(good TRUE)
        endif()
    else()
        string(COMPARE EQUAL "${OUTCOME}" "${expected}" good)
    endif()
    if(NOT good)
        message("${what}:\n  gives    ${OUTCOME}\n  expected ${expected}")
        set(failed TRUE)
    endif()
endforeach()

# This commit's own CHANGELOG.md agrees with its version and its switch.
layout(${VERSION} ${RELEASED} ${SOURCE_DIR}/CHANGELOG.md)
huebridge_version_names(${VERSION} ${RELEASED})
if(NOT OUTCOME MATCHES "^huebridge \\(${HUEBRIDGE_DEBIAN_VERSION}-1\\) ${HUEBRIDGE_DEBIAN_DISTRIBUTION}\\|")
    message("CHANGELOG.md, version ${VERSION}, released ${RELEASED}: ${OUTCOME}")
    set(failed TRUE)
endif()

file(REMOVE_RECURSE ${WORK_DIR})
if(failed)
    message(FATAL_ERROR "the Debian changelog is not as the CHANGELOG and the version call for")
endif()
