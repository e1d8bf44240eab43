// The conversion fed piece by piece as bytes arrive: the same palette as the command line's
// for any piece size, and the right account of what each entry read and where reading stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette_report.h"
#include "palette_test_support.h"

namespace {

// Feeds `text` as the page does: pieces of `piece_size` appended to what is still held.
PaletteReport report_on(const std::string& text, std::size_t piece_size) {
    PaletteReport run;
    begin_report(run);
    std::string held;
    for (std::size_t offset = 0; run.stop == ReadingStop::unfinished;) {
        held += text.substr(offset, piece_size);
        offset += piece_size;
        const bool last = offset >= text.size();
        held.erase(0, report_bytes(run, reinterpret_cast<const unsigned char*>(held.data()), held.size(), last));
        EXPECT_TRUE(!last || run.stop != ReadingStop::unfinished);
    }
    return run;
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
};

TEST(Report, GivesTheCommandLinesPaletteAndWhatWasRead) {
    for (const Case& c : kCases) {
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}, c.text.size() + 1}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
            const PaletteReport run = report_on(c.text, piece);
            EXPECT_EQ(std::vector<unsigned char>(run.palette.bytes, run.palette.bytes + run.palette.length),
                      convert_text(c.text, c.text.size()));
            EXPECT_EQ(run.stop, c.stop);
            EXPECT_EQ(run.stop_at.line, c.line);
            EXPECT_EQ(run.stop_at.column, c.column);
            for (std::size_t i = 0; i < c.components.size(); ++i) {
                EXPECT_EQ(run.components[i], c.components[i]) << "entry " << i;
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
