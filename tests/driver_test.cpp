// The driver's run over a file layer whose every call can be made to fail: what it opens,
// writes, closes and removes, and what it reports.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_file_system.h"
#include "palette_test_support.h"

namespace {

// Two entries whose components all differ; the other 254 repeat the second.
const std::string kPaletteText = "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n40 50 60\r\n";

std::string converted_palette() {
    const std::vector<unsigned char> bytes = expected_palette({{1, 2, 3}, {40, 50, 60}});
    return {bytes.begin(), bytes.end()};
}

struct RunCase {
    const char* name;
    // Sets how the system behaves, from one on which everything succeeds.
    void (*arrange)(FakeSystem& system);
    Failure failure;
    // The output is created, so both files are opened.
    bool opens_output;
    // How much of the palette reaches the output.
    std::size_t bytes_written;
    bool removes_output;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr std::size_t kWhole = kRiffPaletteSize;

// Columns: the case, how the system behaves, the failure, whether the output is opened, how many
// bytes reach it, whether it is removed.
const RunCase kRunCases[] = {
    {"converts", [](FakeSystem&) {}, Failure::none, true, kWhole, false},
    // Everything was read, so a failed close of the input costs nothing.
    {"input_close_fails", [](FakeSystem& s) { s.input_close_fails = true; }, Failure::none, true, kWhole, false},
    {"input_cannot_be_opened", [](FakeSystem& s) { s.input_opens = false; }, Failure::cannot_open, false, 0, false},
    {"output_cannot_be_created", [](FakeSystem& s) { s.output_opens = false; }, Failure::cannot_write, true, 0, false},

    // A regular file that could not be written whole is removed.
    {"write_fails", [](FakeSystem& s) { s.output_room = 0; }, Failure::cannot_write, true, 0, true},
    {"write_is_short", [](FakeSystem& s) { s.output_room = 1000; }, Failure::cannot_write, true, 1000, true},
    {"output_close_fails", [](FakeSystem& s) { s.output_close_fails = true; }, Failure::cannot_write, true, kWhole,
     true},

    // A device or a pipe (/dev/null, a FIFO) is never removed.
    {"device_converts", [](FakeSystem& s) { s.output_is_regular = false; }, Failure::none, true, kWhole, false},
    {"device_write_fails", [](FakeSystem& s) { s.output_is_regular = false; s.output_room = 0; },
     Failure::cannot_write, true, 0, false},
    {"device_write_is_short", [](FakeSystem& s) { s.output_is_regular = false; s.output_room = 1000; },
     Failure::cannot_write, true, 1000, false},
    {"device_close_fails", [](FakeSystem& s) { s.output_is_regular = false; s.output_close_fails = true; },
     Failure::cannot_write, true, kWhole, false},
};

class DriverRun : public testing::TestWithParam<RunCase> {};

TEST_P(DriverRun, OpensWritesClosesAndRemovesAsItMust) {
    const RunCase& c = GetParam();
    reset_fake_system();
    fake.input_text = kPaletteText;
    c.arrange(fake);

    EXPECT_EQ(convert_file("a.pal"), c.failure);

    std::vector<std::string> opened = {"input a.pal"};
    if (c.opens_output) {
        opened.emplace_back("output a.pal.ms");
    }
    EXPECT_EQ(fake.opened, opened);
    EXPECT_EQ(fake.written, converted_palette().substr(0, c.bytes_written));
    EXPECT_EQ(fake.removed, c.removes_output ? std::vector<std::string>{"a.pal.ms"} : std::vector<std::string>{});
    EXPECT_EQ(fake.open_files, 0) << "every file opened is closed";
    EXPECT_EQ(fake.printed, "") << "the conversion reports nothing itself";
    EXPECT_EQ(fake.misuse, std::vector<std::string>{});
}

// A read error ends the input as its end does: the converter writes the palette of what it
// read, with status 0, as it always has; only the checker fails such a file.
TEST(DriverRun, AReadErrorEndsTheInput) {
    // Up to the end of the first colour's line, then after the whole text.
    const std::size_t first_colour = kPaletteText.find("40");
    const std::vector<unsigned char> one = expected_palette({{1, 2, 3}});
    const struct {
        std::size_t fails_at;
        std::string palette;
    } cases[] = {{first_colour, {one.begin(), one.end()}}, {kPaletteText.size(), converted_palette()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fails_at);
        reset_fake_system();
        fake.input_text = kPaletteText;
        fake.input_fails_at = c.fails_at;
        EXPECT_EQ(convert_file("a.pal"), Failure::none);
        EXPECT_EQ(exit_status(Failure::none, "a.pal"), 0);
        EXPECT_EQ(fake.written, c.palette);
        EXPECT_TRUE(read_failed());
        EXPECT_EQ(fake.printed, "");
        EXPECT_EQ(fake.open_files, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DriverRun, testing::ValuesIn(kRunCases),
                         [](const testing::TestParamInfo<RunCase>& test) { return std::string(test.param.name); });

// The output path is made whole for any input path that the system could take; one longer
// still is refused before the output is opened, and the input is closed.
TEST(DriverRun, RefusesAnOutputPathTooLongForTheSystem) {
    reset_fake_system();
    const std::string longest(kLongestPath, 'p');
    EXPECT_EQ(convert_file(longest.c_str()), Failure::none);
    EXPECT_EQ(fake.opened, (std::vector<std::string>{"input " + longest, "output " + longest + ".ms"}));

    reset_fake_system();
    const std::string too_long = longest + 'q';
    EXPECT_EQ(convert_file(too_long.c_str()), Failure::cannot_write);
    EXPECT_EQ(fake.opened, std::vector<std::string>{"input " + too_long});
    EXPECT_EQ(fake.open_files, 0);
    EXPECT_EQ(fake.removed, std::vector<std::string>{});
    EXPECT_EQ(fake.misuse, std::vector<std::string>{});
}

struct StatusCase {
    Failure failure;
    const char* path;
    std::string printed;
    int status;
};

TEST(DriverStatus, PrintsEachFailureOnceWithItsPathAndReturnsOne) {
    const StatusCase cases[] = {
        {Failure::none, "a.pal", "", 0},
        {Failure::usage, nullptr, "syntaxe : huebridge <file>.pal\n", 1},
        {Failure::cannot_open, "dir/a b.pal", "can't open \"dir/a b.pal\"\n", 1},
        {Failure::cannot_open, "", "can't open \"\"\n", 1},
        {Failure::cannot_write, "dir/a b.pal", "can't write \"dir/a b.pal.ms\"\n", 1},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.printed);
        reset_fake_system();
        EXPECT_EQ(exit_status(c.failure, c.path), c.status);
        EXPECT_EQ(fake.printed, c.printed);
    }
}

}  // namespace
