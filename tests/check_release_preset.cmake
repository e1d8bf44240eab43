# Configures and builds the release preset as the Quick start does, with GoogleTest hidden, in
# WORK_DIR: it must succeed and give the tool alone, with no test registered.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} --preset release -B ${WORK_DIR} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the release preset does not configure without GoogleTest:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the release preset does not build:\n${out}")
endif()
if(NOT EXISTS ${WORK_DIR}/huebridge)
    message(FATAL_ERROR "the release preset built no ${WORK_DIR}/huebridge")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N WORKING_DIRECTORY ${WORK_DIR} OUTPUT_VARIABLE listed)
if(NOT listed MATCHES "Total Tests: 0")
    message(FATAL_ERROR "the release preset registers tests:\n${listed}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
