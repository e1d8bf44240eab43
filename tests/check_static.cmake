# Fails when the program EXE asks for a dynamic loader, that is when it is not linked
# statically and so would not start on a system without the libraries it was built with.
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${READELF} -lW ${EXE} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${READELF} -lW ${EXE} failed")
endif()
if(NOT headers MATCHES "\n +LOAD ")
    message(FATAL_ERROR "no loadable segment found in ${EXE}: not an ELF program?")
endif()
if(headers MATCHES "\n +INTERP ")
    string(REGEX MATCH "program interpreter: [^]\n]+" loader "${headers}")
    message(FATAL_ERROR "${EXE} is linked dynamically (${loader})")
endif()
