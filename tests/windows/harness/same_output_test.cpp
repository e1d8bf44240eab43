// Conversions: whatever the input holds, both builds write the same palette.
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

using harness::Build;

constexpr std::size_t kPaletteSize = 1052;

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
    *out << c.name;
}

const ConversionCase kConversionCases[] = {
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

class SameOutput : public testing::TestWithParam<ConversionCase> {};

TEST_P(SameOutput, FromBothBuilds) {
    const std::string linux_output = harness::convert(Build::linux_build, GetParam().text);
    EXPECT_EQ(linux_output.size(), kPaletteSize);
    EXPECT_EQ(harness::convert(Build::windows_build, GetParam().text), linux_output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutput, testing::ValuesIn(kConversionCases),
                         harness::case_name<ConversionCase>);

// Every palette below `root`, converted by both builds in two directories of copies.
void expect_same_outputs(const fs::path& root) {
    const test_support::TempDir linux_dir;
    const test_support::TempDir windows_dir;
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
        EXPECT_EQ(harness::run(Build::linux_build, linux_dir.path(), {name}).status, 0);
        EXPECT_EQ(harness::run(Build::windows_build, windows_dir.path(), {name}).status, 0);
        const auto linux_output = test_support::read_file(linux_dir.path() / (name + ".ms"));
        ASSERT_TRUE(linux_output.has_value());
        EXPECT_EQ(linux_output->size(), kPaletteSize);
        EXPECT_EQ(test_support::read_file(windows_dir.path() / (name + ".ms")), linux_output);
    }
}

TEST(SameOutputFiles, Examples) {
    expect_same_outputs(harness::examples);
}

// The real-world palettes kept beside the project, in a group of their own: where they are
// missing, CTest reports the group as skipped.
TEST(SameOutputCorpus, Corpus) {
    if (!fs::is_directory(harness::corpus)) {
        GTEST_SKIP() << "no corpus at " << harness::corpus;
    }
    expect_same_outputs(harness::corpus);
}

}  // namespace
