# Makes the zip with CPACK from CONFIG in WORK_DIR, unpacks it, and fails unless it holds the
# folder FOLDER with huebridge.exe, huebridge-check.exe, README.txt and LICENSE.txt and nothing else, the two text
# files with CR LF line ends throughout, and the executable with its resources (checked by
# check_resources.cmake, which takes the other arguments).
# Arguments: CPACK, CONFIG, WORK_DIR, FOLDER, WINDRES, VERSION, DESCRIPTION, COPYRIGHT.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CPACK} --config ${CONFIG} -G ZIP -B ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cpack failed:\n${out}")
endif()
file(GLOB zips ${WORK_DIR}/*.zip)
if(NOT zips STREQUAL "${WORK_DIR}/${FOLDER}.zip")
    message(FATAL_ERROR "expected ${FOLDER}.zip, cpack made: ${zips}")
endif()
file(ARCHIVE_EXTRACT INPUT ${zips} DESTINATION ${WORK_DIR}/unpacked)

file(GLOB_RECURSE held RELATIVE ${WORK_DIR}/unpacked ${WORK_DIR}/unpacked/*)
list(SORT held)
set(expected ${FOLDER}/LICENSE.txt ${FOLDER}/README.txt ${FOLDER}/huebridge-check.exe ${FOLDER}/huebridge.exe)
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

execute_process(COMMAND ${CMAKE_COMMAND} -DWINDRES=${WINDRES} -DEXE=${WORK_DIR}/unpacked/${FOLDER}/huebridge.exe
    -DVERSION=${VERSION} -DDESCRIPTION=${DESCRIPTION} -DCOPYRIGHT=${COPYRIGHT}
    -P ${CMAKE_CURRENT_LIST_DIR}/check_resources.cmake RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "huebridge.exe in the zip lacks its resources")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
