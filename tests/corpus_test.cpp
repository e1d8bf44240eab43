// Converts real-world JASC-PAL files and checks each against a plain reading of its lines.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "palette_test_support.h"

namespace {

namespace fs = std::filesystem;

// The colour lines of a well-formed file: after three header lines, three decimal numbers each.
bool plain_colours(const std::string& text, std::vector<Colour>& colours) {
    std::istringstream lines(text);
    std::string line;
    // The header lines are skipped unchecked. A text with fewer than three leaves the stream
    // failed, so the loop below finds no colours.
    for (int header = 0; header < 3; ++header) {
        std::getline(lines, line);
    }
    while (std::getline(lines, line)) {
        // Splitting on white space drops the CR that getline leaves on a CR LF line.
        std::istringstream words(line);
        Colour colour{};
        std::size_t read = 0;
        for (std::string word; words >> word; ++read) {
            // The count is tested first, so a fourth word never indexes past the colour. The
            // number must fill its word: 12a stops at the a, +5 at its sign, and both refuse the
            // file.
            if (read == 3 || std::from_chars(word.data(), word.data() + word.size(), colour[read]).ptr !=
                                 word.data() + word.size()) {
                return false;
            }
        }
        if (read == 3) {
            colours.push_back(colour);
        } else if (read != 0) {
            return false;
        }
    }
    // Cuts colours after the 256th; the min keeps a shorter list from being padded.
    colours.resize(std::min<std::size_t>(colours.size(), 256));
    return true;
}

TEST(Corpus, EveryPaletteConvertsToItsColours) {
    const fs::path corpus = HUEBRIDGE_CORPUS;
    if (corpus.empty()) {
        GTEST_SKIP() << "no corpus: HUEBRIDGE_CORPUS_DIR is empty";
    }
    int converted = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".pal") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        std::vector<Colour> colours;
        // Ends the whole test at the first file that is not plain, while a wrong conversion lets
        // the loop go on.
        ASSERT_TRUE(plain_colours(text, colours)) << entry.path() << " is not a plain JASC-PAL file";
        EXPECT_EQ(convert_text(text, text.size()), expected_palette(colours)) << entry.path();
        ++converted;
    }
    // Without this, a directory holding no .pal file would pass.
    EXPECT_GT(converted, 0) << "no palette found under " << corpus;
}

}  // namespace
