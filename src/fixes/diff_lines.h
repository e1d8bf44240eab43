#pragma once

// The lines of the two texts of a diff, and the longest common run of lines between them.

#include <cstddef>
#include <cstdint>

#include "fix_diff.h"

// One line of a text: where its characters start, how many, and the line end after them
// (LF, CR LF, a lone CR, or none at the end of the text).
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
