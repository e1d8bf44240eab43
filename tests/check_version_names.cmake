# The forms of the version that cmake/version.cmake makes, for a release and for a commit
# between releases, and the order in which dpkg puts the packages' versions: a build between
# releases sorts after the release before it and before the release it leads to.
# Arguments: SOURCE_DIR.

cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/version.cmake)

# version | released | text | in file names | Debian's upstream version | distribution
set(cases
    "1.2.0|ON|1.2.0|1.2.0|1.2.0|unstable"
    "1.2.0|OFF|1.2.0 (unreleased)|1.2.0-unreleased|1.2.0~unreleased|UNRELEASED"
    "10.0.3|OFF|10.0.3 (unreleased)|10.0.3-unreleased|10.0.3~unreleased|UNRELEASED")
set(failed FALSE)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 version)
    list(GET case 1 released)
    huebridge_version_names(${version} ${released})
    set(made "${HUEBRIDGE_VERSION_TEXT}|${HUEBRIDGE_VERSION_NAME}|${HUEBRIDGE_DEBIAN_VERSION}|${HUEBRIDGE_DEBIAN_DISTRIBUTION}")
    list(SUBLIST case 2 4 expected)
    list(JOIN expected "|" expected)
    if(NOT made STREQUAL expected)
        message("${version}, released ${released}: ${made}, not ${expected}")
        set(failed TRUE)
    endif()
    if(HUEBRIDGE_VERSION_NAME MATCHES "[^A-Za-z0-9.-]")
        message("${version}, released ${released}: \"${HUEBRIDGE_VERSION_NAME}\" is no safe file name")
        set(failed TRUE)
    endif()
endforeach()

# The package built between 1.1.0 and 1.2.0 is newer than 1.1.0's and older than 1.2.0's.
huebridge_version_names(1.2.0 OFF)
set(between ${HUEBRIDGE_DEBIAN_VERSION}-1)
huebridge_version_names(1.2.0 ON)
set(next ${HUEBRIDGE_DEBIAN_VERSION}-1)
foreach(order IN ITEMS "1.1.0-1 lt ${between}" "${between} lt ${next}")
    separate_arguments(order)
    execute_process(COMMAND dpkg --compare-versions ${order} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message("dpkg does not hold ${order}")
        set(failed TRUE)
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "the version's forms are not as a release and a build between releases need")
endif()
