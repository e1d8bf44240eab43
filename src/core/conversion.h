#pragma once

#include "riff_palette_writer.h"
#include "text_palette_reader.h"

// One conversion of a text palette into its RIFF form, as far as the bytes at hand go: every
// front end runs this one loop, the command line over the whole file, the page piece by piece.
// Each entry is written as soon as it is read, and exactly 256 entries are written whatever the
// input holds; the entry is never reset, so a component that cannot be read keeps its value.
struct Conversion {
    RiffPalette palette;
    PaletteEntry entry;
    HeaderReading header;
    EntryReading reading;
    int entries_written = 0;
    bool header_skipped = false;
    // Runs of plain lines are read in bulk until the bulk reading says it has none to offer.
    bool in_bulk = true;
    bool complete = false;
};

// Starts a conversion; the palette's header is written at once.
void begin_conversion(Conversion& conversion);

// Reads on from `input`, noting in its record, if it has one, what it passes. Returns true once
// the palette is complete, trailer and all; false where it paused for more bytes to come.
bool convert(Conversion& conversion, TextInput& input);
