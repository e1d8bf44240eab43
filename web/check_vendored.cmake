# Fails unless the zip library kept in VENDORED is, file for file, the one npm ci installed in
# INSTALLED at the version web/package-lock.json fixes: the page is built from the kept copy, so
# that building it needs no npm, and this says where that copy came from.
# Arguments: VENDORED, INSTALLED.

cmake_minimum_required(VERSION 3.25)

if(NOT EXISTS ${INSTALLED}/package.json)
    message(FATAL_ERROR "${INSTALLED} is missing: run npm ci in web/ first")
endif()
foreach(file worker.js LICENSE.txt)
    file(SHA256 ${VENDORED}/${file} kept)
    file(SHA256 ${INSTALLED}/${file} installed)
    if(NOT kept STREQUAL installed)
        message(FATAL_ERROR "${VENDORED}/${file} is not the ${file} of the client-zip that npm ci installs")
    endif()
endforeach()
