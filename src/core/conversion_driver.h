#pragma once

#include "platform/file_system.h"
#include "conversion.h"

// The file at `path`, opened as the reader's source: its bytes reach the reader through one
// buffer, for the converter and the checker alike. False where it cannot be opened.
bool open_text_file(const PathChar* path, TextInput& input);

// Closes the file that open_text_file opened last.
void close_text_file();

// Whether a read of the file that open_text_file opened last failed before its end, which
// ended its input there; read_failure_reason says why. The converter takes such an input as
// ended; the checker fails the file.
bool text_file_failed();

// Reads the file at `path` from its start into `bytes`, as far as `room` goes, and sets `size`
// to how many it read: `room` where the file goes on. False where it cannot be opened; a read
// that failed on the way is told by text_file_failed.
bool read_file_start(const PathChar* path, unsigned char* bytes, std::size_t room, std::size_t& size);

// The ways a run of the tool can fail, each with its one message.
enum class Failure { none, usage, cannot_open, cannot_write };

// Converts the palette at `input_path` into `input_path` followed by ".ms", closing both
// files, and removing an output that could not be written in full. Prints nothing.
Failure convert_file(const PathChar* input_path);

// Prints the message of `failure`, if it has one, about `input_path`, and returns the exit
// status: 0 for none, 1 for any failure.
int exit_status(Failure failure, const PathChar* input_path);
