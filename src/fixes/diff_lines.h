#pragma once

// The lines of the two texts of a diff, and the longest common run of lines between them.

#include <cstddef>
#include <cstdint>

#include "fix_diff.h"

// One line of a text as diff and patch take it: where its bytes start, how many up to its LF (a
// CR before it, or a lone CR inside it, is one of them), and the LF after them (1, or 0 at the
// end of a text that does not end with one).
struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t end_length = 0;
};

struct Lines {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;
    std::uint32_t index = 0;  // of the next line
};

// The next line of the text, false at its end.
bool next_span(Lines& lines, Span& span);

struct LineMatch {
    const unsigned char* input;
    std::size_t input_size;
    const unsigned char* fixed;
    std::size_t fixed_size;
    DiffScratch& s;
    std::uint32_t old_count = 0;
    std::uint32_t new_count = 0;
    std::uint32_t matches = 0;  // in s.matched_old and s.matched_new, in order
};

// Finds the longest common run of lines; false where the fixed text has more than
// kMostFixedLines lines.
bool match_lines(LineMatch& match);
