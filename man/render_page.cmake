# What the checks of man/ share: the manual page PAGE rendered by GROFF as unwrapped ASCII,
# bold as plain text, into `out`. ARGN adds groff's output options, -P-u for italics as plain
# text too; without it italics come as underscore, backspace, letter.

function(render_page out)
    if(NOT GROFF)
        message("GROFF program not found: install groff-base to check the manual page")
        message(FATAL_ERROR "the manual page is not checked")
    endif()
    set(ENV{LC_ALL} C)
    execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b ${ARGN} -rLL=500n ${PAGE}
        OUTPUT_VARIABLE page RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "groff could not render ${PAGE}")
    endif()
    set(${out} "${page}" PARENT_SCOPE)
endfunction()
