// The palettes of one hexadecimal colour a line: Paint.NET's AARRGGBB with ';' comments, and
// the lists of #RRGGBB, RRGGBB or 0xRRGGBB that colour sites export.
#include "text_reading.h"

namespace {

// The count of hexadecimal digits from `at` on, where nothing but white space follows them;
// 0 otherwise.
std::size_t hex_digits_to_the_end(const Line& line, std::size_t at) {
    std::size_t end = at;
    while (end < line.length && digit_value<16>(line.text[end]) < 16) {
        ++end;
    }
    return rest_is_blank(line, end) ? end - at : 0;
}

unsigned byte_at(const Line& line, std::size_t at) {
    return digit_value<16>(line.text[at]) * 16 + digit_value<16>(line.text[at + 1]);
}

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

bool read_hex_list_line(TextReading& text) {
    const Line& line = text.line;
    const std::size_t at = skip_spaces(line, 0);
    if (rest_is_blank(line, at)) {
        return true;
    }
    const unsigned char c = line.text[at];
    std::size_t digits_at = at;
    if (c == '#') {
        digits_at = at + 1;
        // A '#' before anything but hexadecimal digits alone starts a comment.
        if (hex_digits_to_the_end(line, digits_at) == 0) {
            if (text.claimed && is_signature_line(line, at)) {
                return refuse(text, Refusal::second_palette);
            }
            note_comment(text, at + 1);
            return true;
        }
        // #RGB, #RRGGBBAA and the like are colours of another scale or order.
        text.claimed = true;
    } else if (c == ';' || line_starts_with(line, at, "//")) {
        if (text.claimed && is_signature_line(line, at)) {
            return refuse(text, Refusal::second_palette);
        }
        note_comment(text, at + (c == ';' ? 1 : 2));
        return true;
    } else if (c == '0' && at + 1 < line.length && (line.text[at + 1] | 0x20) == 'x') {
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
    TextReading text{out, why, ColourSource::hex_list, {}, {}};
    return read_lines(text, view, read_hex_list_line);
}
