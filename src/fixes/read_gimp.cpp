// GIMP palettes, as GIMP writes them and reads them: "GIMP Palette", then optional Name:,
// Columns: and Channels: lines, '#' comments, and a colour a line: three decimal numbers (four
// after "Channels: RGBA", the last an alpha), then its name.
#include "line_numbers.h"
#include "text_reading.h"

namespace {

// What ends a number of a colour where a space or the end should: a point or a percent sign
// gives the number a scale, anything else makes it no number at all.
bool refuse_after_number(TextReading& text, unsigned char c) {
    if (c == '.') {
        return refuse(text, Refusal::fraction);
    }
    if (c == '%') {
        return refuse(text, Refusal::percentage);
    }
    return refuse(text, c >= 0x80 ? Refusal::non_ascii : Refusal::not_a_colour_line);
}

// A colour line from `at`: each number after white space; after the third (or the alpha), the
// rest of the line is the colour's name, whatever it holds.
bool read_colour(TextReading& text, std::size_t at, bool alpha) {
    const Line& line = text.line;
    long long rgba[4] = {};
    for (int i = 0; i < (alpha ? 4 : 3); ++i) {
        long long& component = rgba[i];
        at = skip_spaces(line, at);
        if (at == line.length) {
            return refuse(text, line.cut ? Refusal::line_too_long : Refusal::not_a_colour_line);
        }
        const bool negative = line.text[at] == '-' && is_digit(line.text[at + 1]);
        at += negative ? 1 : 0;
        if (!is_digit(line.text[at])) {
            return refuse_after_number(text, line.text[at]);
        }
        component = read_decimal(line, at);
        if (negative) {
            return refuse(text, Refusal::value_out_of_range, -component);
        }
        if (at < line.length && !is_blank(line.text[at])) {
            return refuse_after_number(text, line.text[at]);
        }
    }
    if (at == line.length && line.cut) {
        return refuse(text, Refusal::line_too_long);
    }
    if (!rest_is_blank(line, at)) {
        text.out.add(Change::names);
    }
    if (alpha && rgba[3] > 255) {
        return refuse(text, Refusal::value_out_of_range, rgba[3]);
    }
    if (alpha && rgba[3] != 255) {
        ++text.out.not_opaque;
        text.out.add(Change::alpha);
    }
    return add_colour(text, {rgba[0], rgba[1], rgba[2]});
}

struct GimpHeader {
    bool in_header = true;
    bool alpha = false;  // after "Channels: RGBA"
};

// GIMP 2.10 and later write "Channels: RGBA" where each colour has an alpha; "RGB" is the
// default said aloud.
bool read_channels(TextReading& text, std::size_t at, GimpHeader& header) {
    const Line& line = text.line;
    at = skip_spaces(line, at + 9);
    if (line_starts_with(line, at, "RGBA") && rest_is_blank(line, at + 4)) {
        header.alpha = true;
    } else if (!line_starts_with(line, at, "RGB") || !rest_is_blank(line, at + 3)) {
        return refuse(text, Refusal::not_a_colour_line);
    }
    text.out.add(Change::channels);
    return true;
}

bool read_line(TextReading& text, GimpHeader& header) {
    bool& in_header = header.in_header;
    const Line& line = text.line;
    const std::size_t at = skip_spaces(line, 0);
    if (rest_is_blank(line, at)) {
        return true;
    }
    if (line.text[at] == '#') {
        note_comment(text, at + 1);
        return true;
    }
    if (is_signature_line(line, at)) {
        return refuse(text, text.out.count > 0 ? Refusal::second_palette : Refusal::not_a_colour_line);
    }
    if (in_header && line_starts_with(line, at, "Name:")) {
        text.out.add(Change::palette_name);
        return true;
    }
    if (in_header && line_starts_with(line, at, "Columns:")) {
        text.out.add(Change::columns);
        return true;
    }
    if (in_header && line_starts_with(line, at, "Channels:")) {
        return read_channels(text, at, header);
    }
    in_header = false;
    return read_colour(text, at, header.alpha);
}

}  // namespace

bool read_gimp_colours(const FileView& view, MeantColours& out, Refused& why) {
    TextReading text{out, why, ColourSource::gimp, {}, {}};
    begin_text_reading(text, view);
    LineRead read = LineRead::end;
    if (!next_text_line(text, read) || !is_gimp_signature_line(text.line)) {
        return refuse(text, Refusal::other_format);
    }
    text.claimed = true;
    GimpHeader header;
    while (next_text_line(text, read)) {
        if (!read_line(text, header)) {
            return false;
        }
    }
    return end_text_reading(text, read);
}
