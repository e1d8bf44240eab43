#pragma once

// The palette a fix writes, as Paint Shop Pro writes one: the lines JASC-PAL, 0100 and the
// count, then each colour as three decimal numbers, every line ended by CR LF.

#include <cstddef>

#include "meant_colours.h"

// "JASC-PAL", "0100", "256", then 256 lines of "255 255 255", each with its CR LF.
inline constexpr std::size_t kFixedTextRoom = 10 + 6 + 5 + 256 * 13;

// The lines of the longest fixed text.
inline constexpr std::size_t kMostFixedLines = 3 + 256;

// Writes the text at `out`; returns its length, or 0 where it would not fit `room`.
std::size_t write_fixed_text(const MeantColours& colours, unsigned char* out, std::size_t room);
