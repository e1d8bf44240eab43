#pragma once

// A conversion run for its findings: the conversion with a record of what it read, then a look
// at what follows where the reading stopped.

#include "core/conversion.h"

struct CheckRun {
    Conversion conversion;
    ReadingRecord record;
    FollowingReading following;
    // How many bytes the conversion read, up to where it stopped; set once it is complete.
    std::uint64_t bytes_read = 0;
    bool done = false;
};

// Starts a run for a new file.
void begin_check(CheckRun& run);

// Reads on from `input`, whose record must be the run's (see check_input). Returns true once
// the reading and the look past it are done, though the file may go on; false where it paused
// for more bytes.
bool check_bytes(CheckRun& run, TextInput& input);

// Points `input`'s record at the run's.
void check_input(CheckRun& run, TextInput& input);

// Reads the piece `bytes`, after which more follow unless it is the `last`. Returns true once
// the run is done, after which it wants no more bytes.
bool check_piece(CheckRun& run, const unsigned char* bytes, std::size_t size, bool last);
