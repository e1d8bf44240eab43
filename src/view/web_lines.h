#pragma once

// What the first lines of the formats people copy from web pages say: a CSV table's header, a
// CSS colour, the bracket that opens JSON. The kind of a text and the fixes' readings both ask
// here, so that they cannot disagree on which file is of which format.

#include <cstddef>

#include "text_lines.h"

inline constexpr int kMostCsvColumns = 16;

enum class CsvColumn : unsigned char { red, green, blue, hex, name, other };

struct CsvHeader {
    CsvColumn columns[kMostCsvColumns] = {};
    int count = 0;
    unsigned char separator = ',';
};

// Whether the line is the header of a CSV table of colours: its fields, between commas or
// semicolons, are words, among them red, green and blue (r, g, b) or hex (color, colour), and
// where they are one field alone, that is hex.
bool read_csv_header(const Line& line, CsvHeader& header);

// Whether the line, from `at` on, starts a CSS rgb() or rgba() colour, in any case.
bool starts_css_colour(const Line& line, std::size_t at);

// The length of a CSS hex colour at `at` (#RGB, #RGBA, #RRGGBB or #RRGGBBAA, with its '#'),
// which no letter or digit may follow; 0 where none stands there.
std::size_t css_hex_colour_at(const Line& line, std::size_t at);

// Whether the line starts as CSS colours do: with rgb() or rgba(), or with a property whose
// value is one or a hex colour ("--c1: #102030;"), after a selector and its '{' if any. A line
// of numbers that names a colour rgb() is none.
bool is_css_colour_line(const Line& line);

// Whether the line is a CSS selector that opens a block ("...{"), or a comment opening ("/*").
bool is_css_block_line(const Line& line);
bool starts_css_comment(const Line& line, std::size_t at);

// Whether the line opens a JSON array or object: '[' or '{' first, then what may follow it.
bool opens_json(const Line& line);
