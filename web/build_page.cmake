# Writes the one-file page: page.html with its style, its script, the zip library and the
# module (deflated, as base64) inlined, so that it opens from disk and asks for nothing. The policy in the
# page allows that one script and that one style by their hashes, and nothing else. It is a
# CMake script so that the page needs nothing to build beyond the compiler of its module.
# Arguments: MODULE, the .wasm file; OUTPUT, the page to write; VERSION, the one its footer names.

cmake_minimum_required(VERSION 3.25)

set(here ${CMAKE_CURRENT_LIST_DIR})

# Sets `out` to the bytes that `hex` spells, two hexadecimal digits a byte, as base64, three
# bytes (six digits) at a time.
function(hex_to_base64 hex out)
    set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
    string(LENGTH "${hex}" digits)
    math(EXPR tail "${digits} % 6")
    math(EXPR whole "${digits} - ${tail}")
    set(encoded "")
    set(at 0)
    while(at LESS whole)
        string(SUBSTRING "${hex}" ${at} 6 group)
        math(EXPR bits "0x${group}")
        foreach(shift 18 12 6 0)
            math(EXPR index "(${bits} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 letter)
            string(APPEND encoded "${letter}")
        endforeach()
        math(EXPR at "${at} + 6")
    endwhile()
    # One or two bytes left over give two or three letters and the padding.
    if(tail GREATER 0)
        string(SUBSTRING "${hex}" ${whole} ${tail} group)
        if(tail EQUAL 2)
            math(EXPR bits "0x${group} << 16")
            set(shifts 18 12)
            set(padding "==")
        else()
            math(EXPR bits "0x${group} << 8")
            set(shifts 18 12 6)
            set(padding "=")
        endif()
        foreach(shift IN LISTS shifts)
            math(EXPR index "(${bits} >> ${shift}) & 63")
            string(SUBSTRING "${alphabet}" ${index} 1 letter)
            string(APPEND encoded "${letter}")
        endforeach()
        string(APPEND encoded "${padding}")
    endif()
    set(${out} "${encoded}" PARENT_SCOPE)
endfunction()

# Sets `out` to the policy's name for `text`: its SHA-256, as base64.
function(policy_hash text out)
    string(SHA256 digest "${text}")
    hex_to_base64("${digest}" encoded)
    set(${out} "sha256-${encoded}" PARENT_SCOPE)
endfunction()

# Sets `out` to the file `name` of this folder, without the white space at either end.
function(read_part name out)
    file(READ ${here}/${name} text)
    string(STRIP "${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to the script or style `name` of this folder without its comments and its
# indentation, which the page need not carry: the sources keep them. Only whole lines of `//`
# comments go from a script, and only comments without a `*` inside from a style; no line of
# the scripts is inside a string.
function(read_compact name out)
    read_part(${name} text)
    if(name MATCHES "[.]css$")
        string(REGEX REPLACE "/[*][^*]*[*]/" "" text "${text}")
    endif()
    string(REGEX REPLACE "(^|\n)[ \t]*//[^\n]*" "" text "\n${text}")
    string(REGEX REPLACE "\n[ \t]+" "\n" text "${text}")
    string(REGEX REPLACE "\n\n+" "\n" text "${text}")
    string(STRIP "${text}" text)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# client-zip's script build defines one variable, downloadZip; it stays inside ClientZip.
read_part(vendor/client-zip/LICENSE.txt zip_licence)
string(REPLACE "*/" "* /" zip_licence "${zip_licence}")
read_part(vendor/client-zip/worker.js zip_code)
set(zip_library "/*! client-zip 2.5.1, MIT licence:\n${zip_licence}\n*/\nconst ClientZip = (() => {\n${zip_code}\nreturn { downloadZip };\n})();")

# The module deflated, which takes it to about a third: the page unpacks it as it loads. CMake
# writes it as gzip, whose header holds the time it was written, so only the deflated stream
# inside goes into the page: 10 bytes of header before it, 8 of checksum and length after.
set(packed ${OUTPUT}.module.gz)
file(ARCHIVE_CREATE OUTPUT ${packed} PATHS ${MODULE} FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
file(READ ${packed} packed_hex HEX)
file(REMOVE ${packed})
string(SUBSTRING "${packed_hex}" 0 8 gzip_start)
if(NOT gzip_start STREQUAL "1f8b0800")
    message(FATAL_ERROR "the module was not packed as plain gzip: ${gzip_start}")
endif()
string(LENGTH "${packed_hex}" packed_digits)
math(EXPR deflated_digits "${packed_digits} - 20 - 16")
string(SUBSTRING "${packed_hex}" 20 ${deflated_digits} deflated_hex)
hex_to_base64("${deflated_hex}" module_base64)

read_compact(page.css style)
read_compact(driver.js driver)
read_compact(colour_grid.js colour_grid)
read_compact(saved_names.js saved_names)
read_compact(page_reading.js page_reading)
read_compact(page_fixes.js page_fixes)
read_compact(page_words.js page_words)
read_compact(page.js page_script)
set(script "${driver}\n${colour_grid}\n${saved_names}\n${page_reading}\n${page_fixes}\n${page_words}\n${zip_library}\nconst kModuleDeflated = '${module_base64}';\n${page_script}")
if(script MATCHES "</script" OR style MATCHES "</style")
    message(FATAL_ERROR "the script or the style would end its element early")
endif()
policy_hash("${style}" style_hash)
policy_hash("${script}" script_hash)

read_part(page.html page)
string(REPLACE "/*@STYLE_HASH@*/" "${style_hash}" page "${page}")
string(REPLACE "/*@SCRIPT_HASH@*/" "${script_hash}" page "${page}")
string(REPLACE "/*@STYLE@*/" "${style}" page "${page}")
string(REPLACE "/*@SCRIPT@*/" "${script}" page "${page}")
string(REPLACE "/*@VERSION@*/" "${VERSION}" page "${page}")
file(WRITE ${OUTPUT} "${page}\n")

set(PAGE ${OUTPUT})
include(${here}/check_page.cmake)
file(SIZE ${MODULE} module_size)
get_filename_component(name ${OUTPUT} NAME)
message(STATUS "${name}: ${size} bytes (module ${module_size} bytes)")
