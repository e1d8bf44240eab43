#include "riff_palette_writer.h"

#include <algorithm>
#include <cstdint>

namespace {

// The entries end where the trailer goes.
constexpr std::size_t kEntriesEnd = kRiffPaletteSize - 4;

void put_byte(RiffPalette& out, unsigned value) {
    // The driver writes exactly one header, 256 entries and one trailer, which fill the buffer.
    if (out.length < kRiffPaletteSize) {
        out.bytes[out.length++] = static_cast<unsigned char>(value & 0xFFu);
    }
}

void put_tag(RiffPalette& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        put_byte(out, static_cast<unsigned char>(tag[i]));
    }
}

void put_u16(RiffPalette& out, unsigned value) {
    put_byte(out, value);
    put_byte(out, value >> 8);
}

void put_u32(RiffPalette& out, std::uint32_t value) {
    put_u16(out, value & 0xFFFFu);
    put_u16(out, value >> 16);
}

}  // namespace

void write_header(RiffPalette& out) {
    put_tag(out, "RIFF");
    put_u32(out, kRiffPaletteSize - 8);   // RIFF chunk size: the rest of the file
    put_tag(out, "PAL ");                 // form type
    put_tag(out, "data");
    put_u32(out, kRiffPaletteSize - 20);  // data chunk size, trailer included
    put_u16(out, 0x0300);                 // palette version
    put_u16(out, kPaletteEntries);        // number of entries
}

void write_entry(RiffPalette& out, const PaletteEntry& entry) {
    // One test for the four bytes in place of one for each: this runs 256 times. Entries never
    // straddle the trailer, since the header and every entry are whole multiples of four bytes.
    if (out.length >= kEntriesEnd) {
        return;
    }
    put_entry(out.bytes + out.length, entry);
    out.length += kEntryBytes;
}

void write_trailer(RiffPalette& out) {
    put_u32(out, 0);
}

EntryRoom reserve_entries(RiffPalette& out, int count) {
    const std::size_t free_entries = (kEntriesEnd - std::min(out.length, kEntriesEnd)) / kEntryBytes;
    return {out.bytes + out.length, std::min(count, static_cast<int>(free_entries))};
}

void commit_entries(RiffPalette& out, int count) {
    out.length += kEntryBytes * static_cast<std::size_t>(count);
}
