#pragma once

// What the reading of a JASC-PAL file keeps as it goes, line by line, for what the whole file
// decides once its lines are read: which numbers are the header, what the fourth number of a
// colour is, and whether zero-padded numbers are decimal.

#include <cstdint>

#include "text_reading.h"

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

// One line: a comment, the signature, words, a header number or a colour; false where the
// reading stops there.
bool read_jasc_line(JascReading& r);
