/*
 * Decodes a view's bytes into characters, hands them out as lines or one at a time, and tests
 * lines for signatures and hex colours. begin_lines comes first; next_line and next_text_character
 * then advance the same position and line count. Characters past ASCII become kNotAscii, so the
 * tests work byte by byte, and a 0 after the kept text stops their digit scans.
 */
#include "text_lines.h"

#include <algorithm>

#include "signatures.h"

namespace {

// Both lie above 0x10FFFF, the highest character, so neither can be mistaken for one.
constexpr std::uint32_t kEnd = 0xFFFFFFFF;
constexpr std::uint32_t kBad = 0xFFFFFFFE;

// Joins the bytes from the most significant down: 41 00, little-endian, takes 00 first and then
// 41, giving 0x41.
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
        // UTF-8 is not decoded: each byte counts as a character, so a two-byte letter fills two
        // places in a line.
        return bytes[at++];
    case TextEncoding::utf32_le:
    case TextEncoding::utf32_be: {
        if (size - at < 4) {
            return kBad;
        }
        const std::uint32_t c = unit(bytes + at, 4, little);
        at += 4;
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
        // A low surrogate may not come first, and a high one needs two more bytes for its partner:
        // D83D DE00 is a pair, D83D 0041 is bad.
        if (c > 0xDBFF || size - at < 2) {
            return kBad;
        }
        const std::uint32_t low = unit(bytes + at, 2, little);
        at += 2;
        // Which character past U+FFFF the pair makes never matters: a line keeps any character
        // past ASCII as kNotAscii.
        return low >= 0xDC00 && low <= 0xDFFF ? kNotAscii : kBad;
    }
    }
    return kBad;
}

// A character as a line keeps it.
unsigned char kept(std::uint32_t c) {
    return c < 0x80 ? static_cast<unsigned char>(c) : kNotAscii;
}

// Whether only padding and white space follow; what it finds is noted in `lines`.
bool padding_to_the_end(TextLines& lines) {
    // Scans with a copy of the position, so that lines.at stays put when text turns up.
    std::size_t at = lines.at;
    bool nul = false;
    for (std::uint32_t c = 0; (c = next_character(lines.bytes, lines.size, at, lines.encoding)) != kEnd;) {
        const unsigned char byte = kept(c);
        if (!is_padding(byte) && !is_white_space(byte)) {
            return false;
        }
        nul = nul || c == 0;
    }
    lines.at = lines.size;
    lines.padding = true;
    lines.nul = nul;
    return true;
}

// Keeps a character of a line, and past the room only whether it was more than white space.
void keep(Line& line, std::uint32_t c) {
    // The 0 is rewritten after each character, so text needs one byte more than kLineRoom. Blanks
    // beyond the room do not mark the line as cut.
    if (line.length < kLineRoom) {
        line.text[line.length++] = kept(c);
        line.text[line.length] = 0;
    } else if (!is_blank(kept(c))) {
        line.cut = true;
    }
}

// A no-break space, U+00A0, as UTF-8 writes it (C2 A0) where the text is bytes, or as one
// character of a wide text. Between numbers it is a blank: read as a thousands separator it
// would make every number it stands in larger than 255, so no colour is lost by taking it so.
bool no_break_space(TextLines& lines, std::uint32_t c) {
    // Expects c to be already taken. In byte text that is only the C2, so the A0 is checked here
    // and taken below; a C2 before anything else is left as an ordinary character.
    if (is_wide(lines.encoding) ? c != 0xA0 : c != 0xC2 || lines.at >= lines.size || lines.bytes[lines.at] != 0xA0) {
        return false;
    }
    if (!is_wide(lines.encoding)) {
        ++lines.at;
    }
    lines.no_break_space = true;
    return true;
}

// Where a CR is followed by a LF, takes the LF too.
void take_line_feed(TextLines& lines) {
    // Looks ahead on a copy: anything but a LF stays unread for the next call.
    std::size_t after = lines.at;
    if (next_character(lines.bytes, lines.size, after, lines.encoding) == '\n') {
        lines.at = after;
    }
}

}  // namespace

// Resets the count and the notes of an earlier reading. With head_only the text stops at
// kHeadBytes, so the last line may be only the beginning of a longer one.
void begin_lines(TextLines& lines, const FileView& view, bool head_only) {
    lines = TextLines{};
    lines.bytes = view.bytes;
    lines.size = head_only ? std::min(view.size, kHeadBytes) : view.size;
    lines.encoding = view.encoding;
    lines.at = view.text_from;
}

LineRead next_line(TextLines& lines, Line& line) {
    // Emptied before the end is reported, because web_kind tests its line even when no further
    // line came.
    line.length = 0;
    line.text[0] = 0;
    line.cut = false;
    if (lines.at >= lines.size) {
        return LineRead::end;
    }
    // Counted before reading, so that on an error lines.line is the line at fault.
    ++lines.line;
    for (;;) {
        const std::uint32_t c = next_character(lines.bytes, lines.size, lines.at, lines.encoding);
        // The end of the bytes closes a line as LF does: "a\nb" gives two lines, but "a\n" only
        // one, since the next call finds nothing left.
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
            // Text ahead of the padding is still returned as a line; the position is now at the
            // end, so the next call reports the end.
            return line.length > 0 ? LineRead::line : LineRead::end;
        }
        // Tests the kept byte, since cutting a wide character to its low byte could turn U+0101
        // into the control byte 01.
        if (is_control_byte(kept(c))) {
            return LineRead::control_character;
        }
        keep(line, no_break_space(lines, c) ? ' ' : c);
    }
}

// LineRead::line here means that one character was stored in c; with other results c is unchanged.
// CR, LF and CR LF all come out as a single '\n', and by then lines.line already counts the line
// after it.
LineRead next_text_character(TextLines& lines, unsigned char& c) {
    if (lines.line == 0) {
        lines.line = 1;
    }
    if (lines.at >= lines.size) {
        return LineRead::end;
    }
    std::uint32_t got = next_character(lines.bytes, lines.size, lines.at, lines.encoding);
    if (got == kBad) {
        return LineRead::bad_encoding;
    }
    if (got == 0 || got == 0x1A) {
        return padding_to_the_end(lines) ? LineRead::end : LineRead::text_after_padding;
    }
    if (got == '\r') {
        take_line_feed(lines);
        got = '\n';
    }
    if (got == '\n') {
        ++lines.line;
    } else if (is_control_byte(kept(got))) {
        return LineRead::control_character;
    } else if (no_break_space(lines, got)) {
        got = ' ';
    }
    c = kept(got);
    return LineRead::line;
}

// For a line with only blanks left this gives line.length, where text holds 0, so callers may look
// at the byte there without a bounds check.
std::size_t skip_spaces(const Line& line, std::size_t from) {
    while (from < line.length && is_blank(line.text[from])) {
        ++from;
    }
    return from;
}

bool rest_is_blank(const Line& line, std::size_t from) {
    // A cut line had more than blanks beyond its room, so its rest is never blank.
    return skip_spaces(line, from) == line.length && !line.cut;
}

bool line_starts_with(const Line& line, std::size_t from, const char* text, bool any_case) {
    for (; *text != '\0'; ++text, ++from) {
        if (from >= line.length) {
            return false;
        }
        const unsigned char want = static_cast<unsigned char>(*text);
        const unsigned char got = line.text[from];
        // Setting bit 0x20 makes 'P' (50) and 'p' (70) equal. The letter test keeps other pairs
        // that differ in that bit, such as '@' and '`', apart.
        if (got != want && !(any_case && is_letter(want) && (got | 0x20) == (want | 0x20))) {
            return false;
        }
    }
    return true;
}

bool is_gimp_signature_line(const Line& line) {
    // sizeof counts the closing NUL, hence the 1 taken off.
    return line_starts_with(line, 0, kGimpSignature) && rest_is_blank(line, sizeof kGimpSignature - 1);
}

bool is_paint_net_signature_line(const Line& line) {
    const std::size_t at = skip_spaces(line, 0);
    return line.text[at] == ';' && line_starts_with(line, skip_spaces(line, at + 1), kPaintNetSignature, true);
}

// Returns the position past the last digit, or 0 for no colour, which no real end can be: "#fff"
// at 0 ends at 4, while "#12345" gives 0.
std::size_t hash_colour_end(const Line& line, std::size_t at) {
    if (at >= line.length || line.text[at] != '#') {
        return 0;
    }
    std::size_t end = at + 1;
    while (digit_value<16>(line.text[end]) < 16) {
        ++end;
    }
    const std::size_t digits = end - at - 1;
    return digits == 3 || digits == 4 || digits == 6 || digits == 8 ? end : 0;
}

// Returns the colour's length with its '#': 7 for "#a1b2c3,", but 0 for "#fffg", where something
// else touches the digits.
std::size_t hex_colour_at(const Line& line, std::size_t at) {
    const std::size_t end = hash_colour_end(line, at);
    const bool ends = end == line.length || is_blank(line.text[end]) || line.text[end] == ',';
    return end != 0 && ends ? end - at : 0;
}

// Anything besides colours makes the result 0. One comma may follow each colour, so "#fff, #000
// #123" counts 3 and "#fff,,#000" counts 0.
int hex_colours_on_line(const Line& line) {
    int count = 0;
    std::size_t at = skip_spaces(line, 0);
    while (at < line.length) {
        const std::size_t length = hex_colour_at(line, at);
        if (length == 0) {
            // Where the line goes on past what it keeps, its last colour may be cut short there.
            std::size_t end = at + 1;
            while (digit_value<16>(line.text[end]) < 16) {
                ++end;
            }
            return line.cut && count >= 2 && line.text[at] == '#' && end == line.length ? count : 0;
        }
        ++count;
        at = skip_spaces(line, at + length);
        if (line.text[at] == ',') {
            at = skip_spaces(line, at + 1);
        }
    }
    // A cut line needs two whole colours before it counts, as its remainder is unknown.
    return !line.cut || count >= 2 ? count : 0;
}

bool is_hex_colour_line(const Line& line, bool alpha_first) {
    std::size_t at = skip_spaces(line, 0);
    const bool hash = line.text[at] == '#';
    if (hash) {
        ++at;
    } else if (line_starts_with(line, at, "0x", true)) {
        at += 2;
    }
    const std::size_t from = at;
    while (digit_value<16>(line.text[at]) < 16) {
        ++at;
    }
    const std::size_t digits = at - from;
    if (!rest_is_blank(line, at) || digits == 0) {
        return false;
    }
    if (alpha_first) {
        // The eight digits must stand without a prefix: "FF00FF80" passes, "0xFF00FF80" does not.
        return !hash && from == skip_spaces(line, 0) && digits == 8;
    }
    // After '#' any count from 3 to 8 passes, even the 5 that hash_colour_end refuses; bare or
    // after "0x" it must be 6.
    return hash ? digits >= 3 && digits <= 8 : digits == 6;
}
