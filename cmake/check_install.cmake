# Installs the build into a fresh prefix with the README's command, checks that the program is
# stripped, that the page is installed where the build made one and nothing there otherwise,
# and that man finds the manual pages as the README says; then converts the bundled example with
# the installed program from another directory, and compares the result with the build's own.
# Arguments: BUILD_DIR, CONFIG, READELF, SOURCE_DIR, TOOL, WORK_DIR, PAGE, empty or the page the
# build installs, MAN, empty where man is missing, and EMULATOR, empty or the command that runs
# a cross build's programs.

cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
set(reference ${WORK_DIR}/reference)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere} ${reference})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --config ${CONFIG} --strip
    OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed with status ${status}")
endif()

# Each program, stripped, with its manual page.
foreach(name IN ITEMS huebridge huebridge-check)
    set(program ${prefix}/bin/${name})
    set(page ${prefix}/share/man/man1/${name}.1)
    if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
        message(FATAL_ERROR "not installed: ${program}")
    endif()
    if(NOT EXISTS ${page})
        message(FATAL_ERROR "not installed: ${page}")
    endif()
    execute_process(COMMAND ${READELF} --section-headers --wide ${program}
        OUTPUT_VARIABLE sections RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT sections MATCHES "\\.text")
        message(FATAL_ERROR "${READELF} cannot read ${program}")
    endif()
    if(sections MATCHES "\\.symtab")
        message(FATAL_ERROR "${program} is installed with its symbol table: not stripped")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE_DIR}/man/${name}.1 ${page}
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "the installed manual page differs from man/${name}.1")
    endif()
endforeach()
set(program ${prefix}/bin/huebridge)
if(PAGE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${PAGE} ${prefix}/share/huebridge/huebridge.html
        RESULT_VARIABLE differs)
    if(differs)
        message(FATAL_ERROR "the page is not installed as ${prefix}/share/huebridge/huebridge.html")
    endif()
elseif(EXISTS ${prefix}/share/huebridge)
    message(FATAL_ERROR "a build without the page installs ${prefix}/share/huebridge")
endif()

# man finds the pages of a prefix through MANPATH, its trailing colon keeping the system's own,
# or beside a directory of PATH.
if(MAN)
    foreach(way IN ITEMS "MANPATH=${prefix}/share/man:" "PATH=${prefix}/bin:$ENV{PATH}")
        execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MANPATH ${way} ${MAN} -w huebridge-check
            OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT found STREQUAL "${prefix}/share/man/man1/huebridge-check.1")
            message(FATAL_ERROR "with ${way}, man -w huebridge-check finds \"${found}\"")
        endif()
    endforeach()
endif()

# Found on PATH and run where neither the build nor the sources are. An emulator is given the
# installed program itself, since it does not search PATH.
file(COPY_FILE ${SOURCE_DIR}/examples/vga16.pal ${elsewhere}/vga16.pal)
set(ENV{PATH} "${prefix}/bin:$ENV{PATH}")
set(installed huebridge)
if(EMULATOR)
    set(installed ${program})
endif()
execute_process(COMMAND ${EMULATOR} ${installed} vga16.pal WORKING_DIRECTORY ${elsewhere}
    RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE diagnostics)
if(NOT status EQUAL 0 OR NOT printed STREQUAL "" OR NOT diagnostics STREQUAL "")
    message(FATAL_ERROR "installed huebridge: status ${status}, stdout \"${printed}\", stderr \"${diagnostics}\"")
endif()

# The checker, found on PATH too, has nothing to say of the example and writes nothing.
set(checker huebridge-check)
if(EMULATOR)
    set(checker ${prefix}/bin/huebridge-check)
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/checked)
file(COPY_FILE ${SOURCE_DIR}/examples/vga16.pal ${WORK_DIR}/checked/vga16.pal)
execute_process(COMMAND ${EMULATOR} ${checker} vga16.pal WORKING_DIRECTORY ${WORK_DIR}/checked
    RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_VARIABLE diagnostics)
file(GLOB left RELATIVE ${WORK_DIR}/checked ${WORK_DIR}/checked/*)
if(NOT status EQUAL 0 OR NOT printed STREQUAL "" OR NOT diagnostics STREQUAL "" OR NOT left STREQUAL "vga16.pal")
    message(FATAL_ERROR "installed huebridge-check: status ${status}, stdout \"${printed}\", stderr "
        "\"${diagnostics}\", files ${left}")
endif()

file(COPY_FILE ${SOURCE_DIR}/examples/vga16.pal ${reference}/vga16.pal)
execute_process(COMMAND ${EMULATOR} ${TOOL} vga16.pal WORKING_DIRECTORY ${reference} COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${elsewhere}/vga16.pal.ms size)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${reference}/vga16.pal.ms ${elsewhere}/vga16.pal.ms
    RESULT_VARIABLE differs)
if(NOT size EQUAL 1052 OR differs)
    message(FATAL_ERROR "the installed huebridge wrote ${size} bytes, not the 1052 that the build writes")
endif()
