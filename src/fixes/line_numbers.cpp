#include "line_numbers.h"

#include <algorithm>

namespace {

// Punctuation that people put between the numbers of a colour. A sign, a point, a percent
// sign, a slash and '#' are not among them: each changes what a number means.
bool is_separator(unsigned char c) {
    switch (c) {
    case ',':
    case ';':
    case ':':
    case '|':
    case '(':
    case ')':
    case '[':
    case ']':
    case '{':
    case '}':
    case '<':
    case '>':
    case '=':
    case '\\':
    case '\'':
    case '"':
        return true;
    default:
        return false;
    }
}

long long read_hexadecimal(const Line& line, std::size_t& at, std::size_t& digits) {
    long long value = 0;
    for (; digit_value<16>(line.text[at]) < 16; ++at, ++digits) {
        value = value * 16 + digit_value<16>(line.text[at]);
        value = std::min(value, kMostValue);
    }
    return value;
}

// The value of the decimal digits at `at` read as octal, or -1 where one is 8 or 9.
long long as_octal(const Line& line, std::size_t at) {
    long long value = 0;
    for (; is_digit(line.text[at]); ++at) {
        if (line.text[at] > '7') {
            return -1;
        }
        value = value * 8 + (line.text[at] - '0');
        value = std::min(value, kMostValue);
    }
    return value;
}

NumbersTrouble trouble_after_number(const Line& line, std::size_t at) {
    const unsigned char c = line.text[at];
    if (c == '.') {
        return NumbersTrouble::fraction;
    }
    if (c == '%') {
        return NumbersTrouble::percentage;
    }
    // "12abc" or "3_4": not a number that ends where it should.
    if (is_letter(c) || c == '_' || c >= 0x80) {
        return NumbersTrouble::unreadable;
    }
    return NumbersTrouble::none;
}

struct Number {
    long long value = 0;
    std::size_t digits = 0;
    bool padded = false;
    long long octal = 0;
};

void keep(LineNumbers& out, const Number& number) {
    if (out.count < kKeptNumbers) {
        out.value[out.count] = number.value;
        out.digits[out.count] = static_cast<std::uint16_t>(number.digits);
        out.padded[out.count] = number.padded;
        out.octal[out.count] = number.octal;
    }
    ++out.count;
}

bool starts_hexadecimal(const Line& line, std::size_t at) {
    return line.text[at] == '0' && (line.text[at + 1] | 0x20) == 'x' &&
           digit_value<16>(line.text[at + 2]) < 16;
}

// Reads the number at `at`, decimal or 0x, and what ends it; false where that is a trouble.
bool read_number(const Line& line, std::size_t& at, LineNumbers& out) {
    Number number;
    if (starts_hexadecimal(line, at)) {
        at += 2;
        number.value = read_hexadecimal(line, at, number.digits);
        out.hexadecimal = true;
    } else {
        const std::size_t start = at;
        number.value = read_decimal(line, at);
        number.digits = at - start;
        number.padded = line.text[start] == '0' && number.digits > 1;
        number.octal = number.padded ? as_octal(line, start) : 0;
    }
    keep(out, number);
    out.trouble = trouble_after_number(line, at);
    return out.trouble == NumbersTrouble::none;
}

// What stops the numbers before the end of the line: a name, a comment or a trouble; false
// where the byte at `at` is none of them.
bool stops_numbers(const Line& line, std::size_t at, LineNumbers& out) {
    const unsigned char c = line.text[at];
    const unsigned char next = line.text[at + 1];
    if (c == '#' || (c == '/' && next == '/')) {
        out.tail = NumbersTail::comment;
        out.tail_at = at + (c == '#' ? 1 : 2);
    } else if (is_letter(c)) {
        out.tail = NumbersTail::name;
        out.tail_at = at;
    } else if (c == '-' && is_digit(next)) {
        std::size_t digits_at = at + 1;
        out.trouble = NumbersTrouble::negative;
        out.trouble_value = -read_decimal(line, digits_at);
    } else if ((c == '.' && is_digit(next)) || c == '%') {
        out.trouble = c == '.' ? NumbersTrouble::fraction : NumbersTrouble::percentage;
    } else if (!is_digit(c)) {
        out.trouble = c >= 0x80 ? NumbersTrouble::non_ascii : NumbersTrouble::unreadable;
    } else {
        return false;
    }
    return true;
}

}  // namespace

long long read_decimal(const Line& line, std::size_t& at) {
    long long value = 0;
    for (; is_digit(line.text[at]); ++at) {
        value = value * 10 + (line.text[at] - '0');
        value = std::min(value, kMostValue);
    }
    return value;
}

void read_line_numbers(const Line& line, std::size_t from, LineNumbers& out) {
    out = LineNumbers{};
    for (std::size_t at = from; at < line.length;) {
        if (is_blank(line.text[at])) {
            ++at;
        } else if (is_separator(line.text[at])) {
            out.punctuation = true;
            ++at;
        } else if (stops_numbers(line, at, out) || !read_number(line, at, out)) {
            return;
        }
    }
    if (line.cut) {
        out.trouble = NumbersTrouble::cut;
    }
}
