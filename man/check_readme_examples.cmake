# Runs every example of README.md and checks that it prints what the README shows. An example is a
# line "$ COMMAND" of a code block indented by four spaces, followed in the block by what it
# prints, unwrapped. The commands run in order, through sh, in a folder laid out as the top of a
# fresh clone after the Quick start's build: a copy of examples/, and build/release/ holding the
# programs named in PROGRAMS. Each sees the status of the one before as $?. A program named
# without its folder is not found, as in a clone where nothing is installed.
# Arguments: README, EXAMPLES (the folder of the bundled palettes), PROGRAMS (a list of
# NAME=PATH), WORK_DIR, and EMULATOR, empty or the command that runs a cross build's programs.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/run_examples.cmake)

file(READ ${README} text)
split_lines(lines "${text}")

set(count 0)
set(inside FALSE)
foreach(line IN LISTS lines)
    if(line MATCHES "^    \\$ (.*)")
        math(EXPR count "${count} + 1")
        set(command_${count} "${CMAKE_MATCH_1}")
        set(shown_${count} "")
        set(inside TRUE)
    elseif(inside AND line MATCHES "^    (.*)")
        string(APPEND shown_${count} "${CMAKE_MATCH_1}\n")
    else()
        set(inside FALSE)
    endif()
endforeach()

set(run ${WORK_DIR}/run)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${run}/examples)
file(GLOB bundled ${EXAMPLES}/*)
file(COPY ${bundled} DESTINATION ${run}/examples)
write_programs(${run}/build/release "${PROGRAMS}" "${EMULATOR}")
# Whatever the machine has installed, a bare name finds nothing, as the shell would say.
foreach(program IN LISTS PROGRAMS)
    string(REGEX MATCH "^([^=]+)=" ignored "${program}")
    set(stub ${WORK_DIR}/not_installed/${CMAKE_MATCH_1})
    file(WRITE ${stub} "#!/bin/sh\necho \"sh: ${CMAKE_MATCH_1}: not found\"\nexit 127\n")
    file(CHMOD ${stub} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
set(ENV{PATH} "${WORK_DIR}/not_installed:$ENV{PATH}")

run_examples(${README} ${count} ${run})
