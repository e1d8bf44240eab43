# The forms of the version that the programs, the packages and their file names carry, made
# from project()'s VERSION and the switch HUEBRIDGE_RELEASED. Between two releases main carries
# the next version, marked as not released wherever it shows, so that no other commit's build
# passes for the release:
#   HUEBRIDGE_VERSION_TEXT          what the programs and the page say: 1.2.0 (unreleased)
#   HUEBRIDGE_VERSION_NAME          in the names of files and folders: 1.2.0-unreleased, since a
#                                   ~ is no safe character in a zip's entries or a download's URL
#   HUEBRIDGE_DEBIAN_VERSION        the package's upstream version: 1.2.0~unreleased, which dpkg
#                                   sorts before the release's 1.2.0
#   HUEBRIDGE_DEBIAN_DISTRIBUTION   of the first entry of the Debian changelog: UNRELEASED, or
#                                   unstable for a release
# A release gives VERSION alone in the first three.

function(huebridge_version_names version released)
    if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
        message(FATAL_ERROR "the version is \"${version}\", not MAJOR.MINOR.PATCH")
    endif()
    if(released STREQUAL "ON")
        set(text ${version})
        set(name ${version})
        set(debian ${version})
        set(distribution unstable)
    elseif(released STREQUAL "OFF")
        set(text "${version} (unreleased)")
        set(name ${version}-unreleased)
        set(debian ${version}~unreleased)
        set(distribution UNRELEASED)
    else()
        message(FATAL_ERROR "HUEBRIDGE_RELEASED is \"${released}\": ON in the commit that releases "
            "the version, OFF in every other")
    endif()
    set(HUEBRIDGE_VERSION_TEXT ${text} PARENT_SCOPE)
    set(HUEBRIDGE_VERSION_NAME ${name} PARENT_SCOPE)
    set(HUEBRIDGE_DEBIAN_VERSION ${debian} PARENT_SCOPE)
    set(HUEBRIDGE_DEBIAN_DISTRIBUTION ${distribution} PARENT_SCOPE)
endfunction()
