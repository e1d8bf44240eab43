// Runs huebridge.exe under Wine beside the Linux build of the same sources: both must print the
// same messages (each ending with the system's line end), end with the same status and leave
// the same files, byte for byte.
//
// Usage: windows_test WINE HUEBRIDGE_EXE LINUX_HUEBRIDGE EXAMPLES_DIR CORPUS_DIR [gtest flags]
#include <gtest/gtest.h>

#include "same_output.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string wine;
std::string windows_exe;
std::string linux_exe;
fs::path examples;
fs::path corpus;

enum class Build { linux_build, windows_build };

const char* name_of(Build build) {
    return build == Build::linux_build ? "Linux" : "Windows";
}

test_support::Program program_of(Build build) {
    if (build == Build::windows_build) {
        return {name_of(build), {wine, windows_exe}};
    }
    return {name_of(build), {linux_exe}};
}

using test_support::kPaletteSize;

const std::string kPaletteText = "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n40 50 60\r\n255 128 7\r\n";

using test_support::read_file;
using test_support::Result;
using test_support::TempDir;
using test_support::write_file;

// Each "\n" as the Windows build's text-mode standard output writes it.
std::string with_crlf(const std::string& text) {
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// Runs one build in `dir` with `args`; a non-zero `file_size_limit` makes writes beyond it fail.
Result run(Build build, const fs::path& dir, const std::vector<std::string>& args, rlim_t file_size_limit = 0) {
    return test_support::run_in(program_of(build), dir, args, file_size_limit != 0 ? file_size_limit : RLIM_INFINITY);
}

// Every name below `dir`: directories end in a slash, symbolic links show their target.
std::set<std::string> list_files(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().lexically_relative(dir).string();
        if (entry.is_symlink()) {
            names.insert(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_directory()) {
            names.insert(name + "/");
        } else {
            names.insert(name);
        }
    }
    return names;
}

// The contents of every regular file below `dir`, by name.
std::map<std::string, std::string> file_contents(const fs::path& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            contents[entry.path().lexically_relative(dir).string()] = read_file(entry.path()).value_or("");
        }
    }
    return contents;
}

// Makes one file of a case in `dir`: "name/" a directory, "name -> target" a symbolic link,
// "name => target" a hard link, anything else a palette.
void make_file(const fs::path& dir, const std::string& description) {
    if (const auto arrow = description.find(" -> "); arrow != std::string::npos) {
        fs::create_symlink(description.substr(arrow + 4), dir / description.substr(0, arrow));
    } else if (const auto link = description.find(" => "); link != std::string::npos) {
        fs::create_hard_link(dir / description.substr(link + 4), dir / description.substr(0, link));
    } else if (description.ends_with('/')) {
        fs::create_directories(dir / description);
    } else {
        write_file(dir / description, kPaletteText);
    }
}

// Converts `text` with one build and returns the output file, or "<...>" when there is none.
std::string convert(Build build, const std::string& text) {
    return test_support::convert(program_of(build), text);
}

// Names each case of a table by its first field, in test names and in failures.
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

template <typename Case>
void print_case(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> files_before;
    // As the Linux build prints it; the Windows build ends each line with CR LF instead.
    std::string out;
    int status;
    std::vector<std::string> files_after;
    rlim_t file_size_limit = 0;
};

void PrintTo(const CliCase& c, std::ostream* out) {
    print_case(c, out);
}

const std::string kUsage = "syntaxe : huebridge <file>.pal\n";

const CliCase kCliCases[] = {
    // name, arguments, files before, standard output, status, files after
    {"no_argument", {}, {"a.pal"}, kUsage, 1, {"a.pal"}},
    {"two_arguments", {"a.pal", "b.pal"}, {"a.pal", "b.pal"}, kUsage, 1, {"a.pal", "b.pal"}},

    {"converts", {"a.pal"}, {"a.pal"}, "", 0, {"a.pal", "a.pal.ms"}},
    {"no_extension", {"a"}, {"a"}, "", 0, {"a", "a.ms"}},
    {"blank_in_name", {"my palette.pal"}, {"my palette.pal"}, "", 0, {"my palette.pal", "my palette.pal.ms"}},
    {"in_subdirectory", {"sub/a.pal"}, {"sub/", "sub/a.pal"}, "", 0, {"sub/", "sub/a.pal", "sub/a.pal.ms"}},
    {"german_name", {"grün.pal"}, {"grün.pal"}, "", 0, {"grün.pal", "grün.pal.ms"}},
    {"japanese_name", {"パレット.pal"}, {"パレット.pal"}, "", 0, {"パレット.pal", "パレット.pal.ms"}},

    {"missing_input", {"missing.pal"}, {}, "can't open \"missing.pal\"\n", 1, {}},
    {"missing_non_ascii_input", {"fehlt-ü-パ.pal"}, {}, "can't open \"fehlt-ü-パ.pal\"\n", 1, {}},
    {"empty_argument", {""}, {}, "can't open \"\"\n", 1, {}},
    {"missing_directory", {"nowhere/a.pal"}, {}, "can't open \"nowhere/a.pal\"\n", 1, {}},
    {"directory_input", {"dir.pal"}, {"dir.pal/"}, "can't open \"dir.pal\"\n", 1, {"dir.pal/"}},

    {"output_is_directory", {"a.pal"}, {"a.pal", "a.pal.ms/"}, "can't write \"a.pal.ms\"\n", 1, {"a.pal", "a.pal.ms/"}},
    {"non_ascii_output_is_directory", {"grün.pal"}, {"grün.pal", "grün.pal.ms/"}, "can't write \"grün.pal.ms\"\n", 1,
     {"grün.pal", "grün.pal.ms/"}},
    {"output_hard_link_to_input", {"a.pal"}, {"a.pal", "a.pal.ms => a.pal"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms"}},
    {"output_symlink_to_input", {"a.pal"}, {"a.pal", "a.pal.ms -> a.pal"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms -> a.pal"}},
    {"output_on_full_device", {"a.pal"}, {"a.pal", "a.pal.ms -> /dev/full"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms -> /dev/full"}},
    // The short output is removed, so that no truncated palette looks finished.
    {"output_beyond_file_size_limit", {"a.pal"}, {"a.pal"}, "can't write \"a.pal.ms\"\n", 1, {"a.pal"}, 1000},
};

class CommandLine : public testing::TestWithParam<CliCase> {};

TEST_P(CommandLine, BothBuildsAgree) {
    const CliCase& c = GetParam();
    std::optional<std::string> linux_output;
    for (const Build build : {Build::linux_build, Build::windows_build}) {
        SCOPED_TRACE(name_of(build));
        TempDir dir;
        for (const std::string& description : c.files_before) {
            make_file(dir.path(), description);
        }
        const std::map<std::string, std::string> before = file_contents(dir.path());

        const Result result = run(build, dir.path(), c.args, c.file_size_limit);
        EXPECT_EQ(result.out, build == Build::windows_build ? with_crlf(c.out) : c.out);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(list_files(dir.path()), std::set<std::string>(c.files_after.begin(), c.files_after.end()));

        // What was there keeps its bytes; a new output is the same palette from both builds.
        for (const auto& [name, bytes] : file_contents(dir.path())) {
            if (const auto old = before.find(name); old != before.end()) {
                EXPECT_EQ(bytes, old->second) << name;
            } else {
                EXPECT_EQ(bytes.size(), kPaletteSize) << name;
                if (!linux_output) {
                    linux_output = bytes;
                } else {
                    EXPECT_EQ(bytes, *linux_output) << name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLine, testing::ValuesIn(kCliCases),
                         case_name<CliCase>);

// An output that was there before, longer than a palette, leaves no trace.
TEST(CommandLineOutput, ReplacesLongerFile) {
    for (const Build build : {Build::linux_build, Build::windows_build}) {
        SCOPED_TRACE(name_of(build));
        TempDir dir;
        write_file(dir.path() / "a.pal", kPaletteText);
        write_file(dir.path() / "a.pal.ms", std::string(5000, 'x'));
        const Result result = run(build, dir.path(), {"a.pal"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(read_file(dir.path() / "a.pal.ms"), convert(Build::linux_build, kPaletteText));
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
    for (const Build build : {Build::linux_build, Build::windows_build}) {
        SCOPED_TRACE(name_of(build));
        TempDir dir;
        fs::create_directories(dir.path() / relative);
        write_file(dir.path() / input, kPaletteText);
        const Result result = run(build, dir.path(), {input});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(read_file(dir.path() / (input + ".ms")), convert(Build::linux_build, kPaletteText));
    }
}

struct WindowsPathCase {
    const char* name;
    // Relative to the run's directory; "$DIR" stands for that directory as Windows names it.
    std::string arg;
    std::string out;
    int status;
    const char* output;
};

void PrintTo(const WindowsPathCase& c, std::ostream* out) {
    print_case(c, out);
}

// Windows paths: backslashes and drive letters. Wine shows the Linux root as drive Z:.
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
    TempDir dir;
    make_file(dir.path(), "sub/");
    make_file(dir.path(), "sub/a.pal");
    make_file(dir.path(), "sub/b.pal");
    make_file(dir.path(), "sub/b.pal.ms/");
    std::string arg = c.arg;
    if (arg.starts_with("$DIR")) {
        std::string windows_dir = "Z:" + dir.path().string();
        std::replace(windows_dir.begin(), windows_dir.end(), '/', '\\');
        arg.replace(0, 4, windows_dir);
    }
    const std::set<std::string> before = list_files(dir.path());

    const Result result = run(Build::windows_build, dir.path(), {arg});
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.status, c.status);
    std::set<std::string> expected = before;
    if (c.output != nullptr) {
        expected.insert(c.output);
        EXPECT_EQ(read_file(dir.path() / c.output), convert(Build::linux_build, kPaletteText));
    }
    EXPECT_EQ(list_files(dir.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsPaths, testing::ValuesIn(kWindowsPathCases),
                         case_name<WindowsPathCase>);

using test_support::ConversionCase;

class SameOutput : public testing::TestWithParam<ConversionCase> {};

TEST_P(SameOutput, FromBothBuilds) {
    const std::string linux_output = convert(Build::linux_build, GetParam().text);
    EXPECT_EQ(linux_output.size(), kPaletteSize);
    EXPECT_EQ(convert(Build::windows_build, GetParam().text), linux_output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutput, testing::ValuesIn(test_support::conversion_cases()),
                         test_support::conversion_case_name);

void expect_same_outputs(const fs::path& root) {
    test_support::expect_same_outputs(program_of(Build::linux_build), program_of(Build::windows_build), root);
}

TEST(SameOutputFiles, Examples) {
    expect_same_outputs(examples);
}

TEST(SameOutputFiles, Corpus) {
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    expect_same_outputs(corpus);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s WINE HUEBRIDGE_EXE LINUX_HUEBRIDGE EXAMPLES_DIR CORPUS_DIR\n", argv[0]);
        return 2;
    }
    wine = argv[1];
    windows_exe = fs::absolute(argv[2]).string();
    linux_exe = fs::absolute(argv[3]).string();
    examples = argv[4];
    corpus = argv[5];
    return RUN_ALL_TESTS();
}
