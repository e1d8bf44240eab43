/*
 * Judges one decoded line at a time: does it look like a CSV colour table's header, a stylesheet's
 * line or the start of JSON? Positions are indexes into line.text, whose closing zero stops the
 * scans that have no bound of their own. read_csv_header cuts the line into fields, names each
 * through column_named and judges the tally. is_css_colour_line builds on the two CSS colour
 * tests, and is_css_block_line takes only lines that it refuses. No state is kept between calls.
 */
#include "web_lines.h"

#include <cstring>

namespace {

// A stretch of line.text, `to` being the place just past its last character; equal ends mean an
// empty field.
struct Field {
    std::size_t from;
    std::size_t to;
};

bool is_word_byte(unsigned char c) {
    return is_letter(c) || is_digit(c) || c == ' ' || c == '_' || c == '-';
}

// The field's text, without blanks and quotes around it.
Field trimmed(const Line& line, Field field) {
    field.from = skip_spaces(line, field.from);
    while (field.to > field.from && is_blank(line.text[field.to - 1])) {
        --field.to;
    }
    // Two characters at least, or a lone quote would count as both the opening and the closing
    // one. Blanks inside the quotes stay, so " r " in quotes is not the column r.
    if (field.to - field.from >= 2 && line.text[field.from] == '"' && line.text[field.to - 1] == '"') {
        ++field.from;
        --field.to;
    }
    return field;
}

bool field_is(const Line& line, Field field, const char* word) {
    std::size_t length = 0;
    while (word[length] != '\0') {
        ++length;
    }
    return field.to - field.from == length && line_starts_with(line, field.from, word, true);
}

CsvColumn column_named(const Line& line, Field field) {
    if (field_is(line, field, "r") || field_is(line, field, "red")) {
        return CsvColumn::red;
    }
    if (field_is(line, field, "g") || field_is(line, field, "green")) {
        return CsvColumn::green;
    }
    if (field_is(line, field, "b") || field_is(line, field, "blue")) {
        return CsvColumn::blue;
    }
    if (field_is(line, field, "hex") || field_is(line, field, "color") || field_is(line, field, "colour")) {
        return CsvColumn::hex;
    }
    if (field_is(line, field, "name")) {
        return CsvColumn::name;
    }
    return CsvColumn::other;
}

}  // namespace

bool read_csv_header(const Line& line, CsvHeader& header) {
    header = CsvHeader{};
    if (line.cut) {
        return false;
    }
    // A line of both commas and semicolons is none: the one that does not part the fields
    // stands in a field, which no word holds.
    header.separator = std::memchr(line.text, ';', line.length) != nullptr ? ';' : ',';
    // Indexed by the value of CsvColumn, red 0 to other 5, so the tests below depend on the enum's
    // order.
    int seen[6] = {};
    // The bound takes in line.length itself: "r,g,b," yields a fourth, empty field and is refused,
    // as is an empty line.
    for (std::size_t from = 0; from <= line.length;) {
        std::size_t to = from;
        while (to < line.length && line.text[to] != header.separator) {
            ++to;
        }
        const Field field = trimmed(line, Field{from, to});
        if (field.to == field.from || header.count == kMostCsvColumns) {
            return false;
        }
        for (std::size_t i = field.from; i < field.to; ++i) {
            if (!is_word_byte(line.text[i])) {
                return false;
            }
        }
        const CsvColumn column = column_named(line, field);
        header.columns[header.count++] = column;
        ++seen[static_cast<int>(column)];
        from = to + 1;
    }
    const bool rgb = seen[0] == 1 && seen[1] == 1 && seen[2] == 1;
    const bool hex = seen[3] == 1 && (header.count > 1 || field_is(line, trimmed(line, Field{0, line.length}), "hex"));
    // name and other may repeat, a colour column may not: "hex,r,r" has its one hex but is refused
    // for two reds.
    return (rgb || hex) && seen[0] <= 1 && seen[1] <= 1 && seen[2] <= 1 && seen[3] <= 1;
}

bool starts_css_colour(const Line& line, std::size_t at) {
    return line_starts_with(line, at, "rgb(", true) || line_starts_with(line, at, "rgba(", true);
}

std::size_t css_hex_colour_at(const Line& line, std::size_t at) {
    const std::size_t end = hash_colour_end(line, at);
    const bool ends = !is_letter(line.text[end]) && !is_digit(line.text[end]);
    return end != 0 && ends ? end - at : 0;
}

bool is_css_colour_line(const Line& line) {
    const auto* const brace = static_cast<const unsigned char*>(std::memchr(line.text, '{', line.length));
    const std::size_t at = skip_spaces(line, brace == nullptr ? 0 : static_cast<std::size_t>(brace + 1 - line.text));
    if (starts_css_colour(line, at)) {
        return true;
    }
    std::size_t end = at;
    // In "a { --c1: #102030;" `at` is 4, the name runs up to the ':' at 8 and the value starts at
    // 10.
    while (is_letter(line.text[end]) || is_digit(line.text[end]) || line.text[end] == '-' || line.text[end] == '_') {
        ++end;
    }
    end = skip_spaces(line, end);
    if (end == at || line.text[end] != ':') {
        return false;
    }
    end = skip_spaces(line, end + 1);
    return starts_css_colour(line, end) || css_hex_colour_at(line, end) > 0;
}

bool starts_css_comment(const Line& line, std::size_t at) {
    return line_starts_with(line, at, "/*");
}

bool is_css_block_line(const Line& line) {
    std::size_t end = line.length;
    while (end > 0 && is_blank(line.text[end - 1])) {
        --end;
    }
    // The colour test keeps out a line such as "a { b: #fff; c {", which ends in a brace but
    // already holds a colour.
    return end > 0 && line.text[end - 1] == '{' && !is_css_colour_line(line);
}

bool opens_json(const Line& line) {
    const std::size_t at = skip_spaces(line, 0);
    if (line.text[at] != '[' && line.text[at] != '{') {
        return false;
    }
    const std::size_t next = skip_spaces(line, at + 1);
    if (next == line.length) {
        return true;
    }
    const unsigned char c = line.text[next];
    // After '{' only a quoted key counts, so "{ color: red" is refused; after '[' a number does
    // not count, so "[1, 2]" is refused too.
    return c == '"' || (line.text[at] == '[' && (c == '{' || c == '[' || c == ']'));
}
