#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "palette_test_support.h"

namespace {

using namespace std::string_literals;

struct ReaderCase {
    const char* name;
    std::string text;
    // The entries read, in order; the last one repeats to the 256th.
    std::vector<Colour> entries;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kHeader = "JASC-PAL\r\n0100\r\n16\r\n";

std::string repeated(std::size_t count, char byte) {
    return std::string(count, byte);
}

std::string numbered_lines(int count) {
    std::string text = kHeader;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i) + " " + std::to_string(i + 1000) + " " + std::to_string(-i) + "\r\n";
    }
    return text;
}

// Colours of one to three digits, up to 999, so that some exceed 255.
Colour plain_colour(int i) {
    return {i * 37 % 1000, (i * 91 + 17) % 256, i * 7 % 10};
}

// `count` plain lines, each line's numbers parted by one of `separators` in turn.
std::string plain_lines(int count, const std::vector<std::string>& separators) {
    std::string text = kHeader;
    for (int i = 0; i < count; ++i) {
        const Colour colour = plain_colour(i);
        for (const std::int32_t component : colour) {
            text += std::to_string(component) + separators[static_cast<std::size_t>(i) % separators.size()];
        }
    }
    return text;
}

std::vector<Colour> plain_entries(int count) {
    std::vector<Colour> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back(plain_colour(i));
    }
    return entries;
}

std::vector<Colour> numbered_entries(int count) {
    std::vector<Colour> entries;
    for (int i = 0; i < count; ++i) {
        entries.push_back({i, i + 1000, -i});
    }
    return entries;
}

const std::vector<ReaderCase> kReaderCases = {
    // Line ends and layout never change what is read.
    {"crlf", kHeader + "1 2 3\r\n4 5 6\r\n7 8 9\r\n", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"lf", "JASC-PAL\n0100\n16\n1 2 3\n4 5 6\n7 8 9\n", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"lone_cr", "JASC-PAL\r0100\r16\r1 2 3\r4 5 6\r7 8 9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"one_line", "JASC-PAL 0100 16 1 2 3 4 5 6 7 8 9", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}},
    {"all_white_space_bytes", "\t\n\v\f\r JASC-PAL\v0100\f16\t1\v2\f3\r\n\t 4  5\t\t6", {{1, 2, 3}, {4, 5, 6}}},
    {"grouping_ignores_lines", kHeader + "1 2\r\n3 4\r\n5 6 7\r\n", {{1, 2, 3}, {4, 5, 6}, {7, 5, 6}}},
    {"full_palette", numbered_lines(256), numbered_entries(256)},
    {"beyond_256_never_read", numbered_lines(300), numbered_entries(256)},

    // The header is three tokens of any content, and nothing else.
    {"header_of_numbers", "1 2 3 4 5 6", {{4, 5, 6}}},
    {"header_of_odd_bytes", "\xc3\xa9t\xe9\x80 A\0B\x01 ,;. 7 8 9"s, {{7, 8, 9}}},
    {"header_token_longer_than_any_buffer", repeated(1 << 20, 'X') + " 0100 16 1 2 3", {{1, 2, 3}}},
    {"only_header", kHeader, {{0, 0, 0}}},
    {"empty", "", {{0, 0, 0}}},
    {"only_white_space", repeated(100000, ' ') + "\r\n", {{0, 0, 0}}},
    {"long_white_space_between_numbers", kHeader + "1" + repeated(70000, '\n') + "2 3", {{1, 2, 3}}},

    // Carry-over: a component not read keeps its last value.
    {"short_last_line", kHeader + "1 2 3\r\n4 5\r\n", {{1, 2, 3}, {4, 5, 3}}},
    {"single_number_last", kHeader + "1 2 3\r\n4\r\n", {{1, 2, 3}, {4, 2, 3}}},

    // Numbers: sign, octal, hexadecimal, wrapping modulo 2 to the power 32.
    {"signs", kHeader + "-1 +5 -0 +0x10 -010 -255", {{-1, 5, 0}, {16, -8, -255}}},
    {"octal", kHeader + "010 0377 00 0 07 01", {{8, 255, 0}, {0, 7, 1}}},
    {"hexadecimal", kHeader + "0x1F -0x1F 0XfF 0x1A 0xAbC 0x0", {{31, -31, 255}, {26, 2748, 0}}},
    {"wrap", kHeader + "4294967551 4294967296 2147483648 -2147483649 -4294967295 1000000000000000000000000000000",
     {{255, 0, -2147483647 - 1}, {2147483647, 1, 1073741824}}},
    {"hex_wrap", kHeader + "0x1FFFFFFFF 0x100000000 0xFFFFFFFF", {{-1, 0, -1}}},
    {"long_numbers", kHeader + repeated(5000, '0') + "7 0x" + repeated(5000, '0') + "ff " + "1" + repeated(9, '0'),
     {{7, 255, 1000000000}}},
    {"zero_padded_decimal_splits", kHeader + "08 9 7", {{0, 8, 9}, {7, 8, 9}}},
    {"zero_padded_nine", kHeader + "1 2 3 -09 5", {{1, 2, 3}, {0, 9, 5}}},

    // Stalling: a byte that can start no number stops every later entry where it stands.
    {"comma_separated", kHeader + "10 20 30\r\n255,0,0\r\n1 2 3\r\n", {{10, 20, 30}, {255, 20, 30}}},
    {"letters_after_number", kHeader + "1 2 3 12abc 4 5 6", {{1, 2, 3}, {12, 2, 3}}},
    {"period", kHeader + "1 2 3 4.5 6 7", {{1, 2, 3}, {4, 2, 3}}},
    {"nul_byte", kHeader + "1 2 3 \0 4 5 6"s, {{1, 2, 3}}},
    {"high_byte", kHeader + "1 2 3 \xff" "4 5 6", {{1, 2, 3}}},
    {"hex_prefix_then_letter", kHeader + "1 2 3 0xg 4 5 6", {{1, 2, 3}}},
    {"sign_then_letter", kHeader + "1 2 3 -a 4 5 6", {{1, 2, 3}}},

    // Resuming: a failed sign or 0x prefix followed by white space or a sign ends the entry only.
    {"stray_minus", kHeader + "1 2 3\r\n4 5 - 6 7 8 9", {{1, 2, 3}, {4, 5, 3}, {6, 7, 8}, {9, 7, 8}}},
    {"stray_plus_at_start_of_entry", kHeader + "1 2 3 + 4 5 6", {{1, 2, 3}, {1, 2, 3}, {4, 5, 6}}},
    {"hex_prefix_then_blank", kHeader + "1 2 3 4 0x 5 6 7", {{1, 2, 3}, {4, 2, 3}, {5, 6, 7}}},
    {"sign_then_sign", kHeader + "1 2 3 4 -+5 6 7", {{1, 2, 3}, {4, 2, 3}, {5, 6, 7}}},
    {"sign_at_end", kHeader + "1 2 3 -", {{1, 2, 3}}},

    // Lines that look plain but are not: octal, long or signed numbers, prefixes and odd bytes
    // in the middle of short lines of numbers.
    {"octal_inside_line", kHeader + "12 010 7\r\n1 2 3\r\n", {{12, 8, 7}, {1, 2, 3}}},
    {"zero_padded_inside_line", kHeader + "1 2 08 9\r\n", {{1, 2, 0}, {8, 9, 0}}},
    {"zeros_inside_line", kHeader + "0 00 1\r\n100 0 255\r\n", {{0, 0, 1}, {100, 0, 255}}},
    {"four_digits_inside_line", kHeader + "1234 5 6\r\n7 8 9999\r\n", {{1234, 5, 6}, {7, 8, 9999}}},
    {"sign_inside_line", kHeader + "255 -1 7\r\n1 +2 3\r\n", {{255, -1, 7}, {1, 2, 3}}},
    {"hex_inside_line", kHeader + "1 0x10 2\r\n3 4 0XA\r\n", {{1, 16, 2}, {3, 4, 10}}},
    {"end_of_text_after_third", kHeader + "1 2 3\x1a" "4 5 6\r\n7 8 9\r\n", {{1, 2, 3}}},
    {"rare_white_space_inside_line", kHeader + "7\v8\f9\t10\v11\f12\r\n", {{7, 8, 9}, {10, 11, 12}}},
    {"four_numbers_on_a_line", kHeader + "100 200 300 400\r\n", {{100, 200, 300}, {400, 200, 300}}},
    {"wide_line", kHeader + "  1      2         3   \r\n", {{1, 2, 3}}},
    {"plain_palette", plain_lines(256, {" ", " ", "\r\n"}), plain_entries(256)},
    {"plain_palette_odd_white_space", plain_lines(300, {"\t", "   ", "\n", "\v\f", "\r"}), plain_entries(256)},
    {"plain_lines_then_hex", plain_lines(40, {" ", "\r\n"}) + "0x10 0x20 0x30\r\n" + plain_lines(20, {"\n"}).substr(kHeader.size()),
     [] {
         std::vector<Colour> entries = plain_entries(40);
         entries.push_back({16, 32, 48});
         const std::vector<Colour> after = plain_entries(20);
         entries.insert(entries.end(), after.begin(), after.end());
         return entries;
     }()},
    {"plain_lines_then_stall", plain_lines(30, {" ", "\r\n"}) + "7 8,9 10 11 12\r\n" + plain_lines(30, {" "}).substr(kHeader.size()),
     [] {
         std::vector<Colour> entries = plain_entries(30);
         const Colour last = entries.back();
         entries.push_back({7, 8, last[2]});
         return entries;
     }()},

    // 0x1A ends the input wherever it stands.
    {"end_of_text_between_entries", kHeader + "1 2 3 4 5 6\x1a 7 8 9", {{1, 2, 3}, {4, 5, 6}}},
    {"end_of_text_inside_number", kHeader + "1 2 3 4 5 6\x1a" "7 8 9", {{1, 2, 3}, {4, 5, 6}}},
    {"end_of_text_after_prefix", kHeader + "1 2 3 0x\x1a" "7 8 9", {{1, 2, 3}}},
    {"end_of_text_in_header", "JASC\x1a-PAL 0100 16 1 2 3", {{0, 0, 0}}},
    {"end_of_text_after_long_run", numbered_lines(100) + repeated(40, ' ') + "\x1a" + "1 1 1\r\n", numbered_entries(100)},
};

class ReaderTest : public testing::TestWithParam<ReaderCase> {};

// Every case is read whole and in pieces of sizes that put boundaries inside every token,
// number and run of white space, and on both sides of a 16-byte block.
TEST_P(ReaderTest, ReadsEntriesWhateverThePieceSize) {
    const ReaderCase& c = GetParam();
    const std::vector<Colour> expected = padded(c.entries);
    on_every_scan_path([&] {
        for (const std::size_t piece_size : {c.text.size() + 1, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                             std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{4096}}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece_size) + " bytes");
            EXPECT_EQ(read_palette(c.text, piece_size), expected);
        }
    });
}

// The conversion reads runs of plain lines in bulk, and must come to the same entries.
TEST_P(ReaderTest, ConvertsToTheEntriesItReads) {
    const ReaderCase& c = GetParam();
    const std::vector<unsigned char> expected = expected_palette(c.entries);
    on_every_scan_path([&] {
        for (const std::size_t piece_size : {c.text.size() + 1, std::size_t{1}, std::size_t{63}, std::size_t{64},
                                             std::size_t{65}, std::size_t{200}}) {
            SCOPED_TRACE("pieces of " + std::to_string(piece_size) + " bytes");
            EXPECT_EQ(convert_text(c.text, piece_size), expected);
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Cases, ReaderTest, testing::ValuesIn(kReaderCases),
                         [](const testing::TestParamInfo<ReaderCase>& test) { return test.param.name; });

TEST(ReadEntry, ReturnsHowManyComponentsItAssigned) {
    const std::string text = "H H H 1 2 3 4 5 x";
    TextInput input = text_input_from_memory(text.data(), text.size());
    PaletteEntry entry;
    skip_header(input);
    EXPECT_EQ(read_entry(input, entry), 3);
    EXPECT_EQ(read_entry(input, entry), 2);
    EXPECT_EQ(read_entry(input, entry), 0);

    const std::string ended = "H H H 7";
    input = text_input_from_memory(ended.data(), ended.size());
    skip_header(input);
    EXPECT_EQ(read_entry(input, entry), 1);
    EXPECT_EQ(read_entry(input, entry), -1);
    EXPECT_EQ((Colour{entry.red, entry.green, entry.blue}), (Colour{7, 5, 3}));
}

// Whatever stands among plain lines, and wherever it stands in a 64-byte stretch of them, every
// path converts to what the rules alone read entry by entry. The bytes next to the digits and
// to the white space catch a range compare that is one off.
TEST(FastPaths, AgreeWithTheRulesAroundPlainLines) {
    const std::string plain = plain_lines(120, {" ", "  ", "\r\n"});
    const std::vector<std::string> intruders = {
        "x", "-7 ", "+7 ", "08 ", "010 ", "0 ", "00 ", "1234 ", "0x1f ", "\x1a", "\v", "\t9\f", "\0"s, "\xff", "12,",
        "/", ":", "\b", "\x0e", "\x1f", "!",
    };
    std::vector<std::string> texts;
    std::vector<std::string> names;
    std::vector<std::vector<unsigned char>> expected;
    use_scan_path(ScanPath::rules_only);
    for (std::size_t at = kHeader.size(); at < kHeader.size() + 140; ++at) {
        for (const std::string& intruder : intruders) {
            std::string text = plain;
            text.insert(at, intruder);
            expected.push_back(expected_palette(read_palette(text, text.size())));
            texts.push_back(std::move(text));
            names.push_back(testing::PrintToString(intruder) + " at byte " + std::to_string(at));
        }
    }
    on_every_scan_path([&] {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (const std::size_t piece_size : {texts[i].size(), std::size_t{97}}) {
                ASSERT_EQ(convert_text(texts[i], piece_size), expected[i])
                    << names[i] << ", pieces of " << piece_size;
            }
        }
    });
}

// Where the processor can, plain lines are read in bulk to the end of the bytes at hand, except
// a number at their very end, which the next piece could go on with; read_entry goes on from
// where the bulk reading stopped.
TEST(BulkReading, ReadsPlainLinesUpToANumberThatMayGoOn) {
    std::string text = plain_lines(100, {" ", " ", "\r\n"});
    text.pop_back();
    TextInput input = text_input_from_memory(text.data(), text.size());
    skip_header(input);
    PaletteEntry last;
    RiffPalette out;
    const int read = read_plain_entries(input, last, reserve_entries(out, 100));
    if (read < 0) {
        GTEST_SKIP() << "this build or processor reads every entry with read_entry";
    }
    ASSERT_EQ(read, 99);
    for (int i = 0; i < read; ++i) {
        const Colour colour = plain_colour(i);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(out.bytes[4 * i + k], colour[static_cast<std::size_t>(k)] & 0xFF) << "entry " << i;
        }
        EXPECT_EQ(out.bytes[4 * i + 3], 0) << "entry " << i;
    }
    // The entry carried over is whole, not its low 8 bits.
    EXPECT_EQ((Colour{last.red, last.green, last.blue}), plain_colour(98));
    PaletteEntry entry;
    ASSERT_EQ(read_entry(input, entry), 3);
    EXPECT_EQ((Colour{entry.red, entry.green, entry.blue}), plain_colour(99));
    EXPECT_EQ(read_entry(input, entry), -1);

    // Past the count asked for, nothing is read.
    TextInput again = text_input_from_memory(text.data(), text.size());
    skip_header(again);
    EXPECT_EQ(read_plain_entries(again, last, reserve_entries(out, 2)), 2);
    ASSERT_EQ(read_entry(again, entry), 3);
    EXPECT_EQ((Colour{entry.red, entry.green, entry.blue}), plain_colour(2));
}

TEST(TextInput, MemoryInputIsReadAsOnePiece) {
    const std::string text = kHeader + "1 2 3\r\n";
    TextInput input = text_input_from_memory(text.data(), text.size());
    PaletteEntry entry;
    skip_header(input);
    ASSERT_EQ(read_entry(input, entry), 3);
    EXPECT_EQ((Colour{entry.red, entry.green, entry.blue}), (Colour{1, 2, 3}));
    EXPECT_EQ(read_entry(input, entry), -1);
}

}  // namespace
