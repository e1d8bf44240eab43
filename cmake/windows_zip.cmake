# Runs after CPack has made the Windows zip, and makes it again with Info-ZIP's zip: the files
# in the order of their names, not in the order the file system lists them, and without the
# user and group ids that CPack records, so that the same sources give the same zip wherever
# and by whomever it is made. Its times are SOURCE_DATE_EPOCH's where that is set, else the
# files' own, and in UTC, since a zip holds local times.

cmake_minimum_required(VERSION 3.25)

if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()
if(NOT CPACK_HUEBRIDGE_ZIP)
    message(FATAL_ERROR "The Windows zip is made with Info-ZIP's zip, which was not found: install "
        "Debian's zip and configure again.")
endif()

file(GLOB_RECURSE files RELATIVE ${CPACK_TOPLEVEL_DIRECTORY} ${CPACK_TEMPORARY_DIRECTORY}/*)
list(SORT files)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND touch -d @$ENV{SOURCE_DATE_EPOCH} ${files}
        WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${CPACK_HUEBRIDGE_ZIP} -X -D -q -9 ${package} ${files}
        WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
