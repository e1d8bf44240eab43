// Runs the cross-built huebridge through its emulator beside the host's build of the same
// sources: whatever the target's processor and byte order, both must write the same files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "same_output.h"

namespace {

namespace fs = std::filesystem;

using test_support::Program;

const Program kHost = {"host build", {HUEBRIDGE_HOST_EXE}};
const Program kCross = {"cross build", {HUEBRIDGE_EMULATOR, HUEBRIDGE_EXE}};

using test_support::ConversionCase;

class SameOutput : public testing::TestWithParam<ConversionCase> {};

TEST_P(SameOutput, FromBothBuilds) {
    const std::string host_output = test_support::convert(kHost, GetParam().text);
    EXPECT_EQ(host_output.size(), test_support::kPaletteSize);
    EXPECT_EQ(test_support::convert(kCross, GetParam().text), host_output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SameOutput, testing::ValuesIn(test_support::conversion_cases()),
                         test_support::conversion_case_name);

TEST(SameOutputFiles, Examples) {
    test_support::expect_same_outputs(kHost, kCross, HUEBRIDGE_EXAMPLES);
}

// Made to take the reader's odd ways: signs, prefixes, stray bytes, 0x1A, long runs.
TEST(SameOutputFiles, FuzzSeeds) {
    test_support::expect_same_outputs(kHost, kCross, HUEBRIDGE_FUZZ_SEEDS);
}

TEST(SameOutputFiles, Corpus) {
    const fs::path corpus = HUEBRIDGE_CORPUS;
    if (corpus.empty()) {
        GTEST_SKIP() << "no corpus: HUEBRIDGE_CORPUS_DIR is empty";
    }
    test_support::expect_same_outputs(kHost, kCross, corpus);
}

}  // namespace
