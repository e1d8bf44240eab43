#pragma once

// The numbers of one line of a hand-written palette, and what stands around them.

#include <cstddef>
#include <cstdint>

#include "view/text_lines.h"

inline constexpr int kKeptNumbers = 8;

// Larger numbers are kept as this; all of them are far outside 0 to 255.
inline constexpr long long kMostValue = 999999999999;

enum class NumbersTrouble : unsigned char { none, fraction, percentage, negative, unreadable, non_ascii, cut };

// What follows the numbers: nothing, a name (from a letter on) or a comment (from '#' or "//").
enum class NumbersTail : unsigned char { end, name, comment };

struct LineNumbers {
    int count = 0;  // read, of which the first kKeptNumbers are kept
    long long value[kKeptNumbers] = {};
    std::uint16_t digits[kKeptNumbers] = {};  // written, without a 0x: at most a line's room
    // A decimal number written with a 0 before more digits, and its value read as octal, or
    // -1 where an 8 or a 9 rules octal out.
    bool padded[kKeptNumbers] = {};
    long long octal[kKeptNumbers] = {};
    bool hexadecimal = false;
    bool punctuation = false;  // between the numbers, beside white space
    NumbersTail tail = NumbersTail::end;
    std::size_t tail_at = 0;  // where the name or the comment starts
    NumbersTrouble trouble = NumbersTrouble::none;
    long long trouble_value = 0;  // the negative number
};

// Reads decimal digits at `at`, moving past them: the value, at most kMostValue.
long long read_decimal(const Line& line, std::size_t& at);

// Reads the numbers from `from` on: decimal or 0x numbers, separated by white space or by
// punctuation, up to the end of the line, a name or a comment, or the first trouble.
void read_line_numbers(const Line& line, std::size_t from, LineNumbers& out);
