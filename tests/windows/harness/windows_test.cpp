// Runs huebridge.exe under Wine beside the Linux build of the same sources: both must print the
// same messages (each ending with the system's line end), end with the same status and leave
// the same files, byte for byte.
//
// Usage: windows_test WINE HUEBRIDGE_EXE LINUX_HUEBRIDGE EXAMPLES_DIR CORPUS_DIR [gtest flags]
#include <gtest/gtest.h>

#include "process_support.h"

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

constexpr std::size_t kPaletteSize = 1052;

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
    std::vector<std::string> command;
    if (build == Build::windows_build) {
        command = {wine, windows_exe};
    } else {
        command = {linux_exe};
    }
    command.insert(command.end(), args.begin(), args.end());
    return test_support::run_program(command, dir, file_size_limit != 0 ? file_size_limit : RLIM_INFINITY);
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
    TempDir dir;
    write_file(dir.path() / "in.pal", text);
    const Result result = run(build, dir.path(), {"in.pal"});
    EXPECT_EQ(result.status, 0) << name_of(build);
    EXPECT_EQ(result.out, "") << name_of(build);
    EXPECT_EQ(result.err, "") << name_of(build);
    return read_file(dir.path() / "in.pal.ms").value_or("<no output from " + std::string(name_of(build)) + ">");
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

// 300 entries whose components differ from each other and from entry to entry.
std::string long_palette() {
    std::string text = "JASC-PAL\n0100\n300\n";
    for (int i = 0; i < 300; ++i) {
        text += std::to_string(i * 7 % 256) + ' ' + std::to_string((i * 11 + 3) % 256) + ' ' +
            std::to_string((i * 13 + 5) % 256) + '\n';
    }
    return text;
}

// Numbers and tokens that straddle the driver's 64 KiB reads.
std::string across_reads() {
    std::string text = "JASC-PAL 0100 256";
    text.resize(65536 - 2, ' ');
    text += "123 45 67 ";
    text.resize(2 * 65536 - 3, '\t');
    text += "0x1F8 -9 0377";
    return text + long_palette().substr(18);
}

struct ConversionCase {
    const char* name;
    std::string text;
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    print_case(c, out);
}

const ConversionCase kConversionCases[] = {
    {"crlf_lines", kPaletteText},
    {"lf_lines", "JASC-PAL\n0100\n3\n1 2 3\n40 50 60\n255 128 7\n"},
    {"cr_lines", "JASC-PAL\r0100\r3\r1 2 3\r40 50 60\r255 128 7\r"},
    {"one_line", "JASC-PAL 0100 3 1 2 3 40 50 60 255 128 7"},
    {"every_white_space", "JASC-PAL\t0100\v3\f1\r2\n3 \t40\v\f50\r\n60"},
    {"more_than_256_entries", long_palette()},
    {"across_reads", across_reads()},
    {"empty_file", ""},
    {"header_only", "JASC-PAL\r\n0100\r\n256\r\n"},
    {"short_last_line", "JASC-PAL\n0100\n3\n1 2 3\n4 5 6\n7\n"},
    {"signs", "h e a -1 +5 -128 +0 -0 7"},
    {"octal_hex", "h e a 010 0377 0x1F -0x1F 0XfF 0xAbC"},
    {"zero_padded_decimal", "h e a 08 09 1 2 3"},
    {"wrap_at_32_bits", "h e a 4294967551 4294967296 2147483648 99999999999999999999 -4294967297 1"},
    {"stray_sign", "h e a 1 2 3\n4 5 - 6 7 8 9"},
    {"prefix_then_blank", "h e a 1 2 3 0x 4 5 6 7"},
    {"comma_stalls", "h e a 10 20 30\n255,0,0\n1 2 3\n"},
    {"letter_stalls", "h e a 12abc 4 5 6"},
    {"end_of_text_byte", "h e a 1 2 3 4 5 6\x1a 7 8 9"},
    {"end_of_text_in_number", "h e a 1 2 3 45\x1a" "6 7 8"},
    {"end_of_text_in_header", "h e\x1a" "a 1 2 3"},
    {"nul_byte_stalls", std::string("h e a 1 2 3 4\0 5 6", 18)},
    {"high_bytes_stall", "h e a 1 2 3 \x80\xff 4 5 6"},
    {"long_header_token", std::string(1 << 20, 'J') + " 0100 3 1 2 3 40 50 60"},
};

class SameOutput : public testing::TestWithParam<ConversionCase> {};

TEST_P(SameOutput, FromBothBuilds) {
    const std::string linux_output = convert(Build::linux_build, GetParam().text);
    EXPECT_EQ(linux_output.size(), kPaletteSize);
    EXPECT_EQ(convert(Build::windows_build, GetParam().text), linux_output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutput, testing::ValuesIn(kConversionCases),
                         case_name<ConversionCase>);

// Every palette below `root`, converted by both builds in two directories of copies.
void expect_same_outputs(const fs::path& root) {
    TempDir linux_dir;
    TempDir windows_dir;
    std::vector<std::pair<std::string, fs::path>> palettes;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".pal") {
            const std::string name = std::to_string(palettes.size()) + ".pal";
            fs::copy_file(entry.path(), linux_dir.path() / name);
            fs::copy_file(entry.path(), windows_dir.path() / name);
            palettes.emplace_back(name, entry.path());
        }
    }
    ASSERT_FALSE(palettes.empty()) << "no palette under " << root;
    for (const auto& [name, source] : palettes) {
        SCOPED_TRACE(source.string());
        EXPECT_EQ(run(Build::linux_build, linux_dir.path(), {name}).status, 0);
        EXPECT_EQ(run(Build::windows_build, windows_dir.path(), {name}).status, 0);
        const auto linux_output = read_file(linux_dir.path() / (name + ".ms"));
        ASSERT_TRUE(linux_output.has_value());
        EXPECT_EQ(linux_output->size(), kPaletteSize);
        EXPECT_EQ(read_file(windows_dir.path() / (name + ".ms")), linux_output);
    }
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
