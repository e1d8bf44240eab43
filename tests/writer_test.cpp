/*
 * Builds palettes in the fixed buffer of a RiffPalette and checks the bytes that come out. The
 * calls go in one order: the header, then the entries, then the trailer, each adding at
 * out.length, the position they share. Entries go in one by one, or in bulk by reserving room,
 * putting them there and committing their count. Either way the room ends after 256 entries, where
 * the trailer's place begins.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "palette_test_support.h"

namespace {

// Copies just the bytes up to out.length. The number of entries is the caller's to get right, as
// nothing here fills up to 256.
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
        // Seven is odd, so i * 7 + 1 modulo 256 takes each value once. Entry 0 is 0, 1, 255 and
        // entry 1 is 1, 8, 254.
        entries.push_back({i, (i * 7 + 1) % 256, 255 - i});
        colours.push_back({i, (i * 7 + 1) % 256, 255 - i});
    }
    EXPECT_EQ(write_palette(entries), expected_palette(colours));
}

TEST(RiffPaletteWriter, WritesTheLowEightBitsOfEachComponent) {
    const std::vector<unsigned char> bytes = write_palette(std::vector<PaletteEntry>(
        256, PaletteEntry{256, -1, 300}));
    // 24 bytes of header, 256 entries of 4 bytes and 4 of trailer make 1052. The first entry is
    // therefore bytes 24 to 27: 256 gives 0x00, -1 gives 0xFF, 300 gives 0x2C, and the fourth byte
    // is zero.
    ASSERT_EQ(bytes.size(), 1052u);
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
    // The last 44 of these entries have no room and must be dropped without moving the length.
    for (int i = 0; i < 300; ++i) {
        write_entry(out, PaletteEntry{1, 2, 3});
    }
    write_trailer(out);
    EXPECT_EQ(out.length, kRiffPaletteSize);
    // Entries past the 256th take nothing of the trailer's place.
    EXPECT_EQ(std::vector<unsigned char>(out.bytes + kRiffPaletteSize - 8, out.bytes + kRiffPaletteSize),
              (std::vector<unsigned char>{1, 2, 3, 0, 0, 0, 0, 0}));
}

// The room for entries in bulk ends where the trailer goes, however many are asked for.
TEST(RiffPaletteWriter, ReservesRoomUpToTheTrailer) {
    // The room is the smaller of what is asked and what is left: with 250 written and 100 asked,
    // 6.
    const struct {
        int written;
        int asked;
        int room;
    } cases[] = {
        {0, 256, 256}, {0, 1, 1}, {0, 300, 256}, {100, 100, 100}, {250, 100, 6}, {255, 2, 1}, {256, 1, 0},
    };
    for (const auto& c : cases) {
        RiffPalette out;
        write_header(out);
        for (int i = 0; i < c.written; ++i) {
            write_entry(out, PaletteEntry{1, 2, 3});
        }
        const EntryRoom room = reserve_entries(out, c.asked);
        EXPECT_EQ(room.count, c.room) << c.written << " written, " << c.asked << " asked";
        // Reserving does not move the length, and the place is given even where the count is 0.
        EXPECT_EQ(room.next, out.bytes + out.length) << c.written;
    }
}

TEST(RiffPaletteWriter, CommittedEntriesFollowTheOnesWritten) {
    RiffPalette out;
    write_header(out);
    write_entry(out, PaletteEntry{1, 2, 3});
    const EntryRoom room = reserve_entries(out, 2);
    ASSERT_EQ(room.count, 2);
    // put_entry returns the place after the entry it wrote, so the inner call writes 4, 5, 6 first
    // and the outer one follows with 7, 8, 9.
    put_entry(put_entry(room.next, PaletteEntry{4, 5, 6}), PaletteEntry{7, 8, 9});
    commit_entries(out, 2);
    // Starts at 3, for the one entry written and the two committed, so that the palette comes to
    // 256.
    for (int i = 3; i < 256; ++i) {
        write_entry(out, PaletteEntry{7, 8, 9});
    }
    write_trailer(out);
    ASSERT_EQ(out.length, kRiffPaletteSize);
    EXPECT_EQ(reserve_entries(out, 1).count, 0);
    EXPECT_EQ(std::vector<unsigned char>(out.bytes + 24, out.bytes + 40),
              (std::vector<unsigned char>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 7, 8, 9, 0}));
}

}  // namespace
