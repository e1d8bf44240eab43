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

bool starts_with(const std::string& bytes, const std::string& signature, std::size_t at = 0) {
    return bytes.size() >= at + signature.size() && bytes.compare(at, signature.size(), signature) == 0;
}

unsigned byte(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Whether a table's first bytes are those of another kind of file, which its bytes may then be
// as well: an image, an archive, a program or Photoshop's swatches.
const char* other_kind_of_file(const std::string& bytes) {
    using namespace std::string_literals;
    static const std::string kSignatures[] = {
        "\x89PNG\r\n\x1a\n", "GIF87a", "GIF89a", "\xff\xd8\xff", "II*\0"s, "MM\0*"s, "PK\x03\x04", "PK\x05\x06",
        "\x1f\x8b", "7z\xbc\xaf\x27\x1c", "Rar!\x1a\x07", "\xfd" "7zXZ\0"s, "\x7f" "ELF", "\0asm"s,
        "\xfe\xed\xfa\xce", "\xfe\xed\xfa\xcf", "\xce\xfa\xed\xfe", "\xcf\xfa\xed\xfe", "ASEF",
    };
    for (const std::string& signature : kSignatures) {
        if (starts_with(bytes, signature)) {
            return "a colour table whose first bytes are another kind of file's";
        }
    }
    // A WebP image, or a RIFF palette whose sizes hold together.
    const std::size_t riff_size = byte(bytes, 4) | byte(bytes, 5) << 8 | byte(bytes, 6) << 16 | byte(bytes, 7) << 24;
    const std::size_t data_size = byte(bytes, 16) | byte(bytes, 17) << 8 | byte(bytes, 18) << 16 | byte(bytes, 19) << 24;
    if (starts_with(bytes, "RIFF") &&
        (starts_with(bytes, "WEBP", 8) || (starts_with(bytes, "PAL data", 8) && riff_size + 8 <= bytes.size() &&
                                           data_size + 20 <= riff_size + 8))) {
        return "a colour table whose first bytes are a RIFF file's";
    }
    // A bitmap's reserved fields are zero; a Windows program's MZ header points to its PE one.
    if (starts_with(bytes, "BM") && (byte(bytes, 6) | byte(bytes, 7) | byte(bytes, 8) | byte(bytes, 9)) == 0) {
        return "a colour table whose first bytes are a bitmap's";
    }
    const std::size_t pe = byte(bytes, 60) | byte(bytes, 61) << 8 | byte(bytes, 62) << 16 | byte(bytes, 63) << 24;
    if (starts_with(bytes, "MZ") && starts_with(bytes, std::string("PE\0\0", 4), pe)) {
        return "a colour table whose first bytes are a program's";
    }
    // Swatches: version 1, a count of colours of ten bytes each, then the end or the same
    // colours again in version 2; or version 2 alone, its colours named, so longer.
    const unsigned version = byte(bytes, 0) << 8 | byte(bytes, 1);
    const std::size_t count = byte(bytes, 2) << 8 | byte(bytes, 3);
    const unsigned space = byte(bytes, 4) << 8 | byte(bytes, 5);
    const std::size_t end = 4 + 10 * count;
    const bool version_1 = version == 1 && (end == bytes.size() || (end + 4 <= bytes.size() && byte(bytes, end) == 0 &&
                                                                    byte(bytes, end + 1) == 2 &&
                                                                    bytes.compare(end + 2, 2, bytes, 2, 2) == 0));
    if ((version_1 || (version == 2 && 4 + 14 * count <= bytes.size())) && space <= 15) {
        return "a colour table whose first bytes are swatches'";
    }
    return nullptr;
}

std::string doubted_table(std::string bytes, Written& written) {
    if (const char* doubt = other_kind_of_file(bytes)) {
        written.certain = false;
        written.doubt = doubt;
    }
    return bytes;
}

}  // namespace

std::string write_binary_palette(const Colours& colours, Variant variant, Written& written) {
    switch (variant) {
    case Variant::table_768:
        written.meant = filled_to_256(colours);
        return doubted_table(table(written.meant, variant), written);
    case Variant::table_772:
    case Variant::table_772_transparent:
        return doubted_table(table(colours, variant), written);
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
