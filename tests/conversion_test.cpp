// The one conversion loop fed piece by piece as the page feeds it, with a record of what it
// read: the command line's palette for any piece size, what each entry read, how far the
// reading went, and the places the record gives the numbers, counted as editors count lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "view/check_run.h"
#include "palette_test_support.h"

namespace {

CheckRun run;

// Feeds `text` as the page does: pieces of `piece_size`, each written into the same buffer
// over the one before, so that anything kept of a piece but the reader's state would read other
// bytes. With `empty_end`, the end of the file comes as an empty piece of its own.
const CheckRun& check_in_pieces(const std::string& text, std::size_t piece_size, bool empty_end = false) {
    begin_check(run);
    std::vector<unsigned char> buffer(piece_size);
    for (std::size_t offset = 0;;) {
        const bool at_end = offset == text.size();
        const std::size_t size = std::min(piece_size, text.size() - offset);
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(offset), size, buffer.begin());
        offset += size;
        const bool last = empty_end ? at_end : offset == text.size();
        const bool done = check_piece(run, buffer.data(), size, last);
        std::fill(buffer.begin(), buffer.end(), '7');
        if (done) {
            return run;
        }
        if (last) {
            ADD_FAILURE() << "the end of the input did not decide the run";
            return run;
        }
    }
}

const std::string kHeader = "JASC-PAL\r\n0100\r\n256\r\n";

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i * 37 % 256) + ' ' + std::to_string((i * 91 + 17) % 256) + ' ' +
                std::to_string((i * 151 + 101) % 256) + "\r\n";
    }
    return text;
}

struct Case {
    const char* name;
    std::string text;
    std::uint64_t bytes_read;
    std::vector<int> components;  // of the first entries
};

const Case kCases[] = {
    {"all entries, then more", kHeader + lines(300), kHeader.size() + lines(256).size() - 2, {3, 3, 3}},
    {"comma", kHeader + "1 2 3\n255,0,0\n4 5 6\n", kHeader.size() + 9, {3, 1, 0, 0}},
    {"0x1A byte", kHeader + "1 2 3\n4 5\x1a 6\n", kHeader.size() + 9, {3, 2, -1}},
    {"short file", kHeader + lines(2) + "7", kHeader.size() + lines(2).size() + 1, {3, 3, 1, -1}},
    {"stray sign", "a b c 1 2 3 4 5 - 6 7 8 9", 25, {3, 2, 3, 1, -1}},
    {"empty", "", 0, {-1, -1}},
    {"white space first", std::string(5000, ' ') + "\n\n" + kHeader + lines(256), 5002 + kHeader.size() + lines(256).size() - 2,
     {3}},
    {"long header token", std::string(5000, 'A') + " b c 1 2 3", 5010, {3, -1}},
    {"long run of NUL in the header", std::string(5000, '\0') + "\nb c\n1 2 3\n4", 5000 + 12, {3, 1, -1}},
    // Decimal, octal and negative, each taken digit by digit however long.
    {"long numbers", "a b c " + std::string(3000, '9') + "1 0" + std::string(4000, '7') + " -" + std::string(5000, '1') + "\n",
     6 + 3001 + 1 + 4001 + 1 + 5001 + 1, {3, -1}},
    {"prefixes and signs", "a b c -0x1F +010 0 08 9 0x - 5 6 x", 33, {3, 3, 0, 0, 2, 0}},
    {"held at the 256th entry", kHeader + lines(255) + "1 2,", kHeader.size() + lines(255).size() + 3, {3, 3}},
    {"file ends in the 256th entry's last number", kHeader + lines(255) + "1 2 345",
     kHeader.size() + lines(255).size() + 7, {3, 3}},
};

TEST(Conversion, InPiecesGivesTheCommandLinesPaletteAndWhatWasRead) {
    for (const Case& c : kCases) {
        const std::vector<unsigned char> expected = convert_text(c.text, c.text.size());
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, c.text.size() + 1}) {
            for (const bool empty_end : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece) +
                             (empty_end ? ", then an empty one" : ""));
                const CheckRun& checked = check_in_pieces(c.text, piece, empty_end);
                const RiffPalette& palette = checked.conversion.palette;
                EXPECT_EQ(std::vector<unsigned char>(palette.bytes, palette.bytes + palette.length), expected);
                EXPECT_EQ(checked.bytes_read, c.bytes_read);
                for (std::size_t i = 0; i < c.components.size(); ++i) {
                    EXPECT_EQ(checked.record.entries[i].result, c.components[i]) << "entry " << i;
                }
            }
        }
    }
}

// Where the record places the first number of entry 2, and the byte that held the reading.
struct PlaceCase {
    const char* name;
    std::string text;
    std::uint64_t line;
    std::uint64_t column;
};

TEST(Conversion, PlacesCountLinesAsEditorsDo) {
    const std::string blank_lines(300, '\n');
    const PlaceCase cases[] = {
        {"LF", "JASC-PAL\n0100\n2\n1 2 3\n  4 5 6\n", 5, 3},
        {"CR LF", "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n  4 5 6\r\n", 5, 3},
        {"lone CR", "JASC-PAL\r0100\r2\r1 2 3\r  4 5 6\r", 5, 3},
        {"CR and LF apart", "JASC-PAL\n\r0100\n\r2\n\r1 2 3\n\r  4 5 6\n\r", 9, 3},
        {"a run of blank lines", "JASC-PAL\n0100\n2\n1 2 3" + blank_lines + "  4 5 6\n", 304, 3},
        {"form feed and vertical tab are no line ends", "JASC-PAL\n0100\n2\n1 2 3\f\v  4 5 6\n", 4, 10},
    };
    for (const PlaceCase& c : cases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, c.text.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const CheckRun& checked = check_in_pieces(c.text, piece);
            const TextPlace& at = checked.record.entries[1].numbers[0].text.at;
            EXPECT_EQ(at.line, c.line);
            EXPECT_EQ(at.column, c.column);
            EXPECT_EQ(at.offset, c.text.find("4 5 6"));
        }
    }
}

TEST(Conversion, RecordsNumbersAsWrittenAndTheByteThatHoldsTheReading) {
    const CheckRun& checked = check_in_pieces(kHeader + "0X00ff -4294967296 99999999999999999999999\n12abc\n", 5);
    const EntryNote& first = checked.record.entries[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(first.numbers[0].text.first), first.numbers[0].text.length), "0X00ff");
    EXPECT_EQ(first.numbers[0].magnitude, 255u);
    EXPECT_EQ(first.numbers[0].form, NumberForm::hexadecimal);
    EXPECT_EQ(first.numbers[1].magnitude, 4294967296u);
    EXPECT_TRUE(first.numbers[1].negative);
    EXPECT_EQ(first.numbers[2].magnitude, ~std::uint64_t{0}) << "past 64 bits the magnitude stays at its most";
    EXPECT_EQ(first.numbers[2].text.length, 23u);
    const EntryNote& held = checked.record.entries[1];
    EXPECT_EQ(held.result, 1);
    EXPECT_TRUE(held.held);
    EXPECT_EQ(held.held_byte, 'a');
    EXPECT_EQ(held.held_at.offset, kHeader.size() + 45);
    EXPECT_EQ(held.held_at.line, 5u);
    EXPECT_EQ(held.held_at.column, 3u);
}

}  // namespace
