// The fixes of binary palettes, RIFF palettes and Adobe colour tables: their rules on inputs
// too small to be worth a fixture, and a table's bits as the user says.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_check_support.h"
#include "fix_rule_cases.h"
#include "fix_support.h"
#include "fixes/plan_fix.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = HUEBRIDGE_FIXES;

using test_support::read_file;

// `count` and `data_size` are only what the file declares, while `entries` is what it holds, so a
// case can make them disagree. The RIFF size always fits the bytes written: 12 for the form, the
// chunk's name and its size, then the data. Two entries give 12 bytes of data, a RIFF size of 24
// and 32 bytes in all. Entry i is (i, 3i, 7i) with flags 0.
std::string riff(unsigned version, unsigned count, std::size_t entries, std::uint32_t data_size) {
    std::string data = {static_cast<char>(version & 0xFF), static_cast<char>(version >> 8),
                        static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (std::size_t i = 0; i < entries; ++i) {
        data += {static_cast<char>(i), static_cast<char>(i * 3), static_cast<char>(i * 7), '\0'};
    }
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    return "RIFF" + le32(static_cast<std::uint32_t>(12 + data.size())) + "PAL data" + le32(data_size) + data;
}

std::string of_size(std::string text, std::size_t size, char fill) {
    text.resize(size, fill);
    return text;
}

// 768 bytes of colours, then the count and the transparent entry, each with its high byte first:
// 256 is written 01 00. Only the first red is not zero, so the first colour is (16, 0, 0).
std::string table_declaring(unsigned count, unsigned transparent) {
    std::string table(768, '\0');
    table[0] = '\x10';
    table += {static_cast<char>(count >> 8), static_cast<char>(count), static_cast<char>(transparent >> 8),
              static_cast<char>(transparent)};
    return table;
}

TEST(BinaryFixes, SmallInputs) {
    // A data chunk of 13 bytes, so that both it and the RIFF chunk end on a pad byte.
    std::string odd_riff = riff(0x300, 2, 2, 13) + '\x01' + '\0';
    // 12 bytes of form and chunk header plus 13 of data; the pad byte is not counted.
    odd_riff[4] = 25;
    // The data starts at 20 and its entries at 24, four bytes each, so the second entry's last
    // byte is at 31.
    std::string explicit_second = riff(0x300, 2, 2, 12);
    explicit_second[31] = '\x02';  // the second entry's flags
    // Only the chunks within the RIFF chunk's size are its own: here the form alone.
    std::string riff_data_outside = riff(0x300, 0, 0, 4);
    // Left at 16, the same bytes are the case of no entries below, refused as no_colours instead.
    riff_data_outside[4] = 4;
    // Most cases break one rule and keep the rest, so that the reason given can only be that
    // rule's. The 257 entries are all there and declared rightly; three declared entries need 16
    // bytes where the chunk has 12; a chunk of 13 bytes has 12 left in the file.
    const RuleCase cases[] = {
        refused("RIFF whose size cannot hold its form", std::string("RIFF\x03\0\0\0PAL data", 16) + std::string(20, '\0'), Refusal::bad_riff),
        refused("RIFF of 257 entries", riff(0x300, 257, 257, 4 + 257 * 4), Refusal::too_many_colours),
        refused("RIFF of another version", riff(0x301, 2, 2, 12), Refusal::bad_riff),
        refused("RIFF data past its chunk", riff(0x300, 3, 2, 12), Refusal::bad_riff),
        refused("RIFF chunk past the file", riff(0x300, 2, 2, 13), Refusal::bad_riff),
        refused("RIFF of no entries", riff(0x300, 0, 0, 4), Refusal::no_colours),
        refused("RIFF whose size leaves its data chunk out", riff_data_outside, Refusal::bad_riff),
        taken("RIFF of two entries", riff(0x300, 2, 2, 12), {{0, 0, 0}, {1, 3, 7}}),
        refused("RIFF whose second entry is explicit", explicit_second, Refusal::explicit_entries),
        refused("RIFF of an odd size, its pad byte, then another", odd_riff + riff(0x300, 2, 2, 12), Refusal::second_palette),
        refused("a table that declares no colour", table_declaring(0, 0xFFFF), Refusal::bad_table_count),
        refused("a transparent entry past the count", table_declaring(2, 2), Refusal::bad_table_count),
        taken("a table of one colour", table_declaring(1, 0xFFFF), {{16, 0, 0}}),
        taken("a table that declares 256 colours", table_declaring(256, 0xFFFF), [] {
            std::vector<Colour> all(256, Colour{0, 0, 0});
            all[0] = {16, 0, 0};
            return all;
        }()),
        refused("a table of printable bytes is text", of_size("", 768, 'q'), Refusal::not_a_palette),
    };
    expect_rules(cases);
}

// A table whose every value is at most 63 is fixed only as the user says: 6-bit VGA values
// scaled to 8 bits, or the 8-bit values it holds. One value above 63 says it is 8 bits.
TEST(BinaryFixes, TableBitsAsTheUserSays) {
    const std::string vga = read_file(kFixtures / "vga-table.act").value();
    // Each call takes check_storage(0) and begins a new check there, so a result must be read
    // before the next call. The test is done with unsaid, six and eight in turn.
    const auto fix_with = [](const std::string& bytes, TableBits bits) -> const FileCheck& {
        FileCheck& check = test_support::check_storage(0);
        begin_file_check(check, FixChoices{bits});
        check_file_piece(check, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true);
        return check;
    };
    const FileCheck& unsaid = fix_with(vga, TableBits::unknown);
    ASSERT_EQ(unsaid.plan, FixPlan::refused);
    EXPECT_EQ(unsaid.why.reason, Refusal::six_or_eight_bits);

    const FileCheck& six = fix_with(vga, TableBits::six);
    ASSERT_EQ(six.plan, FixPlan::fixed);
    // Stops the test here on a short palette, before the places below are read from it.
    ASSERT_EQ(six.meant.count, 256) << "every colour of the table, and no more";
    const std::vector<Colour> scaled = colours_of(six.meant);
    // The file holds 42 where 170 is expected: (42 * 255 + 31) / 63 is 170. Likewise 21 gives 85
    // and 63 gives 255.
    EXPECT_EQ(std::vector<Colour>(scaled.begin(), scaled.begin() + 3), (std::vector<Colour>{{0, 0, 0}, {0, 0, 170}, {0, 170, 0}}));
    EXPECT_EQ(scaled[9], (Colour{85, 85, 255}));
    // Ties every colour to its own three bytes; the last loop of the test checks the scaling
    // function by itself.
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const auto value = [&](std::size_t c) {
            return static_cast<std::int32_t>(scaled_from_six_bits(static_cast<unsigned char>(vga[3 * i + c])));
        };
        EXPECT_EQ(scaled[i], (Colour{value(0), value(1), value(2)})) << "colour " << i;
    }
    EXPECT_EQ(fix_sentence(six.meant), "256 colours of an Adobe colour table; its 6-bit values are scaled to 8 bits");

    const FileCheck& eight = fix_with(vga, TableBits::eight);
    ASSERT_EQ(eight.plan, FixPlan::fixed);
    EXPECT_EQ(colours_of(eight.meant)[1], (Colour{0, 0, 42}));

    // The three values of the last entry, 255 * 3 = 765 onwards: a search that ended early or
    // passed over a component would miss one. 64 is the least value that settles the question.
    for (const std::size_t at : {765u, 766u, 767u}) {
        std::string bright = vga;
        bright[at] = 64;
        EXPECT_EQ(fix_with(bright, TableBits::unknown).plan, FixPlan::fixed) << "a value above 63 is 8 bits: " << at;
    }
    for (unsigned v = 0; v <= 63; ++v) {
        // Adding 31, half of 63 rounded down, rounds to the nearest: 32 gives 8191 / 63 = 130,
        // where plain division would give 129.
        EXPECT_EQ(scaled_from_six_bits(static_cast<unsigned char>(v)), static_cast<unsigned char>((v * 255 + 31) / 63));
    }
}

}  // namespace
