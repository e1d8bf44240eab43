// JASC-PAL as people write it by hand: whatever the header, the punctuation, the comments and
// the names, one colour of three numbers (or four, the last dropped) a line.
#include <cstring>

#include "line_numbers.h"
#include "text_reading.h"

namespace {

// A number of the header: the version or the count.
struct HeaderNumber {
    long long value;
    bool written_0100;
};

// What a comment above four numbers a colour says they are.
enum class FourNumbers : unsigned char { unsaid, alpha_last, index_first };

struct JascReading {
    TextReading text;
    FourNumbers four = FourNumbers::unsaid;
    bool signature = false;
    bool regular = true;  // the header as Paint Shop Pro writes it, so far
    HeaderNumber header[2] = {};
    int header_numbers = 0;
    int per_colour = 0;  // numbers on each colour line, from the first
    std::uint32_t first_colour_line = 0;
    long long fourth[kMostMeantColours] = {};  // each colour's fourth number
    // What tells decimal from octal: see plainly_decimal.
    bool hexadecimal = false;
    bool eight_or_nine_padded = false;
    int width = 0;  // of every decimal number so far, or -1 where they differ
    bool unpadded = false;
    std::uint32_t doubtful_line = 0;
    long long doubtful_decimal = 0;
    long long doubtful_octal = 0;
};

bool refuse_numbers(TextReading& text, const LineNumbers& numbers) {
    switch (numbers.trouble) {
    case NumbersTrouble::fraction:
        return refuse(text, Refusal::fraction);
    case NumbersTrouble::percentage:
        return refuse(text, Refusal::percentage);
    case NumbersTrouble::negative:
        return refuse(text, Refusal::value_out_of_range, numbers.trouble_value);
    case NumbersTrouble::cut:
        return refuse(text, Refusal::line_too_long);
    case NumbersTrouble::non_ascii:
        return text.claimed ? refuse(text, Refusal::non_ascii) : refuse(text, Refusal::other_format);
    case NumbersTrouble::unreadable:
    case NumbersTrouble::none:
        break;
    }
    return not_a_colour_line(text);
}

bool is_0100(const LineNumbers& numbers, int i) {
    return numbers.padded[i] && numbers.digits[i] == 4 && numbers.value[i] == 100;
}

bool add_header_numbers(JascReading& r, const LineNumbers& numbers) {
    if (r.header_numbers + numbers.count > 2) {
        return not_a_colour_line(r.text);
    }
    for (int i = 0; i < numbers.count; ++i) {
        r.header[r.header_numbers++] = HeaderNumber{numbers.value[i], is_0100(numbers, i)};
    }
    return true;
}

// The signature and whatever follows it on its line, which may only be the version and count.
bool read_signature(JascReading& r, std::size_t at) {
    if (r.text.claimed) {
        return refuse(r.text, r.text.out.count > 0 ? Refusal::second_palette : Refusal::not_a_colour_line);
    }
    r.text.claimed = true;
    r.signature = true;
    const Line& line = r.text.line;
    std::size_t after = 0;
    is_jasc_signature(line, at, after);
    r.regular = line_starts_with(line, at, "JASC-PAL") && rest_is_blank(line, after);
    LineNumbers numbers;
    read_line_numbers(line, after, numbers);
    if (numbers.trouble != NumbersTrouble::none || numbers.tail != NumbersTail::end || numbers.punctuation) {
        return refuse_numbers(r.text, numbers);
    }
    return add_header_numbers(r, numbers);
}

void note_decimal_forms(JascReading& r, const LineNumbers& numbers) {
    for (int i = 0; i < numbers.count; ++i) {
        r.width = r.width == 0 || r.width == numbers.digits[i] ? numbers.digits[i] : -1;
        if (!numbers.padded[i]) {
            r.unpadded = true;
            continue;
        }
        r.text.out.add(Change::zero_padding);
        if (numbers.octal[i] == -1) {
            r.eight_or_nine_padded = true;
        } else if (numbers.octal[i] != numbers.value[i] && r.doubtful_line == 0) {
            r.doubtful_line = r.text.lines.line;
            r.doubtful_decimal = numbers.value[i];
            r.doubtful_octal = numbers.octal[i];
        }
    }
}

bool read_colour(JascReading& r, const LineNumbers& numbers) {
    TextReading& text = r.text;
    if (r.per_colour == 0) {
        r.per_colour = numbers.count;
        r.first_colour_line = text.lines.line;
    } else if (numbers.count != r.per_colour) {
        return refuse(text, Refusal::mixed_lines, numbers.count, r.per_colour);
    }
    if (numbers.count == 4 && numbers.value[3] > 255) {
        return refuse(text, Refusal::value_out_of_range, numbers.value[3]);
    }
    const int entry = text.out.count;
    if (!add_colour(text, {numbers.value[0], numbers.value[1], numbers.value[2]})) {
        return false;
    }
    r.fourth[entry] = numbers.value[3];
    if (numbers.hexadecimal) {
        r.hexadecimal = true;
        text.out.add(Change::hexadecimal);
    }
    if (numbers.punctuation) {
        text.out.add(Change::separators);
    }
    if (numbers.tail == NumbersTail::name) {
        text.out.add(Change::names);
    } else if (numbers.tail == NumbersTail::comment) {
        note_comment(text, numbers.tail_at);
    }
    note_decimal_forms(r, numbers);
    return true;
}

bool has_digit(const Line& line, std::size_t from) {
    for (std::size_t i = from; i < line.length; ++i) {
        if (is_digit(line.text[i])) {
            return true;
        }
    }
    return false;
}

// The words of a comment that names the columns of four numbers: r g b a (red green blue
// alpha), or index r g b (i, or index red green blue). Anything else says nothing.
FourNumbers columns_named(const Line& line, std::size_t from) {
    static constexpr const char* kAlphaLast[][4] = {{"r", "g", "b", "a"}, {"red", "green", "blue", "alpha"}};
    static constexpr const char* kIndexFirst[][4] = {
        {"index", "r", "g", "b"}, {"i", "r", "g", "b"}, {"index", "red", "green", "blue"}};
    std::size_t starts[4] = {};
    std::size_t lengths[4] = {};
    int count = 0;
    for (std::size_t at = from; at < line.length;) {
        if (!is_letter(line.text[at])) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (is_letter(line.text[at])) {
            ++at;
        }
        if (count < 4) {
            starts[count] = start;
            lengths[count] = at - start;
        }
        ++count;
    }
    const auto named = [&](const char* const(&names)[4]) {
        for (int i = 0; i < 4; ++i) {
            if (lengths[i] != std::strlen(names[i]) || !line_starts_with(line, starts[i], names[i], true)) {
                return false;
            }
        }
        return count == 4;
    };
    for (const auto& names : kAlphaLast) {
        if (named(names)) {
            return FourNumbers::alpha_last;
        }
    }
    for (const auto& names : kIndexFirst) {
        if (named(names)) {
            return FourNumbers::index_first;
        }
    }
    return FourNumbers::unsaid;
}

bool read_comment(JascReading& r, std::size_t at) {
    TextReading& text = r.text;
    const Line& line = text.line;
    // A '#' and hexadecimal digits alone, or several such colours, are colours written otherwise,
    // not a comment.
    if (line.text[at] == '#' && (is_hex_colour_line(line, false) || hex_colours_on_line(line) > 0)) {
        return not_a_colour_line(text);
    }
    if (text.claimed && is_signature_line(line, at)) {
        return refuse(text, Refusal::second_palette);
    }
    const std::size_t text_at = at + (line.text[at] == '/' ? 2 : 1);
    note_comment(text, text_at);
    if (r.per_colour == 0) {
        const FourNumbers said = columns_named(line, text_at);
        r.four = said != FourNumbers::unsaid ? said : r.four;
    }
    return true;
}

// Words with no number among them cannot be a colour; in a file that says it is JASC-PAL they
// are a comment, and elsewhere they say it is some other text.
bool read_words(JascReading& r, std::size_t at) {
    TextReading& text = r.text;
    if (!r.signature) {
        return not_a_colour_line(text);
    }
    if (is_signature_line(text.line, at)) {
        return refuse(text, text.out.count > 0 ? Refusal::second_palette : Refusal::not_a_colour_line);
    }
    text.out.add(Change::comments);
    return true;
}

bool read_numbers(JascReading& r, std::size_t at) {
    TextReading& text = r.text;
    LineNumbers numbers;
    read_line_numbers(text.line, at, numbers);
    text.claimed = text.claimed || numbers.count > 0;
    if (numbers.trouble != NumbersTrouble::none) {
        return refuse_numbers(text, numbers);
    }
    if (numbers.count == 1 && r.per_colour == 0) {
        return add_header_numbers(r, numbers);
    }
    if (numbers.count == 3 || numbers.count == 4) {
        return read_colour(r, numbers);
    }
    return not_a_colour_line(text);
}

bool read_line(JascReading& r) {
    const Line& line = r.text.line;
    const std::size_t at = skip_spaces(line, 0);
    if (at == line.length) {
        return !line.cut || refuse(r.text, Refusal::line_too_long);
    }
    const unsigned char c = line.text[at];
    std::size_t after = 0;
    if (c == '#' || c == ';' || line_starts_with(line, at, "//")) {
        return read_comment(r, at);
    }
    if (is_jasc_signature(line, at, after)) {
        return read_signature(r, at);
    }
    if (!has_digit(line, at)) {
        return read_words(r, at);
    }
    return read_numbers(r, at);
}

// Zero-padded numbers whose digits are all below 8 read one way as decimal and another as
// octal (010 is 10 or 8); the file is taken as plainly decimal only where it says so itself:
// a zero-padded number holds an 8 or a 9, which no octal number does, or every number is
// written to one width of two digits or more, some of them without a leading zero (007 128
// 255), as a column of decimals is. A file with 0x numbers in it reads like C, where 010 is
// octal, so it is never plainly decimal.
bool plainly_decimal(const JascReading& r) {
    if (r.hexadecimal) {
        return false;
    }
    return r.eight_or_nine_padded || (r.width >= 2 && r.unpadded);
}

// Four numbers a colour are red, green, blue and an alpha, or an index and red, green and
// blue, as the file says above them; where it does not, which is meant is not known.
bool read_four_numbers(JascReading& r) {
    MeantColours& out = r.text.out;
    switch (r.four) {
    case FourNumbers::unsaid:
        return refuse(r.text.why, ColourSource::jasc_pal, Refusal::index_or_alpha, r.first_colour_line);
    case FourNumbers::alpha_last:
        out.add(Change::fourth_numbers);
        return true;
    case FourNumbers::index_first:
        break;
    }
    for (int i = 0; i < out.count; ++i) {
        out.rgb[i][0] = out.rgb[i][1];
        out.rgb[i][1] = out.rgb[i][2];
        out.rgb[i][2] = static_cast<unsigned char>(r.fourth[i]);
    }
    out.add(Change::index_column);
    return true;
}

void note_header(JascReading& r) {
    MeantColours& out = r.text.out;
    // One number alone is the version where it is written 0100, and the count otherwise.
    const bool has_version = r.header_numbers == 2 || (r.header_numbers == 1 && r.header[0].written_0100);
    const bool has_count = r.header_numbers == 2 || (r.header_numbers == 1 && !has_version);
    if (!r.signature) {
        out.add(Change::header_added);
    } else if (!r.regular || !has_version || !has_count || !r.header[0].written_0100) {
        out.add(Change::header_rewritten);
    }
    if (has_count && r.header[r.header_numbers - 1].value != out.count) {
        out.add(Change::declared_count);
        out.declared = r.header[r.header_numbers - 1].value;
    }
}

}  // namespace

bool read_jasc_colours(const FileView& view, MeantColours& out, Refused& why) {
    JascReading r{TextReading{out, why, ColourSource::jasc_pal, {}, {}}};
    begin_text_reading(r.text, view);
    LineRead read = LineRead::end;
    while (next_text_line(r.text, read)) {
        if (!read_line(r)) {
            return false;
        }
    }
    if (!end_text_reading(r.text, read)) {
        return false;
    }
    if (r.doubtful_line != 0 && !plainly_decimal(r)) {
        return refuse(why, ColourSource::jasc_pal, Refusal::octal_or_decimal, r.doubtful_line, r.doubtful_decimal,
                      r.doubtful_octal);
    }
    if (r.per_colour == 4 && !read_four_numbers(r)) {
        return false;
    }
    note_header(r);
    return true;
}
