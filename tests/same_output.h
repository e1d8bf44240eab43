#pragma once

// Runs two builds of the tool over the same inputs, for tests that want the same files from
// both: crafted palettes, and every palette in a directory.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "process_support.h"

namespace test_support {

// One build of the tool, as a test starts it: the command before the tool's own arguments (an
// emulator and the program, or the program alone) and a name for failures.
struct Program {
    std::string name;
    std::vector<std::string> command;
};

inline constexpr std::size_t kPaletteSize = 1052;

// Runs `program` in `dir` with `args`; a `file_size_limit` makes writes beyond it fail.
inline Result run_in(const Program& program, const std::filesystem::path& dir, const std::vector<std::string>& args,
                   rlim_t file_size_limit = RLIM_INFINITY) {
    std::vector<std::string> command = program.command;
    command.insert(command.end(), args.begin(), args.end());
    return run_program(command, dir, file_size_limit);
}

// Converts `text` with `program` and returns the output file, or "<...>" when there is none.
inline std::string convert(const Program& program, const std::string& text) {
    const TempDir dir;
    write_file(dir.path() / "in.pal", text);
    const Result result = run_in(program, dir.path(), {"in.pal"});
    EXPECT_EQ(result.status, 0) << program.name;
    EXPECT_EQ(result.out, "") << program.name;
    EXPECT_EQ(result.err, "") << program.name;
    return read_file(dir.path() / "in.pal.ms").value_or("<no output from " + program.name + ">");
}

// 300 entries whose components differ from each other and from entry to entry.
inline std::string long_palette() {
    std::string text = "JASC-PAL\n0100\n300\n";
    for (int i = 0; i < 300; ++i) {
        text += std::to_string(i * 7 % 256) + ' ' + std::to_string((i * 11 + 3) % 256) + ' ' +
            std::to_string((i * 13 + 5) % 256) + '\n';
    }
    return text;
}

// Numbers and tokens that straddle the driver's 64 KiB reads.
inline std::string across_reads() {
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

inline void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

inline std::string conversion_case_name(const testing::TestParamInfo<ConversionCase>& test) {
    return test.param.name;
}

// Inputs that take every way through the reader, each in a file of its own.
inline const std::vector<ConversionCase>& conversion_cases() {
    static const std::vector<ConversionCase> cases = {
        {"crlf_lines", "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n40 50 60\r\n255 128 7\r\n"},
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
    return cases;
}

// Every palette below `root`, converted by both builds in two directories of copies: `tested`
// must write what `reference` writes.
inline void expect_same_outputs(const Program& reference, const Program& tested, const std::filesystem::path& root) {
    const TempDir reference_dir;
    const TempDir tested_dir;
    std::vector<std::pair<std::string, std::filesystem::path>> palettes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".pal") {
            const std::string name = std::to_string(palettes.size()) + ".pal";
            std::filesystem::copy_file(entry.path(), reference_dir.path() / name);
            std::filesystem::copy_file(entry.path(), tested_dir.path() / name);
            palettes.emplace_back(name, entry.path());
        }
    }
    ASSERT_FALSE(palettes.empty()) << "no palette under " << root;
    for (const auto& [name, source] : palettes) {
        SCOPED_TRACE(source.string());
        EXPECT_EQ(run_in(reference, reference_dir.path(), {name}).status, 0) << reference.name;
        EXPECT_EQ(run_in(tested, tested_dir.path(), {name}).status, 0) << tested.name;
        const auto reference_output = read_file(reference_dir.path() / (name + ".ms"));
        ASSERT_TRUE(reference_output.has_value());
        EXPECT_EQ(reference_output->size(), kPaletteSize);
        EXPECT_EQ(read_file(tested_dir.path() / (name + ".ms")), reference_output);
    }
}

}  // namespace test_support
