#pragma once

#include "riff_palette_writer.h"
#include "text_palette_reader.h"

// Reads a text palette and writes its RIFF form. Reading and writing alternate entry by entry,
// and exactly 256 entries are written whatever the input holds; the entry is never reset, so
// a component that cannot be read keeps the value it had.
inline void convert_palette(TextInput& input, RiffPalette& out) {
    PaletteEntry entry;
    skip_header(input);
    write_header(out);
    for (int i = 0; i < kPaletteEntries; ++i) {
        read_entry(input, entry);
        write_entry(out, entry);
    }
    write_trailer(out);
}
