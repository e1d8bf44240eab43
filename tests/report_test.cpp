// The conversion fed piece by piece as bytes arrive: the same palette as the command line's
// for any piece size, and the right account of what each entry read and where reading stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "findings/palette_report.h"
#include "palette_test_support.h"

namespace {

// Feeds `text` as the page does: pieces of `piece_size`, each written into the same buffer
// over the one before. The report must take every byte of a piece until the palette is
// complete, since the caller keeps nothing; the buffer is overwritten after each call, so that
// anything kept of a piece but its reader's state would read other bytes. With `empty_end`,
// the end of the file comes as an empty piece of its own, as the page says it.
PaletteReport report_on(const std::string& text, std::size_t piece_size, bool empty_end = false) {
    PaletteReport run;
    begin_report(run);
    std::vector<unsigned char> buffer(piece_size);
    for (std::size_t offset = 0;;) {
        const bool at_end = offset == text.size();
        const std::size_t size = std::min(piece_size, text.size() - offset);
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(offset), size, buffer.begin());
        offset += size;
        const bool last = empty_end ? at_end : offset == text.size();
        const std::size_t taken = report_bytes(run, buffer.data(), size, last);
        std::fill(buffer.begin(), buffer.end(), '7');
        if (run.stop != ReadingStop::unfinished) {
            return run;
        }
        EXPECT_EQ(taken, size) << "bytes left to the caller of the piece ending at " << offset;
        if (last) {
            ADD_FAILURE() << "the end of the input did not complete the palette";
            return run;
        }
    }
}

struct Case {
    const char* name;
    std::string text;
    ReadingStop stop;
    std::uint64_t line;
    std::uint64_t column;
    std::vector<int> components;  // of the first entries
};

const std::string kHeader = "JASC-PAL\r\n0100\r\n256\r\n";

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(i * 37 % 256) + ' ' + std::to_string((i * 91 + 17) % 256) + ' ' +
                std::to_string((i * 151 + 101) % 256) + "\r\n";
    }
    return text;
}

const Case kCases[] = {
    {"all entries, then more", kHeader + lines(300), ReadingStop::all_entries, 259, 12, {3, 3, 3}},
    {"comma", kHeader + "1 2 3\n255,0,0\n4 5 6\n", ReadingStop::stuck_at_byte, 5, 4, {3, 1, 0, 0}},
    {"0x1A byte", kHeader + "1 2 3\n4 5\x1a 6\n", ReadingStop::end_of_text, 5, 4, {3, 2, -1}},
    {"short file", kHeader + lines(2) + "7", ReadingStop::end_of_file, 6, 2, {3, 3, 1, -1}},
    {"stray sign", "a b c 1 2 3 4 5 - 6 7 8 9", ReadingStop::end_of_file, 1, 26, {3, 2, 3, 1, -1}},
    {"empty", "", ReadingStop::end_of_file, 1, 1, {-1, -1}},
    {"white space first", std::string(5000, ' ') + "\n\n" + kHeader + lines(256), ReadingStop::all_entries, 261, 12, {3}},
    {"long header token", std::string(5000, 'A') + " b c 1 2 3", ReadingStop::end_of_file, 1, 5011, {3, -1}},
    {"long run of NUL in the header", std::string(5000, '\0') + "\nb c\n1 2 3\n4", ReadingStop::end_of_file, 4, 2,
     {3, 1, -1}},
    // Decimal, octal and negative, each taken digit by digit however long.
    {"long numbers", "a b c " + std::string(3000, '9') + "1 0" + std::string(4000, '7') + " -" + std::string(5000, '1') +
     "\n", ReadingStop::end_of_file, 2, 1, {3, -1}},
    {"prefixes and signs", "a b c -0x1F +010 0 08 9 0x - 5 6 x", ReadingStop::stuck_at_byte, 1, 34,
     {3, 3, 0, 0, 2, 0}},
    {"held at the 256th entry", kHeader + lines(255) + "1 2,", ReadingStop::stuck_at_byte, 259, 4, {3, 3}},
    {"file ends in the 256th entry's last number", kHeader + lines(255) + "1 2 345", ReadingStop::all_entries, 259, 8,
     {3, 3}},
};

TEST(Report, GivesTheCommandLinesPaletteAndWhatWasRead) {
    for (const Case& c : kCases) {
        const std::vector<unsigned char> expected = convert_text(c.text, c.text.size());
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, c.text.size() + 1}) {
            for (const bool empty_end : {false, true}) {
                SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece) +
                             (empty_end ? ", then an empty one" : ""));
                const PaletteReport run = report_on(c.text, piece, empty_end);
                EXPECT_EQ(std::vector<unsigned char>(run.palette.bytes, run.palette.bytes + run.palette.length), expected);
                EXPECT_EQ(run.stop, c.stop);
                EXPECT_EQ(run.stop_at.line, c.line);
                EXPECT_EQ(run.stop_at.column, c.column);
                for (std::size_t i = 0; i < c.components.size(); ++i) {
                    EXPECT_EQ(run.components[i], c.components[i]) << "entry " << i;
                }
            }
        }
    }
}

TEST(Report, NamesTheByteThatHoldsTheReading) {
    const PaletteReport run = report_on(kHeader + "1 2 3\n12abc\n", 3);
    EXPECT_EQ(run.stop, ReadingStop::stuck_at_byte);
    EXPECT_EQ(run.stop_byte, 'a');
    EXPECT_EQ(run.stop_at.offset, kHeader.size() + 8);
}

}  // namespace
