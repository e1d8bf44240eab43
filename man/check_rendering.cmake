# Renders the manual page as groff and man render it, with every warning on, and fails on
# any diagnostic. Arguments: GROFF, MAN, PAGE.

cmake_minimum_required(VERSION 3.25)

foreach(tool GROFF MAN)
    if(NOT ${tool})
        message("${tool} program not found: install groff-base and man-db to check the manual page")
        message(FATAL_ERROR "the manual page is not checked")
    endif()
endforeach()

# A locale or width taken from the caller's terminal must not change the verdict.
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANWIDTH} 80)
unset(ENV{MANPAGER})
unset(ENV{PAGER})

set(failed FALSE)
foreach(command IN ITEMS
        "${GROFF};-man;-ww;-z;${PAGE}"
        "${GROFF};-man;-ww;-z;-Tutf8;${PAGE}"
        "${MAN};--warnings=w;-l;${PAGE}")
    execute_process(COMMAND ${command}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE diagnostics)
    list(JOIN command " " shown)
    if(NOT status EQUAL 0 OR NOT diagnostics STREQUAL "")
        message("${shown}: status ${status}\n${diagnostics}")
        set(failed TRUE)
    elseif(command MATCHES "^${MAN};" AND NOT output MATCHES "\nSYNOPSIS\n")
        message("${shown}: printed no page\n${output}")
        set(failed TRUE)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "the manual page does not render clean")
endif()
