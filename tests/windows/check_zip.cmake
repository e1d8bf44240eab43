# Checks the Windows zip ZIP, or, without ZIP, makes one with CPACK from CONFIG in WORK_DIR and
# checks that. It must be FOLDER.zip, list its files in the order of their names, and unpack
# into the folder FOLDER holding huebridge.exe, huebridge-check.exe, README.txt, LICENSE.txt,
# the page PAGE byte for byte where PAGE is given, and nothing else; the two text files must
# end every line with CR LF, and the executable carry its resources (checked by
# check_resources.cmake, which takes the other arguments).
# Arguments: ZIP or CPACK and CONFIG, WORK_DIR, FOLDER, PAGE, WINDRES, VERSION, RELEASED,
# DESCRIPTION, COPYRIGHT.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
if(NOT ZIP)
    execute_process(COMMAND ${CPACK} --config ${CONFIG} -G ZIP -B ${WORK_DIR}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cpack failed:\n${out}")
    endif()
    file(GLOB ZIP ${WORK_DIR}/*.zip)
endif()
cmake_path(GET ZIP FILENAME name)
if(NOT name STREQUAL "${FOLDER}.zip")
    message(FATAL_ERROR "expected ${FOLDER}.zip, found: ${ZIP}")
endif()
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${WORK_DIR}/unpacked)

# In the order of the names, not of a file system's listing, so that it is made alike anywhere.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${ZIP} OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${listed}" listed)
string(REPLACE "\n" ";" listed "${listed}")
set(sorted ${listed})
list(SORT sorted)
if(NOT listed STREQUAL sorted)
    message(FATAL_ERROR "the zip lists ${listed}, not in the order of the names")
endif()

file(GLOB_RECURSE held RELATIVE ${WORK_DIR}/unpacked ${WORK_DIR}/unpacked/*)
set(expected ${FOLDER}/LICENSE.txt ${FOLDER}/README.txt ${FOLDER}/huebridge-check.exe ${FOLDER}/huebridge.exe)
if(PAGE)
    list(APPEND expected ${FOLDER}/huebridge.html)
endif()
list(SORT held)
list(SORT expected)
if(NOT held STREQUAL expected)
    message(FATAL_ERROR "the zip holds ${held}, not ${expected}")
endif()

# Read as hexadecimal, since file(READ) drops carriage returns; each byte is "hh ".
foreach(name IN ITEMS README.txt LICENSE.txt)
    file(READ ${WORK_DIR}/unpacked/${FOLDER}/${name} text HEX)
    string(REGEX REPLACE "(..)" "\\1 " bytes "${text}")
    string(REPLACE "0d 0a " "" others "${bytes}")
    if(NOT bytes MATCHES "0d 0a $" OR others MATCHES "(^| )(0d|0a) ")
        message(FATAL_ERROR "${name} in the zip does not end every line with CR LF")
    endif()
endforeach()

if(PAGE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PAGE} ${WORK_DIR}/unpacked/${FOLDER}/huebridge.html
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "huebridge.html in the zip is not ${PAGE}")
    endif()
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -DWINDRES=${WINDRES} -DEXE=${WORK_DIR}/unpacked/${FOLDER}/huebridge.exe
    -DVERSION=${VERSION} -DRELEASED=${RELEASED} -DDESCRIPTION=${DESCRIPTION} -DCOPYRIGHT=${COPYRIGHT}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_resources.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "huebridge.exe in the zip lacks its resources")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
