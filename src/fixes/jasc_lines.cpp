// Each line of a JASC-PAL file as people write it by hand: comments and the names of the columns
// of four numbers, the signature and the header's numbers, words, and colours of three or four
// numbers, with their punctuation, names and the forms of their numbers.
#include <cstring>

#include "jasc_reading.h"
#include "line_numbers.h"

namespace {

// Turns what stopped read_line_numbers into a refusal. It is also called with no trouble set, when
// read_signature objects to a tail or to punctuation; that case falls through to the general
// refusal at the end.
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
        // Until something has claimed the file as JASC-PAL, a byte outside ASCII says it is
        // another format. A first line of "12 é" has already claimed it through the 12 and is
        // refused as non-ASCII, while "é 12" stops before any number and is refused as another
        // format.
        return text.claimed ? refuse(text, Refusal::non_ascii) : refuse(text, Refusal::other_format);
    case NumbersTrouble::unreadable:
    case NumbersTrouble::none:
        break;
    }
    return not_a_colour_line(text);
}

// Tests the spelling as well as the value: 0100 passes, but 100 and 00100 do not, so a count of
// 100 is not taken for the version.
bool is_0100(const LineNumbers& numbers, int i) {
    return numbers.padded[i] && numbers.digits[i] == 4 && numbers.value[i] == 100;
}

// The header holds two numbers at most, counted over all its lines. The test comes before the
// loop, so a line with too many stores none of them and r.header is not overrun.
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
    // After colours, a signature starts another palette. Before any colour it is only a line out
    // of place, as where it is repeated or follows a header number.
    if (r.text.claimed) {
        return refuse(r.text, r.text.out.count > 0 ? Refusal::second_palette : Refusal::not_a_colour_line);
    }
    r.text.claimed = true;
    r.signature = true;
    const Line& line = r.text.line;
    std::size_t after = 0;
    is_jasc_signature(line, at, after);
    // Stricter than what is accepted: "JASC-PAL 0100 16" on one line still gives both header
    // numbers, but the header no longer counts as regular.
    r.regular = line_starts_with(line, at, "JASC-PAL") && rest_is_blank(line, after);
    LineNumbers numbers;
    read_line_numbers(line, after, numbers);
    if (numbers.trouble != NumbersTrouble::none || numbers.tail != NumbersTail::end || numbers.punctuation) {
        return refuse_numbers(r.text, numbers);
    }
    return add_header_numbers(r, numbers);
}

// Gathers evidence on whether padded numbers are decimal or octal, and decides nothing, since a
// later line may settle it.
void note_decimal_forms(JascReading& r, const LineNumbers& numbers) {
    for (int i = 0; i < numbers.count; ++i) {
        // 0 means no number yet and -1 that widths differ. 012 then 128 keep it at 3; a 7 after
        // them makes it -1, which no digit count equals, so it stays there.
        r.width = r.width == 0 || r.width == numbers.digits[i] ? numbers.digits[i] : -1;
        if (!numbers.padded[i]) {
            r.unpadded = true;
            continue;
        }
        r.text.out.add(Change::zero_padding);
        // 089 cannot be octal. 007 is 7 either way and raises no doubt, but 010 is 10 or 8, so the
        // first such number is kept with its line; a nonzero doubtful_line then keeps later ones
        // from replacing it.
        if (numbers.octal[i] == -1) {
            r.eight_or_nine_padded = true;
        } else if (numbers.octal[i] != numbers.value[i] && r.doubtful_line == 0) {
            r.doubtful_line = r.text.lines.line;
            r.doubtful_decimal = numbers.value[i];
            r.doubtful_octal = numbers.octal[i];
        }
    }
}

// Expects three or four numbers read without trouble. The first colour line sets how many every
// later one must have.
bool read_colour(JascReading& r, const LineNumbers& numbers) {
    TextReading& text = r.text;
    if (r.per_colour == 0) {
        r.per_colour = numbers.count;
        r.first_colour_line = text.lines.line;
    } else if (numbers.count != r.per_colour) {
        return refuse(text, Refusal::mixed_lines, numbers.count, r.per_colour);
    }
    // add_colour is given only the first three numbers, so the fourth has its range checked here.
    if (numbers.count == 4 && numbers.value[3] > 255) {
        return refuse(text, Refusal::value_out_of_range, numbers.value[3]);
    }
    // Taken before add_colour, so that the fourth number is stored under the index of the colour
    // it came with.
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

// Decides between words and numbers for the whole line: "My palette" goes to read_words, but
// "Palette 2" goes to read_numbers, which stops at the P with no number and refuses it.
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
    // A word is a run of letters and any other byte parts words, so "r,g,b,a" reads as "r g b a".
    // The inner loop has no length test and relies on a byte that is not a letter standing at the
    // end of the line's text.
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
        // Counts on past the four words kept, so that "r g b a values" comes to five and names
        // nothing.
        ++count;
    }
    const auto named = [&](const char* const(&names)[4]) {
        for (int i = 0; i < 4; ++i) {
            // The comparison looks only at how the text starts, so the lengths must agree too, or
            // "r" would match "red". Words that were not found have length 0 and match no name.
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
    // Once the file is claimed, even a commented-out signature is taken as the start of another
    // palette; before that it is an ordinary comment.
    if (text.claimed && is_signature_line(line, at)) {
        return refuse(text, Refusal::second_palette);
    }
    const std::size_t text_at = at + (line.text[at] == '/' ? 2 : 1);
    note_comment(text, text_at);
    // Only comments above the first colour can say what four numbers mean. The last one that names
    // the columns wins, and one that names none leaves the earlier answer alone.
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
    // Asks for the signature itself, not just a claim: header numbers alone do not make loose
    // words acceptable.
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
    // Set before the trouble is looked at, because refuse_numbers chooses its refusal by it.
    text.claimed = text.claimed || numbers.count > 0;
    if (numbers.trouble != NumbersTrouble::none) {
        return refuse_numbers(text, numbers);
    }
    // A number alone on its line belongs to the header only until the first colour; after that it
    // is refused below. Two numbers together are accepted only on the signature's own line.
    if (numbers.count == 1 && r.per_colour == 0) {
        return add_header_numbers(r, numbers);
    }
    if (numbers.count == 3 || numbers.count == 4) {
        return read_colour(r, numbers);
    }
    return not_a_colour_line(text);
}

}  // namespace

// The order of the tests matters: a comment may hold digits or a signature, and "JASC-PAL 0100"
// holds both letters and digits, so each is recognised before has_digit sorts what is left.
bool read_jasc_line(JascReading& r) {
    const Line& line = r.text.line;
    const std::size_t at = skip_spaces(line, 0);
    if (at == line.length) {
        // A blank line is passed over, unless it was cut, when what followed the blanks is not
        // known.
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
