# Checks the Debian package NAME_*_ARCHITECTURE.deb in DIR: it is of that architecture and of
# VERSION, depends on nothing, describes both programs and the page, holds the programs, their
# manual pages, the copyright, a Debian changelog whose first entry is VERSION's and the page
# PAGE byte for byte, and the same paths as the package of HOST_ARCHITECTURE; lintian finds no
# error and no warning in it; and the program it holds, run under EMULATOR where that is
# given, converts EXAMPLE as the program REFERENCE does. Unless RELEASED is ON, the package
# is marked as no release: its version, its file's name and the first entry of its Debian
# changelog are VERSION~unreleased-1's, in the distribution UNRELEASED, its CHANGELOG opens
# with "## Unreleased" and huebridge-check --version says "VERSION (unreleased)"; released,
# they are VERSION-1's, in unstable, and the CHANGELOG opens with VERSION's section.
# Arguments: DIR, NAME, VERSION, RELEASED, ARCHITECTURE, HOST_ARCHITECTURE, PAGE, EMULATOR,
# REFERENCE, EXAMPLE, DPKG_DEB, LINTIAN, WORK_DIR.

cmake_minimum_required(VERSION 3.25)

function(package_of architecture result)
    file(GLOB debs ${DIR}/${NAME}_*_${architecture}.deb)
    list(LENGTH debs count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "expected one package for ${architecture} in ${DIR}, found: ${debs}")
    endif()
    set(${result} ${debs} PARENT_SCOPE)
endfunction()

function(paths_of deb result)
    execute_process(COMMAND ${DPKG_DEB} --contents ${deb} OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "\\./[^\n]*" paths "${contents}")
    set(${result} ${paths} PARENT_SCOPE)
endfunction()

if(RELEASED STREQUAL "ON")
    set(debian_version ${VERSION}-1)
    set(distribution unstable)
    set(newest_section "## ${VERSION} - ")
    set(version_line "${NAME}-check ${VERSION}\n")
elseif(RELEASED STREQUAL "OFF")
    set(debian_version ${VERSION}~unreleased-1)
    set(distribution UNRELEASED)
    set(newest_section "## Unreleased\n")
    set(version_line "${NAME}-check ${VERSION} (unreleased)\n")
else()
    message(FATAL_ERROR "RELEASED is \"${RELEASED}\", not ON or OFF")
endif()

package_of(${ARCHITECTURE} deb)
cmake_path(GET deb FILENAME deb_name)
if(NOT deb_name STREQUAL "${NAME}_${debian_version}_${ARCHITECTURE}.deb")
    message(FATAL_ERROR "${deb} is not named ${NAME}_${debian_version}_${ARCHITECTURE}.deb")
endif()
foreach(field IN ITEMS Architecture:${ARCHITECTURE} Depends: Version:${debian_version})
    string(REGEX MATCH "^[A-Za-z]+" name "${field}")
    string(REGEX REPLACE "^[A-Za-z]+:" "" expected "${field}")
    execute_process(COMMAND ${DPKG_DEB} --field ${deb} ${name} OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT value STREQUAL expected)
        message(FATAL_ERROR "${deb}: ${name} is \"${value}\", not \"${expected}\"")
    endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --field ${deb} Description OUTPUT_VARIABLE description COMMAND_ERROR_IS_FATAL ANY)
foreach(named IN ITEMS "${NAME}-check reads" "${NAME}.html")
    string(FIND "${description}" "${named}" at)
    if(at LESS 0)
        message(FATAL_ERROR "${deb}: the description does not name ${named}:\n${description}")
    endif()
endforeach()

paths_of(${deb} paths)
foreach(path IN ITEMS ./usr/bin/${NAME} ./usr/bin/${NAME}-check ./usr/share/man/man1/${NAME}.1.gz
        ./usr/share/man/man1/${NAME}-check.1.gz ./usr/share/doc/${NAME}/copyright
        ./usr/share/doc/${NAME}/changelog.Debian.gz ./usr/share/${NAME}/huebridge.html)
    if(NOT path IN_LIST paths)
        message(FATAL_ERROR "${deb} lacks ${path}")
    endif()
endforeach()
if(NOT ARCHITECTURE STREQUAL HOST_ARCHITECTURE)
    package_of(${HOST_ARCHITECTURE} host_deb)
    paths_of(${host_deb} host_paths)
    if(NOT paths STREQUAL host_paths)
        message(FATAL_ERROR "${deb} holds other paths than ${host_deb}:\n${paths}\nagainst\n${host_paths}")
    endif()
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${deb} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lintian fails ${deb}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/packaged ${WORK_DIR}/reference)
execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${WORK_DIR}/root COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PAGE} ${WORK_DIR}/root/usr/share/${NAME}/huebridge.html
    RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "the page in ${deb} is not ${PAGE}")
endif()
execute_process(COMMAND gzip -dc ${WORK_DIR}/root/usr/share/doc/${NAME}/changelog.Debian.gz
    OUTPUT_VARIABLE debian_changelog COMMAND_ERROR_IS_FATAL ANY)
string(FIND "${debian_changelog}" "${NAME} (${debian_version}) ${distribution}; urgency=medium\n" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "the Debian changelog of ${deb} does not begin with ${debian_version} in ${distribution}:\n${debian_changelog}")
endif()
execute_process(COMMAND gzip -dc ${WORK_DIR}/root/usr/share/doc/${NAME}/changelog.gz
    OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "\n## [^\n]*\n" newest "${changelog}")
string(FIND "${newest}" "\n${newest_section}" at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "the CHANGELOG of ${deb} opens with \"${newest}\", not \"${newest_section}\"")
endif()
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/root/usr/bin/${NAME}-check --version
    OUTPUT_VARIABLE printed COMMAND_ERROR_IS_FATAL ANY)
if(NOT printed STREQUAL version_line)
    message(FATAL_ERROR "${NAME}-check in ${deb} says \"${printed}\", not \"${version_line}\"")
endif()

cmake_path(GET EXAMPLE FILENAME example)
file(COPY ${EXAMPLE} DESTINATION ${WORK_DIR}/packaged)
file(COPY ${EXAMPLE} DESTINATION ${WORK_DIR}/reference)
execute_process(COMMAND ${EMULATOR} ${WORK_DIR}/root/usr/bin/${NAME} ${example}
    WORKING_DIRECTORY ${WORK_DIR}/packaged COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${REFERENCE} ${example} WORKING_DIRECTORY ${WORK_DIR}/reference COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/reference/${example}.ms
    ${WORK_DIR}/packaged/${example}.ms RESULT_VARIABLE differs)
if(differs)
    message(FATAL_ERROR "the program in ${deb} converts ${example} otherwise than ${REFERENCE}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
