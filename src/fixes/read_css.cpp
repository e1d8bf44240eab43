// Colours copied from CSS: #RRGGBB and #RGB (with an alpha after them, #RRGGBBAA and #RGBA, as
// CSS orders them), rgb() and rgba() with commas or blanks between their numbers and an
// alpha after a comma or a slash, one or several to a line, with ';' or ',' after them and
// property names (--c1: or color:) before them, in a block such as ":root { ... }" or not, and
// /* comments */. A percentage is read as CSS reads it: 100% is 255, rounded to the nearest,
// half up (50% is 128); only whole percentages are taken.
#include "line_numbers.h"
#include "text_reading.h"
#include "view/web_lines.h"

namespace {

struct CssReading {
    TextReading text;
    bool in_comment = false;
    bool in_block = false;
};

// A number of CSS: digits, a point and more digits, a percent sign after them.
struct CssNumber {
    long long whole = 0;
    bool fraction = false;       // a point and digits after it
    bool fraction_zero = true;   // and every one of them 0
    bool percent = false;
    bool negative = false;
};

bool read_css_number(const Line& line, std::size_t& at, CssNumber& number) {
    number = CssNumber{};
    if (line.text[at] == '-' || line.text[at] == '+') {
        number.negative = line.text[at] == '-';
        ++at;
    }
    const std::size_t from = at;
    number.whole = read_decimal(line, at);
    if (line.text[at] == '.' && is_digit(line.text[at + 1])) {
        number.fraction = true;
        for (++at; is_digit(line.text[at]); ++at) {
            number.fraction_zero = number.fraction_zero && line.text[at] == '0';
        }
    }
    if (at == from) {
        return false;
    }
    if (line.text[at] == '%') {
        number.percent = true;
        ++at;
    }
    return true;
}

// A component of red, green or blue on 0 to 255.
bool component_of(TextReading& text, const CssNumber& number, long long& value) {
    if (number.fraction && !number.fraction_zero) {
        return refuse(text, Refusal::fraction);
    }
    value = number.percent ? (number.whole * 255 + 50) / 100 : number.whole;
    if (number.negative && number.whole != 0) {
        return refuse(text, Refusal::value_out_of_range, -value);
    }
    return value <= 255 || refuse(text, Refusal::value_out_of_range, value);
}

// The alpha, from 0 to 1 or 0% to 100%: the colour is opaque only at 1 or 100%.
bool note_alpha(TextReading& text, const CssNumber& alpha) {
    const long long most = alpha.percent ? 100 : 1;
    if (alpha.negative || alpha.whole > most || (alpha.whole == most && !alpha.fraction_zero)) {
        return refuse(text, Refusal::not_a_colour_line);
    }
    if (alpha.whole != most) {
        ++text.out.not_opaque;
        text.out.add(Change::alpha);
    }
    return true;
}

// rgb(...) or rgba(...) at `at`, which moves past its ')'.
bool read_css_colour(TextReading& text, std::size_t& at) {
    const Line& line = text.line;
    at += line_starts_with(line, at, "rgba(", true) ? std::size_t{5} : std::size_t{4};
    long long rgb[3] = {};
    CssNumber number;
    for (std::size_t i = 0; i < 3; ++i) {
        at = skip_spaces(line, at);
        if (i > 0 && line.text[at] == ',') {
            at = skip_spaces(line, at + 1);
        }
        if (!read_css_number(line, at, number)) {
            return refuse(text, line.cut ? Refusal::line_too_long : Refusal::not_a_colour_line);
        }
        if (!component_of(text, number, rgb[i])) {
            return false;
        }
    }
    at = skip_spaces(line, at);
    if (line.text[at] == ',' || line.text[at] == '/') {
        at = skip_spaces(line, at + 1);
        if (!read_css_number(line, at, number)) {
            return refuse(text, Refusal::not_a_colour_line);
        }
        if (!note_alpha(text, number)) {
            return false;
        }
        at = skip_spaces(line, at);
    }
    if (line.text[at] != ')') {
        return refuse(text, line.cut ? Refusal::line_too_long : Refusal::not_a_colour_line);
    }
    ++at;
    return add_colour(text, rgb);
}

// #RRGGBB or #RGB at `at`, which moves past it, or with an alpha after it, #RRGGBBAA or #RGBA,
// the order CSS gives them.
bool read_css_hex(TextReading& text, std::size_t& at) {
    const Line& line = text.line;
    const std::size_t length = css_hex_colour_at(line, at);
    if (length == 0) {
        return refuse(text, Refusal::not_a_colour_line);
    }
    long long rgb[3] = {};
    const unsigned char* const digits = line.text + at + 1;
    if (length == 5 || length == 9) {
        unsigned bytes[4] = {};
        hex_bytes(digits, length - 1, bytes);
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[c] = bytes[c];
        }
        if (bytes[3] != 0xFF) {
            ++text.out.not_opaque;
            text.out.add(Change::alpha);
        }
    } else {
        hex_colour(digits, length - 1, rgb);
    }
    at += length;
    return add_colour(text, rgb);
}

bool is_name_byte(unsigned char c) {
    return is_letter(c) || is_digit(c) || c == '-' || c == '_';
}

// A property's name and its ':' at `at`, such as "--c1:" or "color:", which moves past them.
bool read_property_name(const Line& line, std::size_t& at) {
    std::size_t end = at;
    while (is_name_byte(line.text[end])) {
        ++end;
    }
    end = skip_spaces(line, end);
    if (end == at || line.text[end] != ':') {
        return false;
    }
    at = end + 1;
    return true;
}

// A block's selector, such as ":root" or ".palette a:hover", and the '{' that opens the block
// after it on its line, which `at` moves past.
bool read_selector(CssReading& r, std::size_t& at) {
    const Line& line = r.text.line;
    if (r.in_block) {
        return false;
    }
    std::size_t end = at;
    while (end < line.length && line.text[end] != '{' && line.text[end] != ';' && line.text[end] != '(' &&
           line.text[end] != '}') {
        ++end;
    }
    if (line.text[end] != '{') {
        return false;
    }
    r.in_block = true;
    at = end + 1;
    return true;
}

// A comment from `at`, or the rest of one that an earlier line opened; `at` moves past its end,
// or to the end of the line.
void skip_comment(CssReading& r, std::size_t& at) {
    const Line& line = r.text.line;
    r.text.out.add(Change::comments);
    at += r.in_comment ? 0 : 2;
    r.in_comment = true;
    while (at < line.length && !line_starts_with(line, at, "*/")) {
        ++at;
    }
    if (at < line.length) {
        r.in_comment = false;
        at += 2;
    }
}

// What stands at `at`, outside a comment, which `at` moves past.
bool read_item(CssReading& r, std::size_t& at) {
    TextReading& text = r.text;
    const Line& line = text.line;
    const unsigned char c = line.text[at];
    if (c == ';' || c == ',' || (c == '}' && r.in_block)) {
        r.in_block = r.in_block && c != '}';
        ++at;
        return true;
    }
    if (starts_css_colour(line, at)) {
        return read_css_colour(text, at);
    }
    if (c == '#') {
        return read_css_hex(text, at);
    }
    if (read_selector(r, at)) {
        return true;
    }
    if (read_property_name(line, at)) {
        text.out.add(Change::names);
        return true;
    }
    return refuse(text, line.cut ? Refusal::line_too_long : Refusal::not_a_colour_line);
}

bool read_line(CssReading& r) {
    const Line& line = r.text.line;
    for (std::size_t at = skip_spaces(line, 0); at < line.length; at = skip_spaces(line, at)) {
        if (r.in_comment || starts_css_comment(line, at)) {
            skip_comment(r, at);
        } else if (!read_item(r, at)) {
            return false;
        }
    }
    // What the line holds past its room is not known: more colours, or the end of a comment.
    return !line.cut || refuse(r.text, Refusal::line_too_long);
}

}  // namespace

bool read_css_colours(const FileView& view, MeantColours& out, Refused& why) {
    CssReading r{TextReading{out, why, ColourSource::css, {}, {}}};
    begin_text_reading(r.text, view);
    // The view took the file for CSS by its colours; the first line may still be anything.
    r.text.claimed = true;
    LineRead read = LineRead::end;
    while (next_text_line(r.text, read)) {
        if (!read_line(r)) {
            return false;
        }
    }
    return end_text_reading(r.text, read);
}
