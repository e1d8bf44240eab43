#include "line_numbers.h"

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
    for (; at < line.length && hex_value(line.text[at]) < 16; ++at, ++digits) {
        value = value * 16 + hex_value(line.text[at]);
        value = value > kMostValue ? kMostValue : value;
    }
    return value;
}

// The value of a decimal number's digits read as octal, or -1 where one is 8 or 9.
long long as_octal(const Line& line, std::size_t from, std::size_t to) {
    long long value = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (line.text[i] > '7') {
            return -1;
        }
        value = value * 8 + (line.text[i] - '0');
        value = value > kMostValue ? kMostValue : value;
    }
    return value;
}

NumbersTrouble trouble_after_number(const Line& line, std::size_t at) {
    if (at >= line.length) {
        return NumbersTrouble::none;
    }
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

void keep(LineNumbers& out, long long value, std::size_t digits, bool padded, long long octal) {
    if (out.count < kKeptNumbers) {
        out.value[out.count] = value;
        out.digits[out.count] = static_cast<unsigned char>(digits < 255 ? digits : 255);
        out.padded[out.count] = padded;
        out.octal[out.count] = octal;
    }
    ++out.count;
}

}  // namespace

long long read_decimal(const Line& line, std::size_t& at) {
    long long value = 0;
    for (; at < line.length && is_digit(line.text[at]); ++at) {
        value = value * 10 + (line.text[at] - '0');
        value = value > kMostValue ? kMostValue : value;
    }
    return value;
}

void read_line_numbers(const Line& line, std::size_t from, LineNumbers& out) {
    out = LineNumbers{};
    std::size_t at = from;
    while (at < line.length) {
        const unsigned char c = line.text[at];
        const unsigned char next = at + 1 < line.length ? line.text[at + 1] : 0;
        if (is_space(c)) {
            ++at;
        } else if (is_separator(c)) {
            out.punctuation = true;
            ++at;
        } else if (c == '#' || (c == '/' && next == '/')) {
            out.tail = NumbersTail::comment;
            out.tail_at = at + (c == '#' ? 1 : 2);
            return;
        } else if (is_letter(c)) {
            out.tail = NumbersTail::name;
            out.tail_at = at;
            return;
        } else if (c == '-' && is_digit(next)) {
            ++at;
            out.trouble = NumbersTrouble::negative;
            out.trouble_value = -read_decimal(line, at);
            return;
        } else if ((c == '.' && is_digit(next)) || c == '%') {
            out.trouble = c == '.' ? NumbersTrouble::fraction : NumbersTrouble::percentage;
            return;
        } else if (c == '0' && (next | 0x20) == 'x' && at + 2 < line.length && hex_value(line.text[at + 2]) < 16) {
            at += 2;
            std::size_t digits = 0;
            keep(out, read_hexadecimal(line, at, digits), digits, false, 0);
            out.hexadecimal = true;
            out.trouble = trouble_after_number(line, at);
            if (out.trouble != NumbersTrouble::none) {
                return;
            }
        } else if (is_digit(c)) {
            const std::size_t start = at;
            const long long value = read_decimal(line, at);
            const bool padded = c == '0' && at - start > 1;
            keep(out, value, at - start, padded, padded ? as_octal(line, start, at) : 0);
            out.trouble = trouble_after_number(line, at);
            if (out.trouble != NumbersTrouble::none) {
                return;
            }
        } else {
            out.trouble = c >= 0x80 ? NumbersTrouble::non_ascii : NumbersTrouble::unreadable;
            return;
        }
    }
    if (line.cut) {
        out.trouble = NumbersTrouble::cut;
    }
}
