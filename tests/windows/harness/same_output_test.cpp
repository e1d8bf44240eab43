// Conversions: whatever the input holds, both builds write the same palette.
#include <filesystem>
#include <string>

#include "harness.h"
#include "same_output.h"

namespace {

namespace fs = std::filesystem;

using harness::Build;
using test_support::ConversionCase;

class SameOutput : public testing::TestWithParam<ConversionCase> {};

TEST_P(SameOutput, FromBothBuilds) {
    const std::string linux_output = harness::convert(Build::linux_build, GetParam().text);
    EXPECT_EQ(linux_output.size(), test_support::kPaletteSize);
    EXPECT_EQ(harness::convert(Build::windows_build, GetParam().text), linux_output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutput, testing::ValuesIn(test_support::conversion_cases()),
                         test_support::conversion_case_name);

void expect_same_outputs(const fs::path& root) {
    test_support::expect_same_outputs(harness::program_of(Build::linux_build),
                                      harness::program_of(Build::windows_build), root);
}

TEST(SameOutputFiles, Examples) {
    expect_same_outputs(harness::examples);
}

// The real-world palettes of HUEBRIDGE_CORPUS_DIR, in a group of their own: where it names
// none, CTest reports the group as skipped.
TEST(SameOutputCorpus, Corpus) {
    if (harness::corpus.empty()) {
        GTEST_SKIP() << "no corpus: HUEBRIDGE_CORPUS_DIR is empty";
    }
    expect_same_outputs(harness::corpus);
}

}  // namespace
