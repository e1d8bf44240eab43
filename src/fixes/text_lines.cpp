/*
 * Turns raw bytes into lines of single-byte characters, one line a call. begin_lines must come
 * first: it settles the encoding from a byte order mark or the pattern of zero bytes and puts the
 * cursor past the mark. next_line then decodes from the cursor up to a line end, the end of the
 * bytes or a failure. The cursor, line count and padding flags live in TextLines, while the
 * caller's Line is overwritten on each call. Helpers that look ahead move a copy of the cursor and
 * store it only when they find what they seek. The functions at the end work on a finished Line
 * and need no encoding.
 */
#include "text_lines.h"

namespace {

// Both marks lie above 0x10FFFF, the highest character, so no decoded character can be taken for
// one.
constexpr std::uint32_t kEnd = 0xFFFFFFFF;
constexpr std::uint32_t kBad = 0xFFFFFFFE;

bool starts_with(const unsigned char* bytes, std::size_t size, const char* text, std::size_t length) {
    if (size < length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != static_cast<unsigned char>(text[i])) {
            return false;
        }
    }
    return true;
}

// Whether the first eight bytes alternate as ASCII does in Width bytes to a character, the
// character's byte first (little-endian) or last.
template <std::size_t Width>
bool wide_ascii(const unsigned char* bytes, std::size_t size, bool little_endian) {
    if (size < 8) {
        return false;
    }
    const std::size_t text_at = little_endian ? 0 : Width - 1;
    for (std::size_t i = 0; i < 8; ++i) {
        // A zero where the character's byte belongs fails as surely as a non-zero byte elsewhere.
        // In little-endian UTF-16, "JASC" is 4A 00 41 00 53 00 43 00, with the non-zero bytes at
        // even places.
        if ((i % Width == text_at) != (bytes[i] != 0)) {
            return false;
        }
    }
    return true;
}

TextEncoding encoding_of(const unsigned char* bytes, std::size_t size, std::size_t& start) {
    struct Mark {
        const char* bytes;
        std::size_t length;
        TextEncoding encoding;
    };
    // UTF-32's little-endian mark begins with UTF-16's, so it is tried first.
    static constexpr Mark kMarks[] = {
        {"\xff\xfe\0\0", 4, TextEncoding::utf32_le}, {"\0\0\xfe\xff", 4, TextEncoding::utf32_be},
        {"\xef\xbb\xbf", 3, TextEncoding::utf8_byte_order_mark}, {"\xff\xfe", 2, TextEncoding::utf16_le},
        {"\xfe\xff", 2, TextEncoding::utf16_be},
    };
    for (const Mark& mark : kMarks) {
        if (starts_with(bytes, size, mark.bytes, mark.length)) {
            start = mark.length;
            return mark.encoding;
        }
    }
    // Without a mark, a text shorter than eight bytes, or one whose first characters are not all
    // ASCII, matches none of the wide patterns and is read as ascii.
    start = 0;
    if (wide_ascii<4>(bytes, size, true)) {
        return TextEncoding::utf32_le;
    }
    if (wide_ascii<4>(bytes, size, false)) {
        return TextEncoding::utf32_be;
    }
    if (wide_ascii<2>(bytes, size, true)) {
        return TextEncoding::utf16_le;
    }
    if (wide_ascii<2>(bytes, size, false)) {
        return TextEncoding::utf16_be;
    }
    return TextEncoding::ascii;
}

// The bytes are taken from the most significant down: 41 00 is 0x0041 little-endian and 0x4100
// big-endian.
std::uint32_t unit(const unsigned char* p, std::size_t width, bool little_endian) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value = value << 8 | p[little_endian ? width - 1 - i : i];
    }
    return value;
}

// The next character, kEnd at the end of the bytes, or kBad where they do not decode.
std::uint32_t next_character(const unsigned char* bytes, std::size_t size, std::size_t& at, TextEncoding encoding) {
    if (at >= size) {
        return kEnd;
    }
    const bool little = encoding == TextEncoding::utf16_le || encoding == TextEncoding::utf32_le;
    switch (encoding) {
    case TextEncoding::ascii:
    case TextEncoding::utf8_byte_order_mark:
        // UTF-8 is not decoded: each byte counts as a character, so a letter of two bytes takes
        // two places in the line, each kept as kNotAscii.
        return bytes[at++];
    case TextEncoding::utf32_le:
    case TextEncoding::utf32_be: {
        if (size - at < 4) {
            return kBad;
        }
        const std::uint32_t c = unit(bytes + at, 4, little);
        at += 4;
        // Surrogates stand for characters only in UTF-16 pairs, so a single one is an error in
        // UTF-32.
        return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kBad : c;
    }
    case TextEncoding::utf16_le:
    case TextEncoding::utf16_be: {
        if (size - at < 2) {
            return kBad;
        }
        const std::uint32_t c = unit(bytes + at, 2, little);
        at += 2;
        if (c < 0xD800 || c > 0xDFFF) {
            return c;
        }
        // A pair must begin with its high half, and two more bytes must be there for the low one.
        if (c > 0xDBFF || size - at < 2) {
            return kBad;
        }
        const std::uint32_t low = unit(bytes + at, 2, little);
        at += 2;
        // Each half gives ten bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00) : kBad;
    }
    }
    return kBad;
}

// The range from tab to CR takes in the line ends, so blank lines among the padding are accepted.
bool is_padding(std::uint32_t c) {
    return c == 0 || c == 0x1A || c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether only padding and white space follow; what it finds is noted in `lines`.
bool padding_to_the_end(TextLines& lines) {
    std::size_t at = lines.at;
    bool nul = false;
    for (std::uint32_t c = 0; (c = next_character(lines.bytes, lines.size, at, lines.encoding)) != kEnd;) {
        // kBad is not padding either, so bytes that do not decode give false too. `lines` is
        // unchanged on this path.
        if (!is_padding(c)) {
            return false;
        }
        nul = nul || c == 0;
    }
    // With the cursor at the end, the next call of next_line returns end.
    lines.at = lines.size;
    lines.padding = true;
    lines.nul = nul;
    return true;
}

// LF, CR, NUL and 0x1A count as controls here, but next_line deals with them before it asks.
bool is_control(std::uint32_t c) {
    return (c < 0x20 && c != '\t' && c != '\v' && c != '\f') || c == 0x7F;
}

// Keeps a character of a line, and past the room only whether it was more than white space.
void keep(Line& line, std::uint32_t c) {
    // The array has one place more than kLineRoom, so the closing zero fits even after the last
    // character kept.
    if (line.length < kLineRoom) {
        line.text[line.length++] = c < 0x80 ? static_cast<unsigned char>(c) : kNotAscii;
        line.text[line.length] = 0;
    } else if (c != ' ' && c != '\t' && c != '\v' && c != '\f') {
        line.cut = true;
    }
}

// Where a CR is followed by a LF, takes the LF too.
void take_line_feed(TextLines& lines) {
    // Looking for a character and not a byte makes this work in the wide encodings. Anything else,
    // even bytes that do not decode, is left for the next line.
    std::size_t after = lines.at;
    if (next_character(lines.bytes, lines.size, after, lines.encoding) == '\n') {
        lines.at = after;
    }
}

}  // namespace

// The bytes are not copied and must outlive `lines`.
void begin_lines(TextLines& lines, const unsigned char* bytes, std::size_t size) {
    lines = TextLines{};
    lines.bytes = bytes;
    lines.size = size;
    lines.encoding = encoding_of(bytes, size, lines.at);
}

LineRead next_line(TextLines& lines, Line& line) {
    line.length = 0;
    line.text[0] = 0;
    line.cut = false;
    // A line end that closes the file does not begin another line: "A\n" gives one line, then end.
    if (lines.at >= lines.size) {
        return LineRead::end;
    }
    // Counted before the line is read, so that a failure within it is reported under its own
    // number.
    ++lines.line;
    for (;;) {
        const std::uint32_t c = next_character(lines.bytes, lines.size, lines.at, lines.encoding);
        // A last line without a line end is still a line.
        if (c == kEnd || c == '\n') {
            return LineRead::line;
        }
        if (c == kBad) {
            return LineRead::bad_encoding;
        }
        if (c == '\r') {
            take_line_feed(lines);
            return LineRead::line;
        }
        if (c == 0 || c == 0x1A) {
            if (!padding_to_the_end(lines)) {
                return LineRead::text_after_padding;
            }
            // Text before the padding is handed over first, and end comes on the next call.
            return line.length > 0 ? LineRead::line : LineRead::end;
        }
        if (is_control(c)) {
            // The characters before the control stay in `line`, where end_text_reading looks at
            // them.
            return LineRead::control_character;
        }
        keep(line, c);
    }
}

std::size_t skip_spaces(const Line& line, std::size_t from) {
    while (from < line.length && is_space(line.text[from])) {
        ++from;
    }
    return from;
}

// A cut line is not blank even where all that was kept from `from` on is spaces.
bool rest_is_blank(const Line& line, std::size_t from) {
    return skip_spaces(line, from) == line.length && !line.cut;
}

bool line_starts_with(const Line& line, std::size_t from, const char* text, bool any_case) {
    for (; *text != '\0'; ++text, ++from) {
        if (from >= line.length) {
            return false;
        }
        const unsigned char want = static_cast<unsigned char>(*text);
        const unsigned char got = line.text[from];
        // Setting 0x20 folds case for letters only; on other characters it would join different
        // ones, such as '[' and '{', hence the is_letter test.
        if (got != want && !(any_case && is_letter(want) && (got | 0x20) == (want | 0x20))) {
            return false;
        }
    }
    return true;
}
