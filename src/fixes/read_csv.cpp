// Colours as a CSV table, as spreadsheets and colour sites export them: a header that names
// the columns (r, g, b or red, green, blue; hex, color or colour; name), then a colour a row,
// between commas or semicolons, a field in double quotes or not. A hex colour with an alpha
// is read as the hex lists read it, unless red, green and blue beside it tell its place.
#include "line_numbers.h"
#include "text_reading.h"
#include "view/web_lines.h"

namespace {

// The byte at a field's end is a separator, a blank, a quote or the line's zero: never a
// digit, a sign, a '#' or a '%', so a test for one of those needs no bound.
struct Field {
    std::size_t from = 0;
    std::size_t to = 0;
};

// The field that starts at `at`, without the blanks and quotes around it; `at` moves past its
// separator. False where a quoted field is not closed, or text follows its closing quote.
bool next_field(const Line& line, unsigned char separator, std::size_t& at, Field& field) {
    at = skip_spaces(line, at);
    if (line.text[at] == '"') {
        field.from = ++at;
        for (; at < line.length; ++at) {
            if (line.text[at] == '"' && line.text[at + 1] != '"') {
                break;
            }
            at += line.text[at] == '"' ? 1 : 0;
        }
        if (at >= line.length) {
            return false;
        }
        field.to = at;
        at = skip_spaces(line, at + 1);
        if (at < line.length && line.text[at] != separator) {
            return false;
        }
    } else {
        field.from = at;
        while (at < line.length && line.text[at] != separator) {
            ++at;
        }
        field.to = at;
        while (field.to > field.from && is_blank(line.text[field.to - 1])) {
            --field.to;
        }
    }
    ++at;
    return true;
}

// A red, green or blue of 0 to 255, in decimal.
bool read_component(TextReading& text, Field field, long long& value) {
    const Line& line = text.line;
    std::size_t at = field.from;
    if (line.text[at] == '-') {
        ++at;
        const long long magnitude = is_digit(line.text[at]) ? read_decimal(line, at) : 0;
        return refuse(text, at == field.to && magnitude > 0 ? Refusal::value_out_of_range : Refusal::not_a_colour_line,
                      -magnitude);
    }
    if (!is_digit(line.text[at])) {
        return refuse(text, Refusal::not_a_colour_line);
    }
    value = read_decimal(line, at);
    if (at < field.to && (line.text[at] == '.' || line.text[at] == ',')) {
        return refuse(text, Refusal::fraction);
    }
    if (line.text[at] == '%') {
        return refuse(text, Refusal::percentage);
    }
    if (at != field.to) {
        return refuse(text, Refusal::not_a_colour_line);
    }
    return value <= 255 || refuse(text, Refusal::value_out_of_range, value);
}

// A hex field: #RRGGBB, RRGGBB or #RGB, or with an alpha at one end, #RRGGBBAA or #AARRGGBB.
struct HexField {
    long long rgb[3] = {};
    unsigned bytes[4] = {};
    bool alpha = false;
};

bool read_hex_field(TextReading& text, Field field, HexField& hex) {
    const Line& line = text.line;
    const bool hash = line.text[field.from] == '#';
    const std::size_t from = field.from + (hash ? 1 : 0);
    for (std::size_t i = from; i < field.to; ++i) {
        if (digit_value<16>(line.text[i]) >= 16) {
            return refuse(text, Refusal::not_a_colour_line);
        }
    }
    const std::size_t digits = field.to - from;
    hex.alpha = hash && (digits == 4 || digits == 8);
    if (hex.alpha) {
        hex_bytes(line.text + from, digits, hex.bytes);
        return true;
    }
    if (digits != 6 && !(hash && digits == 3)) {
        return refuse(text, Refusal::not_a_colour_line);
    }
    hex_colour(line.text + from, digits, hex.rgb);
    return true;
}

// Whether red, green and blue are the hex colour's, its alpha at either end.
bool same_colour(const long long (&rgb)[3], const HexField& hex) {
    bool same[2] = {true, true};
    for (std::size_t c = 0; c < 3; ++c) {
        same[0] = same[0] && (hex.alpha ? hex.bytes[c] : hex.rgb[c]) == rgb[c];
        same[1] = same[1] && hex.alpha && hex.bytes[c + 1] == rgb[c];
    }
    return same[0] || same[1];
}

// The row's colour: its red, green and blue where it has them, which tell where the hex
// colour's alpha stands too; else its hex colour, whose alpha's place the whole table shows.
bool add_row_colour(TextReading& text, AlphaPlaces& alphas, const long long (&rgb)[3], const HexField* hex) {
    if (hex == nullptr) {
        return add_colour(text, rgb);
    }
    if (hex->alpha) {
        return add_colour_with_alpha(text, alphas, hex->bytes);
    }
    return add_colour(text, hex->rgb);
}

bool read_row(TextReading& text, AlphaPlaces& alphas, const CsvHeader& header) {
    const Line& line = text.line;
    if (line.cut) {
        return refuse(text, Refusal::line_too_long);
    }
    long long rgb[3] = {};
    HexField hex;
    bool has_hex = false;
    bool has_rgb = false;
    std::size_t at = 0;
    for (int i = 0; i < header.count; ++i) {
        Field field;
        if (at > line.length || !next_field(line, header.separator, at, field)) {
            return refuse(text, Refusal::not_a_colour_line);
        }
        switch (header.columns[i]) {
        case CsvColumn::red:
        case CsvColumn::green:
        case CsvColumn::blue:
            has_rgb = true;
            if (!read_component(text, field, rgb[static_cast<int>(header.columns[i])])) {
                return false;
            }
            break;
        case CsvColumn::hex:
            has_hex = true;
            if (!read_hex_field(text, field, hex)) {
                return false;
            }
            break;
        case CsvColumn::name:
            if (field.to > field.from) {
                text.out.add(Change::names);
            }
            break;
        case CsvColumn::other:
            return refuse(text, Refusal::unknown_column);
        }
    }
    if (at <= line.length) {
        // More fields than the header names.
        return refuse(text, Refusal::not_a_colour_line);
    }
    if (has_hex && has_rgb && !same_colour(rgb, hex)) {
        return refuse(text, Refusal::columns_disagree);
    }
    return add_row_colour(text, alphas, rgb, has_hex && !has_rgb ? &hex : nullptr);
}

}  // namespace

bool read_csv_colours(const FileView& view, MeantColours& out, Refused& why) {
    TextReading text{out, why, ColourSource::csv, {}, {}};
    begin_text_reading(text, view);
    LineRead read = LineRead::end;
    CsvHeader header;
    AlphaPlaces alphas;
    while (next_text_line(text, read)) {
        if (rest_is_blank(text.line, 0)) {
            continue;
        }
        if (!text.claimed) {
            if (!read_csv_header(text.line, header)) {
                return refuse(text, Refusal::other_format);
            }
            text.claimed = true;
            for (int i = 0; i < header.count; ++i) {
                if (header.columns[i] == CsvColumn::other) {
                    return refuse(text, Refusal::unknown_column);
                }
            }
            continue;
        }
        if (!read_row(text, alphas, header)) {
            return false;
        }
    }
    return end_text_reading(text, read) && place_alphas(text, alphas);
}
