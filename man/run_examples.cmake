# run_examples(SOURCE COUNT FOLDER): runs the examples command_1 to command_COUNT of the caller, in
# order, through sh in FOLDER, each seeing the status of the one before as $?, and fails unless
# each prints, on standard output and standard error together, exactly shown_N. Both come from
# lines that split_lines made, whose list syntax run_examples puts back.

# Semicolons and brackets would act as list syntax once a text is split into lines, so they
# stand as control characters until a command or its lines are taken out.
string(ASCII 29 example_semicolon)
string(ASCII 30 example_open_bracket)
string(ASCII 31 example_close_bracket)

# Splits `text` into the list `var` of its lines.
function(split_lines var text)
    string(REPLACE ";" "${example_semicolon}" text "${text}")
    string(REPLACE "[" "${example_open_bracket}" text "${text}")
    string(REPLACE "]" "${example_close_bracket}" text "${text}")
    string(REPLACE "\n" ";" text "${text}")
    set(${var} "${text}" PARENT_SCOPE)
endfunction()

macro(restore_list_syntax var)
    string(REPLACE "${example_semicolon}" ";" ${var} "${${var}}")
    string(REPLACE "${example_open_bracket}" "[" ${var} "${${var}}")
    string(REPLACE "${example_close_bracket}" "]" ${var} "${${var}}")
endmacro()

# Writes into `folder` a script for each NAME=PATH of `programs` that runs PATH, through the
# command `emulator` where it is not empty.
function(write_programs folder programs emulator)
    file(MAKE_DIRECTORY ${folder})
    list(JOIN emulator " " emulator)
    foreach(program IN LISTS programs)
        string(REGEX MATCH "^([^=]+)=(.*)" ignored "${program}")
        file(WRITE ${folder}/${CMAKE_MATCH_1} "#!/bin/sh\nexec ${emulator} \"${CMAKE_MATCH_2}\" \"$@\"\n")
        file(CHMOD ${folder}/${CMAKE_MATCH_1} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    endforeach()
endfunction()

function(run_examples source count folder)
    if(count EQUAL 0)
        message(FATAL_ERROR "${source} shows no example: no line \"$ COMMAND\"")
    endif()
    set(failed FALSE)
    set(last 0)
    foreach(i RANGE 1 ${count})
        set(command "${command_${i}}")
        set(expected "${shown_${i}}")
        restore_list_syntax(command)
        restore_list_syntax(expected)
        execute_process(COMMAND sh -c "(exit ${last}); ${command}" WORKING_DIRECTORY ${folder}
            RESULT_VARIABLE last OUTPUT_VARIABLE printed ERROR_VARIABLE printed)
        if(NOT printed STREQUAL expected)
            message("$ ${command}\nThe text shows:\n${expected}The program prints:\n${printed}")
            set(failed TRUE)
        endif()
    endforeach()
    if(failed)
        message(FATAL_ERROR "the examples of ${source} do not print what it shows")
    endif()
    message("${count} examples of ${source} print what it shows")
endfunction()
