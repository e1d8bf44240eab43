# Copies the one package that CPack made in FROM into the release folder TO.
# Arguments: FROM, TO.

cmake_minimum_required(VERSION 3.25)

file(GLOB made ${FROM}/*.deb ${FROM}/*.zip)
list(LENGTH made count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${FROM}, found: ${made}")
endif()
file(COPY ${made} DESTINATION ${TO})
