// The palettes of hexadecimal colours: Paint.NET's AARRGGBB with ';' comments, one a line, and
// the lists that colour sites export: RRGGBB or 0xRRGGBB one a line, or #RGB, #RRGGBB and their
// forms with an alpha, several to a line between blanks or commas.
#include "text_reading.h"

namespace {

// The count of hexadecimal digits from `at` on, where nothing but white space follows them;
// 0 otherwise.
std::size_t hex_digits_to_the_end(const Line& line, std::size_t at) {
    std::size_t end = at;
    while (digit_value<16>(line.text[end]) < 16) {
        ++end;
    }
    return rest_is_blank(line, end) ? end - at : 0;
}

unsigned byte_at(const Line& line, std::size_t at) {
    return digit_value<16>(line.text[at]) * 16 + digit_value<16>(line.text[at + 1]);
}

// Needs six digits from `at`, which the callers have counted first. Each pair then lies within 0
// to 255, so add_colour can refuse only for want of room.
bool add_hex_colour(TextReading& text, std::size_t at) {
    const Line& line = text.line;
    return add_colour(text, {byte_at(line, at), byte_at(line, at + 2), byte_at(line, at + 4)});
}

bool read_paint_net_line(TextReading& text) {
    const Line& line = text.line;
    const std::size_t at = skip_spaces(line, 0);
    if (rest_is_blank(line, at)) {
        return true;
    }
    if (line.text[at] == ';') {
        if (is_paint_net_signature_line(line)) {
            if (text.out.count > 0) {
                return refuse(text, Refusal::second_palette);
            }
            text.claimed = true;
        }
        note_comment(text, at + 1);
        return true;
    }
    const std::size_t digits = hex_digits_to_the_end(line, at);
    if (digits != 8) {
        if (text.claimed && digits == 6) {
            return refuse(text, Refusal::mixed_lines, 6, 8);
        }
        return not_a_colour_line(text);
    }
    text.claimed = true;
    if (byte_at(line, at) != 0xFF) {
        ++text.out.not_opaque;
        text.out.add(Change::alpha);
    }
    return add_hex_colour(text, at + 2);
}

// A list of hex colours. #RGB is #RRGGBB with each digit doubled, as CSS reads it; an alpha's
// place waits for the whole list (AlphaPlaces).
struct HexList {
    TextReading text;
    AlphaPlaces alphas;
};

// The colour written #... at `at` of `line`.
bool add_written_colour(HexList& list, const Line& line, std::size_t at) {
    const std::size_t digits = hex_colour_at(line, at) - 1;
    const unsigned char* const from = line.text + at + 1;
    if (digits == 3 || digits == 6) {
        long long rgb[3] = {};
        hex_colour(from, digits, rgb);
        return add_colour(list.text, rgb);
    }
    unsigned bytes[4] = {};
    hex_bytes(from, digits, bytes);
    return add_colour_with_alpha(list.text, list.alphas, bytes);
}

bool read_written_colours(HexList& list) {
    const Line& line = list.text.line;
    std::size_t at = skip_spaces(line, 0);
    while (at < line.length) {
        if (!add_written_colour(list, line, at)) {
            return false;
        }
        at = skip_spaces(line, at + hex_colour_at(line, at));
        if (line.text[at] == ',') {
            at = skip_spaces(line, at + 1);
        }
    }
    return true;
}

// A line of colours longer than a line keeps, such as a site's export of a large palette, read
// again a character at a time from `from`, where it starts: each colour is kept as a line of
// its own, separated by blanks and at most one comma.
bool read_long_colour_line(HexList& list, TextLines from) {
    Line colour{};
    bool comma = false;  // a comma since the last colour, which the line's first '#' starts
    unsigned char c = 0;
    for (;;) {
        const LineRead read = next_text_character(from, c);
        const bool end = read != LineRead::line || c == '\n';
        if (!end && !is_blank(c) && c != ',') {
            if (colour.length == kLineRoom) {
                return not_a_colour_line(list.text);
            }
            colour.text[colour.length++] = c;
            colour.text[colour.length] = 0;
            continue;
        }
        if (colour.length > 0) {
            if (hex_colour_at(colour, 0) != colour.length) {
                return not_a_colour_line(list.text);
            }
            if (!add_written_colour(list, colour, 0)) {
                return false;
            }
            colour.length = 0;
            comma = false;
        }
        if (end) {
            return true;
        }
        if (c == ',') {
            if (comma) {
                return not_a_colour_line(list.text);
            }
            comma = true;
        }
    }
}

bool read_hex_list_line(HexList& list, const TextLines& line_start) {
    TextReading& text = list.text;
    const Line& line = text.line;
    const std::size_t at = skip_spaces(line, 0);
    if (rest_is_blank(line, at)) {
        return true;
    }
    const unsigned char c = line.text[at];
    std::size_t digits_at = at;
    if (c == '#') {
        if (hex_colours_on_line(line) > 0) {
            text.claimed = true;
            return line.cut ? read_long_colour_line(list, line_start) : read_written_colours(list);
        }
        // A colour that something other than colours follows, or digits of no colour's count.
        const std::size_t length = hex_colour_at(line, at);
        const std::size_t after = skip_spaces(line, at + length);
        if ((length > 0 && (line.text[after] == ',' || line.text[after] == '#')) ||
            hex_digits_to_the_end(line, at + 1) > 0) {
            text.claimed = true;
            return not_a_colour_line(text);
        }
        // A '#' before anything else starts a comment.
        note_comment(text, at + 1);
        return true;
    }
    if (c == ';' || line_starts_with(line, at, "//")) {
        if (text.claimed && is_signature_line(line, at)) {
            return refuse(text, Refusal::second_palette);
        }
        note_comment(text, at + (c == ';' ? 1 : 2));
        return true;
    }
    if (c == '0' && (line.text[at + 1] | 0x20) == 'x') {
        digits_at = at + 2;
    }
    if (hex_digits_to_the_end(line, digits_at) != 6) {
        return not_a_colour_line(text);
    }
    text.claimed = true;
    return add_hex_colour(text, digits_at);
}

bool read_lines(TextReading& text, const FileView& view, bool (*read_line)(TextReading&)) {
    begin_text_reading(text, view);
    LineRead read = LineRead::end;
    while (next_text_line(text, read)) {
        if (!read_line(text)) {
            return false;
        }
    }
    return end_text_reading(text, read);
}

}  // namespace

bool read_paint_net_colours(const FileView& view, MeantColours& out, Refused& why) {
    TextReading text{out, why, ColourSource::paint_net, {}, {}};
    return read_lines(text, view, read_paint_net_line);
}

bool read_hex_list_colours(const FileView& view, MeantColours& out, Refused& why) {
    HexList list{TextReading{out, why, ColourSource::hex_list, {}, {}}, {}};
    begin_text_reading(list.text, view);
    LineRead read = LineRead::end;
    for (TextLines line_start = list.text.lines; next_text_line(list.text, read); line_start = list.text.lines) {
        if (!read_hex_list_line(list, line_start)) {
            return false;
        }
    }
    return end_text_reading(list.text, read) && place_alphas(list.text, list.alphas);
}
