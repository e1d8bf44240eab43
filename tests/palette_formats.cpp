// The variants' names, the encodings of text, and what makes a file's colours uncertain
// whatever its format: a size that a colour table has too.
#include "palette_formats.h"

#include <cstdint>

namespace palette_formats {

namespace {

constexpr const char* kVariantNames[kVariants] = {
    "gimp_as_saved", "gimp_bare", "gimp_comments", "gimp_tabs", "gimp_crlf", "gimp_names",
    "paint_net_as_saved", "paint_net_lower", "paint_net_comments",
    "hex_hash_upper", "hex_hash_lower", "hex_bare", "hex_bare_lower", "hex_0x", "hex_0x_upper",
    "hex_comments",
    "table_768", "table_772", "table_772_transparent",
    "riff_as_written", "riff_counted", "riff_chunks_around", "riff_odd_chunks", "riff_flags", "riff_explicit",
    "riff_explicit_reserved",
    "jasc_as_written", "jasc_lower", "jasc_run_together", "jasc_commas", "jasc_semicolons", "jasc_alpha_255",
    "jasc_alpha_first", "jasc_index_first", "jasc_no_count", "jasc_no_version", "jasc_wrong_count", "jasc_no_header",
    "jasc_comments", "jasc_names", "jasc_zero_padded", "jasc_hexadecimal", "jasc_cr", "jasc_crlf_by_hand",
    "jasc_ctrl_z", "jasc_everything",
};

constexpr const char* kEncodingNames[kEncodings] = {
    "as written", "UTF-8 with its mark", "UTF-16 LE", "UTF-16 LE with its mark", "UTF-16 BE",
    "UTF-16 BE with its mark", "UTF-32 LE", "UTF-32 LE with its mark", "UTF-32 BE", "UTF-32 BE with its mark",
};

// The characters of a text, from the UTF-8 this generator writes (well formed by making).
std::vector<std::uint32_t> code_points(const std::string& utf8) {
    std::vector<std::uint32_t> points;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        std::uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            point = point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        points.push_back(point);
        i += length;
    }
    return points;
}

void put_unit(std::string& out, std::uint32_t unit, int width, bool little_endian) {
    for (int i = 0; i < width; ++i) {
        const int shift = 8 * (little_endian ? i : width - 1 - i);
        out += static_cast<char>(unit >> shift & 0xFFu);
    }
}

// Whether a byte is one that text files hold: printable ASCII, tab and the line ends.
bool is_text_byte(unsigned char byte) {
    return (byte >= 0x20 && byte < 0x7F) || byte == '\t' || byte == '\n' || byte == '\r';
}

bool all_text_bytes(const std::string& bytes) {
    for (const char c : bytes) {
        if (!is_text_byte(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// Whether the bytes could be a text of `width` bytes to a character: characters that text
// holds (white space, printable ones, any above 0x7F in a name or a comment), then NUL or
// Ctrl-Z characters as padding, with white space among them or not.
bool text_of_width(const std::string& bytes, std::size_t width, bool little_endian) {
    if (bytes.size() % width != 0) {
        return false;
    }
    bool padding = false;
    for (std::size_t at = 0; at < bytes.size(); at += width) {
        std::uint32_t c = 0;
        for (std::size_t i = 0; i < width; ++i) {
            c = c << 8 | static_cast<unsigned char>(bytes[at + (little_endian ? width - 1 - i : i)]);
        }
        const bool space = c == ' ' || (c >= '\t' && c <= '\r');
        if (c == 0 || c == 0x1A) {
            padding = true;
        } else if ((padding && !space) || (!space && (c < 0x20 || c == 0x7F))) {
            return false;
        }
    }
    return true;
}

// A text in any encoding, or one that the first bytes begin, which may hold a whole palette.
// Whether every colour value of a table is at most 63, as 6-bit VGA values are.
bool all_six_bit(const std::string& bytes) {
    for (std::size_t i = 0; i < 768 && i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) > 63) {
            return false;
        }
    }
    return true;
}

// Whether a file of a colour table's size is taken for a text: it holds no control byte but NUL
// padding after its text, and bytes above 0x7F only among lines.
bool taken_for_text(const std::string& bytes) {
    std::size_t last_text = 0;
    bool line_end = false;
    bool high = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c != 0 && c != 0x1A && c != ' ' && (c < '\t' || c > '\r')) {
            last_text = i;
        }
        line_end = line_end || c == '\n' || c == '\r';
        high = high || c >= 0x80;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool control = (c < 0x20 || c == 0x7F) && c != 0x1A && (c < '\t' || c > '\r') && c != ' ';
        if (control && !(c == 0 && i > last_text)) {
            return false;
        }
    }
    return line_end || !high;
}

bool could_be_text(const std::string& bytes) {
    return all_text_bytes(bytes.substr(0, 16)) || text_of_width(bytes, 1, true) || text_of_width(bytes, 2, true) || text_of_width(bytes, 2, false) ||
           text_of_width(bytes, 4, true) || text_of_width(bytes, 4, false);
}

}  // namespace

const char* variant_name(Variant variant) {
    return kVariantNames[static_cast<int>(variant)];
}

const char* encoding_name(Encoding encoding) {
    return kEncodingNames[static_cast<int>(encoding)];
}

bool is_text(Variant variant) {
    return variant < Variant::table_768 || variant >= Variant::jasc_as_written;
}

std::string encode_text(const std::string& utf8, Encoding encoding) {
    if (encoding == Encoding::as_written) {
        return utf8;
    }
    if (encoding == Encoding::utf8_mark) {
        return "\xEF\xBB\xBF" + utf8;
    }
    const int index = static_cast<int>(encoding);
    const bool wide = encoding >= Encoding::utf32_le;
    const bool little_endian = encoding == Encoding::utf16_le || encoding == Encoding::utf16_le_mark ||
                               encoding == Encoding::utf32_le || encoding == Encoding::utf32_le_mark;
    const bool mark = index % 2 == 1;
    std::string out;
    if (mark) {
        put_unit(out, 0xFEFF, wide ? 4 : 2, little_endian);
    }
    for (const std::uint32_t point : code_points(utf8)) {
        if (wide) {
            put_unit(out, point, 4, little_endian);
        } else if (point < 0x10000) {
            put_unit(out, point, 2, little_endian);
        } else {
            put_unit(out, 0xD800 + ((point - 0x10000) >> 10), 2, little_endian);
            put_unit(out, 0xDC00 + ((point - 0x10000) & 0x3FF), 2, little_endian);
        }
    }
    return out;
}

Written write_palette(const std::vector<Rgb>& colours, Variant variant, Encoding encoding) {
    Written written;
    written.meant = colours;
    if (is_text(variant)) {
        written.bytes = encode_text(write_text_palette(colours, variant, written), encoding);
        // A text as long as a colour table is told by its byte order mark, by its zeros
        // throughout where it is wide, or by holding only what text holds.
    } else {
        written.bytes = write_binary_palette(colours, variant, written);
        const bool table = variant >= Variant::table_768 && variant <= Variant::table_772_transparent;
        // A table that could be a text, in any encoding, padded or not, may be one; one of text
        // bytes alone is taken for a text, as a text it is.
        written.also_text = table && could_be_text(written.bytes);
        if (table && taken_for_text(written.bytes)) {
            written.certain = false;
            written.doubt = "a colour table of text bytes alone, which could be a text";
        } else if (table && written.certain && all_six_bit(written.bytes)) {
            written.certain = false;
            written.doubt = "a colour table of values no higher than 63, 6-bit or very dark";
        }
    }
    return written;
}

}  // namespace palette_formats
