#pragma once

#include <cstddef>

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
            const int plain = read_plain_entries(input, entry, out.bytes + out.length, kPaletteEntries - written);
            if (plain > 0) {
                out.length += 4 * static_cast<std::size_t>(plain);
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
