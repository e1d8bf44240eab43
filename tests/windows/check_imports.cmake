# Fails when the executable EXE imports a DLL that Windows does not ship, such as the MinGW
# C++ runtime's own DLLs when it is not linked statically.
cmake_minimum_required(VERSION 3.25)

set(shipped kernel32.dll msvcrt.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${dump}")
if(NOT imports)
    message(FATAL_ERROR "no imported DLL found in ${EXE}: not a Windows executable?")
endif()
foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    message(STATUS "imports ${dll}")
    if(NOT dll IN_LIST shipped)
        message(FATAL_ERROR "${EXE} needs ${dll}, which Windows does not ship")
    endif()
endforeach()
