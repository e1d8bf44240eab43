# A released version's section of CHANGELOG.md is never changed after its release: each dated
# section is the same, line for line, as in the CHANGELOG.md of the commit that released it,
# which is the tag vVERSION, or where there is no such tag the commit titled "Release VERSION".
# A version with neither is named and left unchecked. Outside a git checkout nothing can be
# compared, and the test says it is skipped.
# Arguments: SOURCE_DIR, GIT.

cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --is-inside-work-tree
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
    message("skipped: ${SOURCE_DIR} is not a git checkout, so no release can be read")
    return()
endif()

# Sets RESULT to the lines of VERSION's section of TEXT, its heading first, up to the next
# heading, without the blank lines at its end; empty where TEXT has no such section.
function(section_of text version result)
    string(REPLACE "." "\\." pattern "${version}")
    if(NOT "\n${text}" MATCHES "\n(## ${pattern} - [^\n]*\n.*)")
        set(${result} "" PARENT_SCOPE)
        return()
    endif()
    set(rest "${CMAKE_MATCH_1}")
    string(FIND "${rest}" "\n## " end)
    if(NOT end EQUAL -1)
        string(SUBSTRING "${rest}" 0 ${end} rest)
    endif()
    string(REGEX REPLACE "\n+$" "" rest "${rest}")
    set(${result} "${rest}" PARENT_SCOPE)
endfunction()

file(READ ${SOURCE_DIR}/CHANGELOG.md changelog)
string(REGEX MATCHALL "(^|\n)## [0-9]+\\.[0-9]+\\.[0-9]+ - " headings "${changelog}")
set(failed FALSE)
set(checked "")
foreach(heading IN LISTS headings)
    string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" version "${heading}")
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse -q --verify "refs/tags/v${version}^{commit}"
        OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(commit STREQUAL "")
        string(REPLACE "." "\\." pattern "${version}")
        execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log --reverse --format=%H -E
                "--grep=^Release ${pattern}([^0-9.]|$)" HEAD
            OUTPUT_VARIABLE commits OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        string(REGEX MATCH "^[0-9a-f]+" commit "${commits}")
    endif()
    if(commit STREQUAL "")
        message("${version}: no tag v${version} and no commit \"Release ${version}\", so not checked")
        continue()
    endif()
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} show ${commit}:CHANGELOG.md
        OUTPUT_VARIABLE released COMMAND_ERROR_IS_FATAL ANY)
    section_of("${changelog}" ${version} now)
    section_of("${released}" ${version} then)
    if(NOT now STREQUAL then)
        message("${version}'s section is not as released in ${commit}:\n--- as released\n${then}\n--- now\n${now}")
        set(failed TRUE)
    endif()
    list(APPEND checked ${version})
endforeach()

message("released sections compared with their releases: ${checked}")
if(failed)
    message(FATAL_ERROR "CHANGELOG.md has changed a released version's section; what came after "
        "goes under \"## Unreleased\"")
endif()
