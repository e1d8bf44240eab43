#pragma once

#include "platform/file_system.h"
#include "conversion.h"

// The file at `path`, opened as the reader's source: its bytes reach the reader through one
// buffer. False where it cannot be opened.
bool open_text_file(const PathChar* path, TextInput& input);

// Closes the file that open_text_file opened last.
void close_text_file();

// Opens `input_path` followed by ".ms" for writing the palette of the open file `input`, never
// the input itself, creating or truncating it; the name is kept for finish_palette_output.
bool open_palette_output(const PathChar* input_path, File input, File& output);

// Writes the palette to the output that open_palette_output opened last, whole, and closes it;
// where either fails, a partly written regular file is removed. False then.
bool finish_palette_output(File output, const RiffPalette& palette);

// The ways a run of the tool can fail, each with its one message.
enum class Failure { none, usage, cannot_open, cannot_write };

// Converts the palette at `input_path` into `input_path` followed by ".ms", closing both
// files, and removing an output that could not be written in full. Prints nothing.
Failure convert_file(const PathChar* input_path);

// Prints the message of `failure`, if it has one, about `input_path`, and returns the exit
// status: 0 for none, 1 for any failure.
int exit_status(Failure failure, const PathChar* input_path);
