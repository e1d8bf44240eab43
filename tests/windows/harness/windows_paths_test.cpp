// Windows paths, which only the Windows build takes: backslashes and drive letters. Wine shows
// the Linux root as drive Z:.
#include <algorithm>
#include <set>
#include <string>

#include "command_line_cases.h"
#include "harness.h"

namespace {

struct WindowsPathCase {
    const char* name;
    // Relative to the run's directory; "$DIR" stands for that directory as Windows names it.
    std::string arg;
    std::string out;
    int status;
    // The file converted, or none.
    const char* output;
};

void PrintTo(const WindowsPathCase& c, std::ostream* out) {
    *out << c.name;
}

// Run in a directory holding sub/a.pal, sub/b.pal and a directory sub/b.pal.ms.
const WindowsPathCase kWindowsPathCases[] = {
    // name, argument, standard output, status, output file
    {"backslash", "sub\\a.pal", "", 0, "sub/a.pal.ms"},
    {"drive_letter", "$DIR\\sub\\a.pal", "", 0, "sub/a.pal.ms"},
    {"missing_with_backslash", "nowhere\\a.pal", "can't open \"nowhere\\a.pal\"\r\n", 1, nullptr},
    {"output_is_directory_with_backslash", "sub\\b.pal", "can't write \"sub\\b.pal.ms\"\r\n", 1, nullptr},
};

class WindowsPaths : public testing::TestWithParam<WindowsPathCase> {};

TEST_P(WindowsPaths, LandBesideTheInput) {
    const WindowsPathCase& c = GetParam();
    const test_support::TempDir dir;
    for (const char* description : {"sub/", "sub/a.pal", "sub/b.pal", "sub/b.pal.ms/"}) {
        command_line::make_file(dir.path(), description);
    }
    std::string arg = c.arg;
    if (arg.starts_with("$DIR")) {
        std::string windows_dir = "Z:" + dir.path().string();
        std::replace(windows_dir.begin(), windows_dir.end(), '/', '\\');
        arg.replace(0, 4, windows_dir);
    }
    std::set<std::string> expected = command_line::list_files(dir.path());

    const test_support::Result result = harness::run(harness::Build::windows_build, dir.path(), {arg});
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
    if (c.output != nullptr) {
        expected.insert(c.output);
        EXPECT_EQ(test_support::read_file(dir.path() / c.output),
                  harness::convert(harness::Build::linux_build, command_line::kPaletteText));
    }
    EXPECT_EQ(command_line::list_files(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsPaths, testing::ValuesIn(kWindowsPathCases),
                         harness::case_name<WindowsPathCase>);

}  // namespace
