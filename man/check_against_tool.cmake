# Checks that the manual page shows what the built tool prints: its SYNOPSIS is the usage line,
# and each message that the tool prints on a failure stands in DIAGNOSTICS exactly as printed.
# SYNOPSIS shows the path a user types in italics where the usage line puts it in angle
# brackets, so there italics are read as <...>; DIAGNOSTICS quotes the messages, so there the
# text is compared as it reads, with only the path a message names shown as the page's "file".
# Arguments: GROFF, TOOL, PAGE, WORK_DIR, and EMULATOR, empty or the command that runs a cross
# build's programs.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/render_page.cmake)

set(failed FALSE)
macro(complain text)
    message("${text}")
    set(failed TRUE)
endmacro()

# Italics as underscore-backspace-letter.
render_page(page)
# Brackets would act as list delimiters when the page is split into lines.
string(REPLACE "[" "(" page "${page}")
string(REPLACE "]" ")" page "${page}")
string(REPLACE ";" "," page "${page}")
string(ASCII 8 backspace)
string(REGEX REPLACE "_${backspace}([^\n])" "<\\1>" marked "${page}")
string(REPLACE "><" "" marked "${marked}")
string(REPLACE "\n" ";" marked_lines "${marked}")
string(REPLACE "_${backspace}" "" plain "${page}")
string(REPLACE "\n" ";" plain_lines "${plain}")

# The trimmed, non-empty lines of `lines` between the heading `name` and the next heading.
function(section lines name out)
    set(inside FALSE)
    set(found "")
    foreach(line IN LISTS ${lines})
        if(line MATCHES "^[^ ]")
            set(inside FALSE)
            if(line STREQUAL name)
                set(inside TRUE)
            endif()
        elseif(inside)
            string(STRIP "${line}" line)
            if(NOT line STREQUAL "")
                list(APPEND found "${line}")
            endif()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

section(marked_lines SYNOPSIS synopsis)
list(JOIN synopsis " " synopsis)
section(plain_lines DIAGNOSTICS diagnostics)

# Runs the tool in WORK_DIR and returns its one line on standard output, with `path_stem`
# shown as the placeholder the page uses for it.
function(run_tool out path_stem)
    execute_process(COMMAND ${EMULATOR} ${TOOL} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
        RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE diagnostics)
    if(NOT status EQUAL 1 OR NOT diagnostics STREQUAL "" OR NOT printed MATCHES "^[^\n]+\n$")
        message("huebridge ${ARGN}: status ${status}, stdout \"${printed}\", stderr \"${diagnostics}\"")
        set(failed TRUE PARENT_SCOPE)
    endif()
    string(REGEX REPLACE "\n$" "" printed "${printed}")
    if(NOT path_stem STREQUAL "")
        string(REPLACE "${path_stem}" "file" printed "${printed}")
    endif()
    set(${out} "${printed}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run_tool(usage "")
if(NOT usage STREQUAL "syntaxe : ${synopsis}")
    complain("SYNOPSIS shows \"${synopsis}\", the tool prints \"${usage}\"")
endif()

# One case per message: what provokes it, and the name the page uses for the path.
file(WRITE ${WORK_DIR}/blocked.pal "JASC-PAL\n0100\n1\n1 2 3\n")
file(MAKE_DIRECTORY ${WORK_DIR}/blocked.pal.ms)
run_tool(too_many "" one.pal two.pal)
run_tool(cannot_open absent absent.pal)
run_tool(cannot_write blocked blocked.pal)
# A message is shown when a line begins with it, whether its explanation follows on the
# same line or below.
foreach(message IN ITEMS "${usage}" "${too_many}" "${cannot_open}" "${cannot_write}")
    set(shown FALSE)
    foreach(line IN LISTS diagnostics)
        string(FIND "${line} " "${message} " at)
        if(at EQUAL 0)
            set(shown TRUE)
        endif()
    endforeach()
    if(NOT shown)
        complain("DIAGNOSTICS does not show \"${message}\"")
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "the manual page and the tool disagree")
endif()
