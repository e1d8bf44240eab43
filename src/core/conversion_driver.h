#pragma once

#include "platform/file_system.h"
#include "riff_palette_writer.h"
#include "text_palette_reader.h"

// Reads a text palette and writes its RIFF form. Each entry is written as soon as it is read,
// and exactly 256 entries are written whatever the input holds; the entry is never reset, so
// a component that cannot be read keeps the value it had.
inline void convert_palette(TextInput& input, RiffPalette& out) {
    PaletteEntry entry;
    skip_header(input);
    write_header(out);
    bool in_bulk = true;
    for (int written = 0; written < kPaletteEntries;) {
        // Runs of plain lines go straight into the palette, many entries at a time.
        if (in_bulk) {
            const int plain = read_plain_entries(input, entry, reserve_entries(out, kPaletteEntries - written));
            if (plain > 0) {
                commit_entries(out, plain);
                written += plain;
                continue;
            }
            in_bulk = plain == 0;
        }
        read_entry(input, entry);
        write_entry(out, entry);
        ++written;
    }
    write_trailer(out);
}

// The ways a run of the tool can fail, each with its one message.
enum class Failure { none, usage, cannot_open, cannot_write };

// Converts the palette at `input_path` into `input_path` followed by ".ms", closing both
// files, and removing an output that could not be written in full. Prints nothing.
Failure convert_file(const PathChar* input_path);

// Prints the message of `failure`, if it has one, about `input_path`, and returns the exit
// status: 0 for none, 1 for any failure.
int exit_status(Failure failure, const PathChar* input_path);
