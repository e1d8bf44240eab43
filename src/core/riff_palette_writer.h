#pragma once

#include <cstddef>
#include <cstdint>

#include "palette_entry.h"

// Each entry is red, green, blue and a flags byte.
inline constexpr std::size_t kEntryBytes = 4;

// Header, 256 entries, and the four-byte trailer.
inline constexpr std::size_t kRiffPaletteSize = 24 + kEntryBytes * kPaletteEntries + 4;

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

// Entries written in bulk: reserve_entries gives room for up to `count` of them at the end of
// the palette, put_entry lays each one out there, and commit_entries adds those laid out.
struct EntryRoom {
    unsigned char* next;
    int count;
};

EntryRoom reserve_entries(RiffPalette& out, int count);
void commit_entries(RiffPalette& out, int count);

// Lays out one entry at `at`, the low 8 bits of each component, and returns where the next
// one goes. write_entry lays out its entries here too.
inline unsigned char* put_entry(unsigned char* at, const PaletteEntry& entry) {
    at[0] = static_cast<unsigned char>(static_cast<std::uint32_t>(entry.red) & 0xFFu);
    at[1] = static_cast<unsigned char>(static_cast<std::uint32_t>(entry.green) & 0xFFu);
    at[2] = static_cast<unsigned char>(static_cast<std::uint32_t>(entry.blue) & 0xFFu);
    at[3] = 0;  // flags
    return at + kEntryBytes;
}

// The red, green and blue bytes of entry `index`, counted from 0, of a palette written whole.
inline const unsigned char* entry_bytes(const RiffPalette& palette, int index) {
    return palette.bytes + 24 + kEntryBytes * static_cast<std::size_t>(index);
}
