#pragma once

#include <cstdint>

// One colour as read from the text palette. Components are kept at full width,
// so the writer can store their low 8 bits however large the number was.
struct PaletteEntry {
    // Black until a number is read: an empty or unreadable file converts to 256 black entries.
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
};

// Every RIFF palette holds exactly this many entries, whatever the text declares.
inline constexpr int kPaletteEntries = 256;
