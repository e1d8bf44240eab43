# Runs every example of a manual page's EXAMPLES and checks that it prints what the page shows.
# An example is a line "$ COMMAND" of an indented block, followed by what it prints; a printed
# line that goes on more deeply indented is one line wrapped for the page. The commands run in
# order, through sh, in a copy of the folder examples/, as it is in a fresh clone; each sees the
# status of the one before as $?, and the programs named in PROGRAMS are found on PATH before any
# other, as they are once installed.
# Arguments: GROFF, PAGE, EXAMPLES (the folder of the bundled palettes), PROGRAMS (a list of
# NAME=PATH), WORK_DIR, and EMULATOR, empty or the command that runs a cross build's programs.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/render_page.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/run_examples.cmake)

# Unwrapped prose, bold and italics as plain text; the examples keep their own lines.
render_page(page -P-u)
split_lines(lines "${page}")

# The examples, in order: commands[i] and shown[i], the lines it prints joined by line feeds.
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

# The folder the examples run in, and the programs they run.
set(run ${WORK_DIR}/run)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${run})
file(GLOB bundled ${EXAMPLES}/*)
file(COPY ${bundled} DESTINATION ${run})
write_programs(${WORK_DIR}/bin "${PROGRAMS}" "${EMULATOR}")
set(ENV{PATH} "${WORK_DIR}/bin:$ENV{PATH}")

run_examples(${PAGE} ${count} ${run})
