# Runs every example of a manual page's EXAMPLES and checks that it prints what the page shows.
# An example is a line "$ COMMAND" of an indented block, followed by what it prints; a printed
# line that goes on more deeply indented is one line wrapped for the page. The commands run in
# order, through sh, in one folder that holds the palettes bundled in examples/ (.pal and .gpl), a copy of
# vga16.pal named "My Colours.pal", and an empty folder "palettes"; each sees the status of the
# one before as $?, and the programs named in PROGRAMS are found on PATH before any other.
# Arguments: GROFF, PAGE, EXAMPLES (the folder of the bundled palettes), PROGRAMS (a list of
# NAME=PATH), WORK_DIR, and EMULATOR, empty or the command that runs a cross build's programs.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/render_page.cmake)

# Unwrapped prose, bold and italics as plain text; the examples keep their own lines.
render_page(page -P-u)
# Semicolons and brackets would act as list syntax once the text is split into lines, so they
# stand as control characters until a command or its lines are taken out.
string(ASCII 29 semicolon)
string(ASCII 30 open_bracket)
string(ASCII 31 close_bracket)
string(REPLACE ";" "${semicolon}" page "${page}")
string(REPLACE "[" "${open_bracket}" page "${page}")
string(REPLACE "]" "${close_bracket}" page "${page}")
string(REPLACE "\n" ";" lines "${page}")
macro(restore var)
    string(REPLACE "${semicolon}" ";" ${var} "${${var}}")
    string(REPLACE "${open_bracket}" "[" ${var} "${${var}}")
    string(REPLACE "${close_bracket}" "]" ${var} "${${var}}")
endmacro()

# The examples, in order: commands[i] and shown[i], the lines it prints joined by line feeds.
set(commands "")
set(shown "")
set(inside FALSE)
set(indent -1)
set(count 0)
foreach(line IN LISTS lines)
    if(line MATCHES "^[^ ]")
        set(inside FALSE)
        if(line STREQUAL "EXAMPLES")
            set(inside TRUE)
        endif()
        continue()
    endif()
    if(NOT inside)
        continue()
    endif()
    string(STRIP "${line}" text)
    if(text STREQUAL "")
        set(indent -1)
        continue()
    endif()
    string(REGEX MATCH "^ +" spaces "${line}")
    string(LENGTH "${spaces}" depth)
    if(text MATCHES "^\\$ (.*)")
        math(EXPR count "${count} + 1")
        set(command_${count} "${CMAKE_MATCH_1}")
        set(shown_${count} "")
        set(indent ${depth})
    elseif(depth LESS indent OR indent LESS 0)
        set(indent -1)
    elseif(depth EQUAL indent)
        string(APPEND shown_${count} "${text}\n")
    else()
        # A wrapped line goes on where it was broken, at a blank.
        string(REGEX REPLACE "\n$" " ${text}\n" shown_${count} "${shown_${count}}")
    endif()
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${PAGE} shows no example: no line \"$ COMMAND\" under EXAMPLES")
endif()

# The folder the examples run in, and the programs they run.
set(run ${WORK_DIR}/run)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${run}/palettes ${WORK_DIR}/bin)
file(GLOB bundled ${EXAMPLES}/*.pal ${EXAMPLES}/*.gpl)
file(COPY ${bundled} DESTINATION ${run})
file(COPY_FILE ${EXAMPLES}/vga16.pal "${run}/My Colours.pal")
list(JOIN EMULATOR " " emulator)
foreach(program IN LISTS PROGRAMS)
    string(REGEX MATCH "^([^=]+)=(.*)" ignored "${program}")
    file(WRITE ${WORK_DIR}/bin/${CMAKE_MATCH_1} "#!/bin/sh\nexec ${emulator} \"${CMAKE_MATCH_2}\" \"$@\"\n")
    file(CHMOD ${WORK_DIR}/bin/${CMAKE_MATCH_1} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${WORK_DIR}/bin:$ENV{PATH}")

set(failed FALSE)
set(last 0)
foreach(i RANGE 1 ${count})
    set(command "${command_${i}}")
    set(expected "${shown_${i}}")
    restore(command)
    restore(expected)
    execute_process(COMMAND sh -c "(exit ${last}); ${command}" WORKING_DIRECTORY ${run}
        RESULT_VARIABLE last OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
    if(NOT printed STREQUAL expected)
        message("$ ${command}\nThe page shows:\n${expected}The program prints:\n${printed}")
        set(failed TRUE)
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "the examples of ${PAGE} do not print what the page shows")
endif()
message("${count} examples of ${PAGE} print what the page shows")
