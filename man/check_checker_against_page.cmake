# Checks that huebridge-check's manual page shows what the built checker prints: its SYNOPSIS is
# the usage line, each option that --help lists is under OPTIONS, each status the checker ends
# with is under EXIT STATUS, and each message it prints stands in DIAGNOSTICS as printed, with
# the file or option that it names shown as the page's placeholder for it.
# Arguments: GROFF, CHECKER, PAGE, WORK_DIR, and EMULATOR, empty or the command that runs a
# cross build's programs.

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/render_page.cmake)

set(failed FALSE)
macro(complain text)
    message("${text}")
    set(failed TRUE)
endmacro()

render_page(page -P-u)
# Brackets and semicolons would act as list syntax once the text is split into lines.
macro(listable var)
    string(REPLACE "[" "(" ${var} "${${var}}")
    string(REPLACE "]" ")" ${var} "${${var}}")
    string(REPLACE ";" "," ${var} "${${var}}")
endmacro()
listable(page)
string(REPLACE "\n" ";" lines "${page}")

# The trimmed, non-empty lines between the heading `name` and the next heading.
function(section name out)
    set(inside FALSE)
    set(found "")
    foreach(line IN LISTS lines)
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

# The first words of those lines: a short tag shares its line with the text that explains it.
function(first_words in out)
    set(words "")
    foreach(line IN LISTS ${in})
        # An option's value, and a second spelling after a comma, are not its name.
        string(REGEX REPLACE "[ =,].*" "" word "${line}")
        list(APPEND words "${word}")
    endforeach()
    set(${out} "${words}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/clean.pal "JASC-PAL\n0100\n1\n1 2 3\n")
file(WRITE ${WORK_DIR}/commas.pal "JASC-PAL\n0100\n2\n1,2,3\n4,5,6\n")

# Runs the checker in WORK_DIR: its status and its standard output, listable, with `shown` as
# the page's placeholder for `named`.
function(run_checker status_out printed_out named shown)
    execute_process(COMMAND ${EMULATOR} ${CHECKER} ${ARGN} WORKING_DIRECTORY ${WORK_DIR}
        RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE diagnostics)
    if(NOT diagnostics STREQUAL "")
        message("huebridge-check ${ARGN} wrote to standard error: ${diagnostics}")
        set(failed TRUE PARENT_SCOPE)
    endif()
    if(NOT named STREQUAL "")
        string(REPLACE "${named}" "${shown}" printed "${printed}")
    endif()
    listable(printed)
    string(REGEX REPLACE "\n$" "" printed "${printed}")
    string(REPLACE "\n" ";" printed "${printed}")
    set(${status_out} ${status} PARENT_SCOPE)
    set(${printed_out} "${printed}" PARENT_SCOPE)
endfunction()

section(SYNOPSIS synopsis)
list(JOIN synopsis " " synopsis)
run_checker(usage_status usage "" "")
if(NOT usage STREQUAL "usage: ${synopsis}")
    complain("SYNOPSIS shows \"${synopsis}\", the checker prints \"${usage}\"")
endif()

section(OPTIONS options)
first_words(options options)
run_checker(help_status help "" "" --help)
foreach(line IN LISTS help)
    if(line MATCHES "^  (--[a-z-]*)")
        list(FIND options "${CMAKE_MATCH_1}" at)
        if(at LESS 0)
            complain("OPTIONS does not list ${CMAKE_MATCH_1}, which --help lists")
        endif()
    endif()
endforeach()

run_checker(unknown_status unknown "-z" "option" -z clean.pal)
run_checker(absent_status absent "absent.pal" "file" absent.pal)
run_checker(clean_status clean "" "" clean.pal)
run_checker(commas_status commas "" "" commas.pal)
run_checker(format_status format_error "xml" "format" --format=xml clean.pal)
# A file that opens but fails when read, where the system has one.
set(unreadable "")
if(EXISTS /proc/self/mem)
    run_checker(unreadable_status unreadable "/proc/self/mem" "file" /proc/self/mem)
    string(REGEX REPLACE ": can't read: .*" ": can't read: reason" unreadable "${unreadable}")
endif()

section("EXIT STATUS" statuses)
first_words(statuses statuses)
foreach(status IN ITEMS ${clean_status} ${commas_status} ${usage_status} ${unknown_status} ${absent_status}
        ${format_status} ${unreadable_status})
    list(FIND statuses "${status}" at)
    if(at LESS 0)
        complain("EXIT STATUS does not list ${status}, with which the checker ends")
    endif()
endforeach()

section(DIAGNOSTICS diagnostics)
list(GET unknown 0 unknown)
list(GET format_error 0 format_error)
# The page names the system's reason by a placeholder.
string(REGEX REPLACE ": can't open: .*" ": can't open: reason" absent "${absent}")
foreach(message IN ITEMS "${usage}" "${unknown}" "${absent}" "${format_error}" ${unreadable})
    list(FIND diagnostics "${message}" at)
    if(at LESS 0)
        complain("DIAGNOSTICS does not show \"${message}\"")
    endif()
endforeach()

if(failed)
    message(FATAL_ERROR "the manual page and the checker disagree")
endif()
