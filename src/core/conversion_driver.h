#pragma once

#include "platform/file_system.h"
#include "conversion.h"

// The file at `path`, opened as the reader's source: its bytes reach the reader through one
// buffer. False where it cannot be opened.
bool open_text_file(const PathChar* path, TextInput& input);

// Closes the file that open_text_file opened last.
void close_text_file();

// The ways a run of the tool can fail, each with its one message.
enum class Failure { none, usage, cannot_open, cannot_write };

// Converts the palette at `input_path` into `input_path` followed by ".ms", closing both
// files, and removing an output that could not be written in full. Prints nothing.
Failure convert_file(const PathChar* input_path);

// Prints the message of `failure`, if it has one, about `input_path`, and returns the exit
// status: 0 for none, 1 for any failure.
int exit_status(Failure failure, const PathChar* input_path);
