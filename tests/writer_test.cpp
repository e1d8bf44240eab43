/*
 * Checks the bytes that the palette writer functions produce, driving them in the order header,
 * entries, trailer. One test compares a full 256-entry palette with an independently named
 * expectation, one checks component narrowing, and one checks the length limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "palette_test_support.h"

namespace {

std::vector<unsigned char> write_palette(const std::vector<PaletteEntry>& entries) {
    RiffPalette out;
    write_header(out);
    for (const PaletteEntry& entry : entries) {
        write_entry(out, entry);
    }
    write_trailer(out);
    return {out.bytes, out.bytes + out.length};
}

// Distinct values in every component of every entry, so a swap or a shift shows.
TEST(RiffPaletteWriter, WritesTheByteLayout) {
    std::vector<PaletteEntry> entries;
    std::vector<Colour> colours;
    for (std::int32_t i = 0; i < 256; ++i) {
        // 7 is odd, so i * 7 + 1 modulo 256 takes each byte value exactly once.
        entries.push_back({i, (i * 7 + 1) % 256, 255 - i});
        colours.push_back({i, (i * 7 + 1) % 256, 255 - i});
    }
    EXPECT_EQ(write_palette(entries), expected_palette(colours));
}

TEST(RiffPaletteWriter, WritesTheLowEightBitsOfEachComponent) {
    const std::vector<unsigned char> bytes = write_palette(std::vector<PaletteEntry>(
        256, PaletteEntry{256, -1, 300}));
    // Must stop here on failure, since the iterators below need 28 bytes.
    ASSERT_EQ(bytes.size(), 1052u);
    // The first entry occupies bytes 24 to 27: 256 becomes 0x00, -1 becomes 0xFF, 300 - 256 = 44
    // becomes 0x2C, then a zero byte.
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 24, bytes.begin() + 28),
              (std::vector<unsigned char>{0x00, 0xFF, 0x2C, 0x00}));

    const std::vector<unsigned char> extremes = write_palette(std::vector<PaletteEntry>(
        256, PaletteEntry{INT32_MIN, INT32_MAX, -256}));
    EXPECT_EQ(std::vector<unsigned char>(extremes.begin() + 24, extremes.begin() + 28),
              (std::vector<unsigned char>{0x00, 0xFF, 0x00, 0x00}));
}

TEST(RiffPaletteWriter, NeverWritesPastTheFileLength) {
    RiffPalette out;
    write_header(out);
    // 44 calls more than the 256 entries used above.
    for (int i = 0; i < 300; ++i) {
        write_entry(out, PaletteEntry{1, 2, 3});
    }
    write_trailer(out);
    EXPECT_EQ(out.length, kRiffPaletteSize);
}

}  // namespace
