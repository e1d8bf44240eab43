#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/conversion_driver.h"
#include "core/fast_paths/fast_paths.h"

// Hands the reader its input in pieces of one size, so that every token and number can be
// made to cross a piece boundary.
struct PieceSource {
    std::string bytes;
    std::size_t piece_size = 0;
    std::size_t offset = 0;
};

inline bool next_piece(TextInput& input) {
    auto& source = *static_cast<PieceSource*>(input.source);
    if (source.offset >= source.bytes.size()) {
        return false;
    }
    const std::size_t size = std::min(std::max<std::size_t>(source.piece_size, 1), source.bytes.size() - source.offset);
    input.next = reinterpret_cast<const unsigned char*>(source.bytes.data()) + source.offset;
    input.end = input.next + size;
    source.offset += size;
    return true;
}

inline TextInput piece_input(PieceSource& source) {
    TextInput input;
    input.refill = next_piece;
    input.source = &source;
    return input;
}

using Colour = std::array<std::int32_t, 3>;

// The 256 entries read from `text` in pieces of `piece_size` bytes, as the driver reads them.
inline std::vector<Colour> read_palette(const std::string& text, std::size_t piece_size) {
    PieceSource source{text, piece_size, 0};
    TextInput input = piece_input(source);
    PaletteEntry entry;
    std::vector<Colour> colours;
    skip_header(input);
    for (int i = 0; i < kPaletteEntries; ++i) {
        read_entry(input, entry);
        colours.push_back({entry.red, entry.green, entry.blue});
    }
    return colours;
}

// The 1052-byte RIFF palette made from `text`, read in pieces of `piece_size` bytes.
inline std::vector<unsigned char> convert_text(const std::string& text, std::size_t piece_size) {
    PieceSource source{text, piece_size, 0};
    TextInput input = piece_input(source);
    static Conversion conversion;
    begin_conversion(conversion);
    convert(conversion, input);
    const RiffPalette& out = conversion.palette;
    return {out.bytes, out.bytes + out.length};
}

// `entries` padded to 256 with its last entry, as carry-over pads a short palette.
inline std::vector<Colour> padded(std::vector<Colour> entries) {
    entries.resize(256, entries.empty() ? Colour{0, 0, 0} : entries.back());
    return entries;
}

// The file that `entries`, padded to 256, must give: built from the byte layout rather than
// from the writer.
inline std::vector<unsigned char> expected_palette(const std::vector<Colour>& entries) {
    std::vector<unsigned char> bytes = {
        'R', 'I', 'F', 'F', 0x14, 0x04, 0x00, 0x00, 'P', 'A', 'L', ' ',
        'd', 'a', 't', 'a', 0x08, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x01,
    };
    for (const Colour& entry : padded(entries)) {
        for (const std::int32_t component : entry) {
            bytes.push_back(static_cast<unsigned char>(component & 0xFF));
        }
        bytes.push_back(0);
    }
    bytes.insert(bytes.end(), 4, 0);
    return bytes;
}

// Runs `check` on every path the conversion can take here, the rules alone first, naming the
// path in failures; the fastest path is taken again afterwards.
template <typename Check>
void on_every_scan_path(const Check& check) {
#if defined(HUEBRIDGE_X86_FAST_PATHS)
    static constexpr const char* kNames[] = {"rules only", "SSE2", "AVX2"};
#elif defined(HUEBRIDGE_NEON_FAST_PATHS)
    static constexpr const char* kNames[] = {"rules only", "NEON"};
#elif defined(HUEBRIDGE_SIMD128_FAST_PATHS)
    static constexpr const char* kNames[] = {"rules only", "SIMD128"};
#else
    static constexpr const char* kNames[] = {"rules only"};
#endif
    const ScanPath fastest = fastest_scan_path();
    for (int path = 0; path <= static_cast<int>(fastest); ++path) {
        SCOPED_TRACE(kNames[path]);
        use_scan_path(static_cast<ScanPath>(path));
        check();
    }
    use_scan_path(fastest);
}
