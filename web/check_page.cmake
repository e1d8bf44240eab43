# Fails unless the page PAGE is at most 96 KiB, so that it stays one small file to open from
# disk (it was held to 64 KiB until it carried the fixes' readings of six formats), has every
# part inlined, no placeholder of page.html left, and names VERSION in its
# footer. The build runs it on the page it writes, and the release on the page it ships.
# Arguments: PAGE, VERSION.

cmake_minimum_required(VERSION 3.25)

set(limit 98304)
file(SIZE ${PAGE} size)
if(size GREATER limit)
    message(FATAL_ERROR "${PAGE} is ${size} bytes, over the ${limit} allowed")
endif()
file(STRINGS ${PAGE} left REGEX "/\\*@[A-Z]+@\\*/")
if(left)
    message(FATAL_ERROR "${PAGE} still has a part to inline: ${left}")
endif()
# The version is matched as text, since one between releases ends in "(unreleased)".
file(STRINGS ${PAGE} footer REGEX "<p>huebridge [^,<]+, ")
string(FIND "${footer}" "<p>huebridge ${VERSION}, " at)
if(at LESS 0)
    message(FATAL_ERROR "${PAGE} names \"${footer}\" in its footer, not huebridge ${VERSION}")
endif()
