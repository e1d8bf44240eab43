#pragma once

// The writing of a fixed palette beside its input, over the file layer. It prints nothing: what
// it came to is returned, for the checker to say.

#include <cstddef>

#include "platform/file_system.h"

enum class FixedWrite {
    written,        // a new file
    replaced,       // forced, over a file that held something else
    unchanged,      // the file holds exactly these bytes already: nothing was written
    kept,           // a file of that name holds something else, and nothing forces it
    is_the_input,   // the name leads to the input itself
    name_too_long,
    failed,         // it could not be created, written, closed or put in place
};

// The fixed palette's name for `input`, beside it: the name without its last extension, then
// ".fixed.pal" (sunset.gpl gives sunset.fixed.pal, x gives x.fixed.pal). A dot that starts the
// name or stands in a directory is no extension. False where it would not fit `room`.
bool fixed_path(const PathChar* input, PathChar* out, std::size_t room);

// Writes `bytes` at the fixed name of `input`, which it leaves in `fixed`; `source` is the input,
// still open from its reading, so that a name that leads to it is known without opening it
// again. It never modifies, replaces or removes the input, and replaces a file that holds
// anything else only where `force` is set, and then in one step, through a new file beside it.
FixedWrite write_fixed(const PathChar* input, File source, const unsigned char* bytes, std::size_t size, bool force,
                       PathChar* fixed, std::size_t room);
