#pragma once

// A file layer that keeps everything in memory, for the driver's and the fix writer's tests: each test says how the
// system behaves, runs the driver, and reads back what the driver did with it.

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "platform/file_system.h"

struct FakeSystem {
    // How the system behaves.
    bool input_opens = true;
    std::string input_text;
    // The bytes before this offset are read, and the read that would reach it, or the end of the
    // file there, fails with "Input/output error".
    std::size_t input_fails_at = std::numeric_limits<std::size_t>::max();
    // A read gives at most this many bytes, as a pipe may.
    std::size_t input_piece = std::numeric_limits<std::size_t>::max();
    bool output_opens = true;
    bool output_is_regular = true;
    // write_all writes at most this many bytes of what it is given, and fails if that is fewer.
    std::size_t output_room = std::numeric_limits<std::size_t>::max();
    bool input_close_fails = false;
    bool output_close_fails = false;
    // Names that hold something already, which create_new_file will not create and open_input
    // cannot open (as a dangling link); and whether replace_file succeeds.
    std::vector<std::string> existing;
    bool replace_succeeds = true;

    // What the driver did.
    std::vector<std::string> opened;  // "input PATH" or "output PATH", in order
    std::string written;
    std::vector<std::string> removed;
    std::vector<std::string> replaced;  // "FROM -> TO"
    std::string printed;
    int open_files = 0;
    // A call on a file that was not open, or a read of the output, and so on.
    std::vector<std::string> misuse;
};

// The one fake system, in the state the last run left it; reset_fake_system() sets it back to
// a system on which everything succeeds, with no file open.
extern FakeSystem fake;
void reset_fake_system();
