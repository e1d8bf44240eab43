// JASC-PAL as people write it by hand: whatever the header, the punctuation, the comments and
// the names, one colour of three numbers (or four, the last dropped) a line. Each line is read
// in jasc_lines.cpp; here is what the whole file decides once they are.
#include "jasc_reading.h"

namespace {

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
        if (!read_jasc_line(r)) {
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
