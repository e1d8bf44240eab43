# Writes DIR/SHA256SUMS for every other file in DIR, in the order of their names and in the
# form that sha256sum --check reads; with CHECK set, fails instead unless the file says that.
# Arguments: DIR, CHECK.

cmake_minimum_required(VERSION 3.25)

file(GLOB names RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM names SHA256SUMS)
list(SORT names)
set(sums "")
foreach(name IN LISTS names)
    file(SHA256 ${DIR}/${name} sum)
    string(APPEND sums "${sum}  ${name}\n")
endforeach()

if(NOT CHECK)
    file(WRITE ${DIR}/SHA256SUMS "${sums}")
    return()
endif()
file(READ ${DIR}/SHA256SUMS written)
if(NOT written STREQUAL sums)
    message(FATAL_ERROR "${DIR}/SHA256SUMS says:\n${written}\nbut the folder holds:\n${sums}")
endif()
