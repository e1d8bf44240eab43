// The binary palettes: Adobe colour tables and Microsoft's RIFF palettes.
#include <cstdint>
#include <string>

#include "palette_formats.h"

namespace palette_formats {

namespace {

using Colours = std::vector<Rgb>;

// The list's last colour repeated to make 256, as a file that always holds 256 entries means it.
Colours filled_to_256(const Colours& colours) {
    Colours filled = colours;
    filled.resize(256, colours.back());
    return filled;
}

std::string big_endian_16(unsigned value) {
    return {static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value & 0xFF)};
}

std::string little_endian_16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string little_endian_32(std::size_t value) {
    return little_endian_16(static_cast<unsigned>(value & 0xFFFF)) + little_endian_16(static_cast<unsigned>(value >> 16));
}

std::string chunk(const char* id, const std::string& data) {
    std::string bytes = std::string(id, 4) + little_endian_32(data.size()) + data;
    // Chunks are padded to an even size, the pad byte not counted in the chunk's own.
    if (data.size() % 2 == 1) {
        bytes += '\0';
    }
    return bytes;
}

std::string riff(const std::string& chunks) {
    return "RIFF" + little_endian_32(4 + chunks.size()) + "PAL " + chunks;
}

// The data chunk's contents: the version, the count, then red, green, blue and flags.
std::string palette_data(const Colours& colours, unsigned char (*flags)(std::size_t)) {
    std::string data = little_endian_16(0x0300) + little_endian_16(static_cast<unsigned>(colours.size()));
    for (std::size_t i = 0; i < colours.size(); ++i) {
        data += {static_cast<char>(colours[i][0]), static_cast<char>(colours[i][1]), static_cast<char>(colours[i][2]),
                 static_cast<char>(flags(i))};
    }
    return data;
}

unsigned char no_flags(std::size_t) {
    return 0;
}

// PC_RESERVED (0x01) and PC_NOCOLLAPSE (0x04) say how to animate or map a colour, not what it is.
unsigned char reserved_or_no_collapse(std::size_t i) {
    static const unsigned char kFlags[] = {0x01, 0x04, 0x00, 0x05};
    return kFlags[i % 4];
}

unsigned char explicit_entry(std::size_t) {
    return 0x02;
}

unsigned char explicit_and_reserved(std::size_t) {
    return 0x03;
}

std::string table(const Colours& colours, Variant variant) {
    std::string bytes;
    for (const Rgb& c : colours) {
        bytes += {static_cast<char>(c[0]), static_cast<char>(c[1]), static_cast<char>(c[2])};
    }
    bytes.resize(768, '\0');
    if (variant != Variant::table_768) {
        const unsigned count = static_cast<unsigned>(colours.size());
        bytes += big_endian_16(count);
        bytes += big_endian_16(variant == Variant::table_772_transparent ? count / 2 : 0xFFFF);
    }
    return bytes;
}

}  // namespace

std::string write_binary_palette(const Colours& colours, Variant variant, Written& written) {
    switch (variant) {
    case Variant::table_768:
        written.meant = filled_to_256(colours);
        return table(written.meant, variant);
    case Variant::table_772:
    case Variant::table_772_transparent:
        return table(colours, variant);
    case Variant::riff_as_written:
        // 256 entries, then four bytes of zeros that the data chunk counts.
        written.meant = filled_to_256(colours);
        return riff(chunk("data", palette_data(written.meant, no_flags) + std::string(4, '\0')));
    case Variant::riff_counted:
        return riff(chunk("data", palette_data(colours, no_flags)));
    case Variant::riff_chunks_around:
        return riff(chunk("vers", little_endian_32(1)) + chunk("data", palette_data(colours, no_flags)) +
                    chunk("LIST", "INFO" + chunk("INAM", std::string("Drawn\0", 6))));
    case Variant::riff_odd_chunks:
        return riff(chunk("note", "hello") + chunk("data", palette_data(colours, no_flags)) + chunk("tail", "abc"));
    case Variant::riff_flags:
        return riff(chunk("data", palette_data(colours, reserved_or_no_collapse)));
    case Variant::riff_explicit:
    case Variant::riff_explicit_reserved:
        written.certain = false;
        written.doubt = "entries that are indexes into the system palette";
        return riff(chunk("data", palette_data(colours, variant == Variant::riff_explicit ? explicit_entry
                                                                                         : explicit_and_reserved)));
    default:
        return {};
    }
}

}  // namespace palette_formats
