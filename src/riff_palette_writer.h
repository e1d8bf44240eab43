#pragma once

#include <cstddef>

#include "palette_entry.h"

// Header, 256 entries of four bytes, and the four-byte trailer.
inline constexpr std::size_t kRiffPaletteSize = 24 + 4 * kPaletteEntries + 4;

// The output file as it is being written. It is assembled whole in memory, so that it
// reaches the disk in one write whose result can be checked.
struct RiffPalette {
    unsigned char bytes[kRiffPaletteSize];
    std::size_t length = 0;
};

// Writes the constant 24-byte RIFF header of a 256-entry palette.
void write_header(RiffPalette& out);

// Writes the low 8 bits of red, green and blue, then a zero flags byte.
void write_entry(RiffPalette& out, const PaletteEntry& entry);

// Writes the four zero bytes that both RIFF size fields count after the entries.
void write_trailer(RiffPalette& out);
