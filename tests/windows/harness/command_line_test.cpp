// The command line as both builds see it: messages, statuses and the files left.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "command_line_cases.h"
#include "harness.h"

namespace {

namespace fs = std::filesystem;

using harness::Build;
using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

constexpr std::size_t kPaletteSize = 1052;

// The cases shared with the Linux tests, then names that the Windows build must turn into the
// system's wide strings and back.
std::vector<command_line::Case> cli_cases() {
    std::vector<command_line::Case> cases = command_line::kCases;
    cases.insert(cases.end(), {
        {"german_name", {"grün.pal"}, {"grün.pal"}, "", 0, {"grün.pal", "grün.pal.ms"}},
        {"japanese_name", {"パレット.pal"}, {"パレット.pal"}, "", 0, {"パレット.pal", "パレット.pal.ms"}},
        {"missing_non_ascii_input", {"fehlt-ü-パ.pal"}, {}, "can't open \"fehlt-ü-パ.pal\"\n", 1, {}},
        {"non_ascii_output_is_directory", {"grün.pal"}, {"grün.pal", "grün.pal.ms/"},
         "can't write \"grün.pal.ms\"\n", 1, {"grün.pal", "grün.pal.ms/"}},
    });
    return cases;
}

class CommandLine : public testing::TestWithParam<command_line::Case> {};

TEST_P(CommandLine, BothBuildsAgree) {
    const command_line::Case& c = GetParam();
    std::optional<std::string> first_output;
    for (const Build build : harness::kBuilds) {
        SCOPED_TRACE(harness::name_of(build));
        TempDir dir;
        for (const std::string& description : c.files_before) {
            command_line::make_file(dir.path(), description);
        }
        const std::map<std::string, std::string> before = command_line::file_contents(dir.path());

        const test_support::Result result = harness::run(build, dir.path(), c.args, c.file_size_limit);
        EXPECT_EQ(result.out, build == Build::windows_build ? test_support::with_crlf(c.out) : c.out);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(command_line::list_files(dir.path()), c.files_after);

        // What was there keeps its bytes; a new output is the same palette from both builds.
        for (const auto& [name, bytes] : command_line::file_contents(dir.path())) {
            if (const auto old = before.find(name); old != before.end()) {
                EXPECT_EQ(bytes, old->second) << name;
            } else {
                EXPECT_EQ(bytes.size(), kPaletteSize) << name;
                if (!first_output) {
                    first_output = bytes;
                } else {
                    EXPECT_EQ(bytes, *first_output) << name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(cli_cases()), harness::case_name<command_line::Case>);

// An output that was there before, longer than a palette, leaves no trace.
TEST(CommandLineOutput, ReplacesLongerFile) {
    const std::string expected = harness::convert(Build::linux_build, command_line::kPaletteText);
    for (const Build build : harness::kBuilds) {
        SCOPED_TRACE(harness::name_of(build));
        TempDir dir;
        write_file(dir.path() / "a.pal", command_line::kPaletteText);
        write_file(dir.path() / "a.pal.ms", std::string(5000, 'x'));
        EXPECT_EQ(harness::run(build, dir.path(), {"a.pal"}).status, 0);
        EXPECT_EQ(read_file(dir.path() / "a.pal.ms"), expected);
    }
}

// Far beyond 512 bytes and Windows' old 260-character limit, which Wine does not impose: the
// tool has no limit of its own below the system's.
TEST(CommandLineOutput, LongPathConverts) {
    fs::path relative;
    for (int i = 0; i < 12; ++i) {
        relative /= std::string(200, static_cast<char>('a' + i));
    }
    const std::string input = (relative / (std::string(200, 'p') + ".pal")).string();
    const std::string expected = harness::convert(Build::linux_build, command_line::kPaletteText);
    for (const Build build : harness::kBuilds) {
        SCOPED_TRACE(harness::name_of(build));
        TempDir dir;
        fs::create_directories(dir.path() / relative);
        write_file(dir.path() / input, command_line::kPaletteText);
        const test_support::Result result = harness::run(build, dir.path(), {input});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(read_file(dir.path() / (input + ".ms")), expected);
    }
}

}  // namespace
