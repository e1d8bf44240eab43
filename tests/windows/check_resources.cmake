# Reads the resources back out of the executable EXE with WINDRES and fails unless it carries
# the version resource of VERSION (what Explorer shows under Properties) and the manifest that
# declares long paths and the supported Windows versions. Unless RELEASED is ON, the resource
# says the build is no release: "VERSION (unreleased)" as its ProductVersion and the
# pre-release flag, its numbers being VERSION's still.
# Arguments: WINDRES, EXE, VERSION, RELEASED, DESCRIPTION, COPYRIGHT, and PROGRAM, the
# program's name, huebridge where it is not given.
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAM)
    set(PROGRAM huebridge)
endif()

execute_process(COMMAND ${WINDRES} --input-format=coff --output-format=rc -i ${EXE}
    OUTPUT_VARIABLE rc RESULT_VARIABLE status ERROR_VARIABLE diagnostics)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${WINDRES} cannot read the resources of ${EXE}: ${diagnostics}")
endif()

set(failed FALSE)
macro(expect what pattern)
    string(FIND "${rc}" "${pattern}" at)
    if(at EQUAL -1)
        message("${what}: no ${pattern}")
        set(failed TRUE)
    endif()
endmacro()

if(RELEASED STREQUAL "ON")
    set(product_version "${VERSION}")
    set(flags "")
elseif(RELEASED STREQUAL "OFF")
    set(product_version "${VERSION} (unreleased)")
    set(flags "FILEFLAGS 0x2\n")
else()
    message(FATAL_ERROR "RELEASED is \"${RELEASED}\", not ON or OFF")
endif()
string(REPLACE "." ", " version_commas "${VERSION}.0")
expect("version resource" "FILEVERSION ${version_commas}\n")
expect("version resource" "PRODUCTVERSION ${version_commas}\n")
expect("version resource" "FILETYPE 0x1\n")
string(REGEX MATCH "FILEFLAGS [^\n]*\n" flags_found "${rc}")
if(NOT flags_found STREQUAL flags)
    message("version resource: \"${flags_found}\" in place of \"${flags}\"")
    set(failed TRUE)
endif()
foreach(value IN ITEMS
        "\"FileDescription\", \"${DESCRIPTION}\""
        "\"FileVersion\", \"${VERSION}\""
        "\"ProductName\", \"huebridge\""
        "\"ProductVersion\", \"${product_version}\""
        "\"LegalCopyright\", \"${COPYRIGHT}\""
        "\"InternalName\", \"${PROGRAM}\""
        "\"OriginalFilename\", \"${PROGRAM}.exe\"")
    expect("version resource" "VALUE ${value}\n")
endforeach()

# windres shows the manifest as quoted lines; put its text back together.
string(REGEX MATCH "\n1 24 [^\n]*\nBEGIN\n(.*)\nEND" block "${rc}")
if(NOT block)
    message(FATAL_ERROR "${EXE} has no manifest (resource 1 of type 24)")
endif()
string(REGEX REPLACE "\"\n *\"" "" manifest "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^ *\"|\"$" "" manifest "${manifest}")
string(REPLACE "\"\"" "\"" manifest "${manifest}")
string(REPLACE "\\r\\n" "\n" manifest "${manifest}")
set(rc "${manifest}")
expect("manifest" "<assemblyIdentity type=\"win32\" name=\"${PROGRAM}\" version=\"${VERSION}.0\"/>")
expect("manifest" "<ws2:longPathAware>true</ws2:longPathAware>")
expect("manifest" "xmlns:ws2=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"")
# Windows 7 and Windows 10 (which covers 11) at least.
expect("manifest" "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>")
expect("manifest" "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>")

if(failed)
    message("resources of ${EXE}:\n${rc}")
    message(FATAL_ERROR "${EXE} lacks what a Windows program carries")
endif()
