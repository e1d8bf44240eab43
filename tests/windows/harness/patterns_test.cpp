// The patterns that huebridge.exe expands, as cmd leaves * and ? to the program. It takes one
// argument, so a pattern that matches two files gets the usage line, as on Linux where the
// shell expands it; one that matches nothing, or a quoted one, is the path as typed.
#include <set>
#include <string>

#include "command_line_cases.h"
#include "harness.h"

namespace {

struct PatternCase {
    const char* name;
    std::string arg;
    std::string out;
    int status;
    // The file converted, or none.
    const char* output;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << c.name;
}

// Run in a folder holding a.pal, "grün palette.pal" and sub/b.pal. Wine quotes an argument
// that holds a blank when it makes the command line, as cmd's user would, and leaves the
// others bare.
const PatternCase kPatternCases[] = {
    // name, argument, standard output, status, output file
    {"matches_two", "*.pal", command_line::kUsage, 1, nullptr},
    {"matches_one", "?.pal", "", 0, "a.pal.ms"},
    {"matches_a_name_with_a_blank_and_a_non_ascii_letter", "gr\xc3\xbc*", "", 0, "gr\xc3\xbcn palette.pal.ms"},
    {"in_a_folder", "sub\\*.pal", "", 0, "sub/b.pal.ms"},
    // Wine's drive Z: is the Linux root, so the folder is Z:'s current one.
    {"drive_relative", "Z:?.pal", "", 0, "a.pal.ms"},
    {"matches_nothing", "*.gpl", "can't open \"*.gpl\"\n", 1, nullptr},
    {"quoted", "gr* palette.pal", "can't open \"gr* palette.pal\"\n", 1, nullptr},
};

class Patterns : public testing::TestWithParam<PatternCase> {};

TEST_P(Patterns, ExpandAsCmdLeavesThem) {
    const PatternCase& c = GetParam();
    const test_support::TempDir dir;
    for (const char* description : {"a.pal", "gr\xc3\xbcn palette.pal", "sub/", "sub/b.pal"}) {
        command_line::make_file(dir.path(), description);
    }
    std::set<std::string> expected = command_line::list_files(dir.path());

    const test_support::Result result = harness::run(harness::Build::windows_build, dir.path(), {c.arg});
    EXPECT_EQ(result.out, test_support::with_crlf(c.out));
    EXPECT_EQ(result.status, c.status);
    if (c.output != nullptr) {
        expected.insert(c.output);
        EXPECT_EQ(test_support::read_file(dir.path() / c.output),
                  harness::convert(harness::Build::linux_build, command_line::kPaletteText));
    }
    EXPECT_EQ(command_line::list_files(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Patterns, testing::ValuesIn(kPatternCases), harness::case_name<PatternCase>);

}  // namespace
