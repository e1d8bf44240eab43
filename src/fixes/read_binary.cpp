// The binary palettes: Adobe colour tables and RIFF palettes, this tool's own output among them.
#include "meant_colours.h"
#include "text_reading.h"
#include "view/signatures.h"

namespace {

unsigned big_endian_16(const unsigned char* p) {
    return static_cast<unsigned>(p[0] << 8 | p[1]);
}

unsigned little_endian_16(const unsigned char* p) {
    return static_cast<unsigned>(p[1] << 8 | p[0]);
}

// Each byte is widened to 32 unsigned bits before its shift: as an int, a top byte of 0x80 or more
// shifted by 24 would reach the sign bit.
std::uint32_t little_endian_32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// `stride` is the distance between entries: 3 for packed colours, 4 where a flags byte follows
// each. The caller must have checked that `count` is at most kMostMeantColours and that the
// entries lie within the file.
void take_entries(MeantColours& out, int count, const unsigned char* entries, std::size_t stride) {
    for (int i = 0; i < count; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            out.rgb[i][c] = entries[static_cast<std::size_t>(i) * stride + c];
        }
    }
    out.count = count;
}

// 256 colours of 3 bytes each. A table may have 4 bytes more: a count and a transparent index,
// both big-endian.
constexpr std::size_t kTableBytes = 768;

// RIFF palette entries flagged PC_EXPLICIT hold an index into the system palette, not a colour.
constexpr unsigned char kExplicitEntry = 0x02;

// The chunk's data is a version, a count of entries, then 4 bytes an entry: red, green, blue and
// flags. The caller has already checked that `size` bytes lie within the file.
bool read_riff_data(const unsigned char* data, std::uint32_t size, MeantColours& out, Refused& why) {
    if (size < 4 || little_endian_16(data) != 0x0300) {
        return refuse(why, ColourSource::riff, Refusal::bad_riff, 0);
    }
    const unsigned count = little_endian_16(data + 2);
    if (count == 0) {
        return refuse(why, ColourSource::riff, Refusal::no_colours, 0);
    }
    if (count > kMostMeantColours) {
        return refuse(why, ColourSource::riff, Refusal::too_many_colours, 0, count);
    }
    // 16 colours need 4 + 4 * 16 = 68 bytes. A longer chunk is accepted and what follows the last
    // entry is ignored.
    if (4 + 4 * count > size) {
        return refuse(why, ColourSource::riff, Refusal::bad_riff, 0);
    }
    for (unsigned i = 0; i < count; ++i) {
        const unsigned char flags = data[4 + 4 * i + 3];
        if ((flags & kExplicitEntry) != 0) {
            return refuse(why, ColourSource::riff, Refusal::explicit_entries, 0);
        }
        // Other flags leave the first three bytes a colour, so the entry is kept and the dropped
        // flags are only recorded.
        if (flags != 0) {
            out.add(Change::entry_flags);
        }
    }
    take_entries(out, static_cast<int>(count), data + 4, 4);
    return true;
}

}  // namespace

bool read_adobe_table_colours(const FileView& view, MeantColours& out, Refused& why) {
    const unsigned char* const bytes = view.bytes;
    const std::size_t size = view.size;
    out = MeantColours{};
    out.source = ColourSource::adobe_table;
    // The view has told it from a text of its size.
    if (size != kTableBytes && size != kTableBytes + 4) {
        return refuse(why, ColourSource::adobe_table, Refusal::other_format, 0);
    }
    int count = kMostMeantColours;
    if (size == kTableBytes + 4) {
        const unsigned declared = big_endian_16(bytes + kTableBytes);
        const unsigned transparent = big_endian_16(bytes + kTableBytes + 2);
        // 0xFFFF stands for no transparent entry. Otherwise the index must fall among the declared
        // colours: with 16 declared, 15 is taken and 16 is refused.
        if (declared == 0 || declared > kMostMeantColours || (transparent != 0xFFFF && transparent >= declared)) {
            return refuse(why, ColourSource::adobe_table, Refusal::bad_table_count, 0);
        }
        count = static_cast<int>(declared);
        if (transparent != 0xFFFF) {
            out.transparent = static_cast<int>(transparent);
            out.add(Change::transparency);
        }
    }
    take_entries(out, count, bytes, 3);
    // Only the declared colours are tested, so bytes left in the unused entries cannot change the
    // answer. One value above 63 settles the table as 8-bit.
    bool six_bits = true;
    for (int i = 0; i < count && six_bits; ++i) {
        six_bits = out.rgb[i][0] <= 63 && out.rgb[i][1] <= 63 && out.rgb[i][2] <= 63;
    }
    out.six_bit_values = six_bits;
    return true;
}

bool read_riff_colours(const FileView& view, MeantColours& out, Refused& why) {
    const unsigned char* const bytes = view.bytes;
    const std::size_t size = view.size;
    out = MeantColours{};
    out.source = ColourSource::riff;
    if (!starts_riff_palette(bytes, size)) {
        return refuse(why, ColourSource::riff, Refusal::other_format, 0);
    }
    const std::uint32_t riff_size = little_endian_32(bytes + 4);
    // The size field leaves out the 8 bytes of the tag and the field itself. The subtraction is
    // unsigned, so it depends on the signature check having turned away anything shorter.
    if (riff_size > size - 8) {
        return refuse(why, ColourSource::riff, Refusal::bad_riff, 0);
    }
    const std::size_t end = 8 + static_cast<std::size_t>(riff_size);
    bool found = false;
    // Chunks start at 12, after the tag, the size and the form type. The loop's condition also
    // keeps `end - at - 8` below from wrapping, and the first data chunk ends the search.
    for (std::size_t at = 12; !found && at + 8 <= end;) {
        const std::uint32_t chunk_size = little_endian_32(bytes + at + 4);
        if (chunk_size > end - at - 8) {
            return refuse(why, ColourSource::riff, Refusal::bad_riff, 0);
        }
        if (holds_at(bytes, size, at, "data")) {
            if (!read_riff_data(bytes + at + 8, chunk_size, out, why)) {
                return false;
            }
            found = true;
        }
        // Chunks are padded to an even size.
        at += 8 + static_cast<std::size_t>(chunk_size) + (chunk_size & 1u);
    }
    if (!found) {
        return refuse(why, ColourSource::riff, Refusal::bad_riff, 0);
    }
    // The RIFF chunk itself may be padded to an even size too.
    std::size_t after = end + (riff_size & 1u);
    // Tested before the padding loop, which would otherwise report the second palette's first
    // letter as bad_riff.
    if (holds_at(bytes, size, after, "RIFF")) {
        return refuse(why, ColourSource::riff, Refusal::second_palette, 0);
    }
    // Zero bytes to the end of the file are accepted as padding. A refusal here comes after `out`
    // was filled, so its colours count only when true is returned.
    for (; after < size; ++after) {
        if (bytes[after] != 0) {
            return refuse(why, ColourSource::riff, Refusal::bad_riff, 0);
        }
    }
    return true;
}
