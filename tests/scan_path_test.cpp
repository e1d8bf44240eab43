// The switch among the fast paths: under the rules alone no fast path reads, so that every
// comparison of a path with the rules alone compares two different things.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "core/fast_paths/fast_paths.h"

namespace {

// What a path reads of the inputs below, each made to be taken by every kernel that serves it.
struct Takes {
    // Labels the failures of this row through SCOPED_TRACE; nothing is looked up by it.
    const char* path;
    bool white_space;
    bool token;
    bool entry;
    bool plain_lines;
};

#if defined(HUEBRIDGE_X86_FAST_PATHS)
// The test indexes rows by the numeric value of ScanPath, so their order must follow the
// enumeration, with the rules alone at 0. Rows beyond the fastest path found at run time go
// unused.
constexpr Takes kTakes[] = {
    {"rules only", false, false, false, false},
    {"SSE2", true, true, true, false},
    {"AVX2", true, true, true, true},
};
#elif defined(HUEBRIDGE_NEON_FAST_PATHS)
constexpr Takes kTakes[] = {
    {"rules only", false, false, false, false},
    {"NEON", true, true, true, true},
};
#elif defined(HUEBRIDGE_SIMD128_FAST_PATHS)
constexpr Takes kTakes[] = {
    {"rules only", false, false, false, false},
    {"SIMD128", true, true, true, true},
};
#else
constexpr Takes kTakes[] = {
    {"rules only", false, false, false, false},
};
#endif

const unsigned char* bytes_of(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

TEST(ScanPath, EachPathReadsWhatItTakesAndTheRulesAloneNothing) {
    const std::string white_space = std::string(100, ' ') + "7";
    const std::string token = std::string(100, 'J') + " ";
    const std::string entry_line = "12 34 56\r\n" + std::string(30, ' ');
    std::string plain_lines;
    for (int i = 0; i < 40; ++i) {
        // Red equals the line's index, so after n entries the last red is n - 1: 16 entries end at
        // red 15. The largest value, 239 on the last line, still fits a byte.
        plain_lines += std::to_string(i) + " " + std::to_string(100 + i) + " " + std::to_string(200 + i) + "\r\n";
    }

    const ScanPath fastest = fastest_scan_path();
    // Stops before the loop could index past the table.
    ASSERT_LT(static_cast<std::size_t>(fastest), std::size(kTakes)) << "a path without its row here";
    for (int path = 0; path <= static_cast<int>(fastest); ++path) {
        const Takes& takes = kTakes[path];
        SCOPED_TRACE(takes.path);
        // The calls below take no path argument; they follow this shared setting.
        use_scan_path(static_cast<ScanPath>(path));

        const unsigned char* p = bytes_of(white_space);
        // Asks only whether the pointer moved, not how far.
        EXPECT_EQ(fast_skip_white_space(p, p + white_space.size()) != p, takes.white_space);

        p = bytes_of(token);
        EXPECT_EQ(fast_skip_token(p, p + token.size()) != p, takes.token);

        p = bytes_of(entry_line);
        const unsigned char* next = p;
        // Distinct negative values, which the input's digits cannot give, show that a refused read
        // left each component alone.
        PaletteEntry entry{-1, -2, -3};
        EXPECT_EQ(fast_read_entry(next, p + entry_line.size(), entry), takes.entry);
        EXPECT_EQ(next != p, takes.entry);
        EXPECT_EQ(entry.red, takes.entry ? 12 : -1);
        EXPECT_EQ(entry.green, takes.entry ? 34 : -2);
        EXPECT_EQ(entry.blue, takes.entry ? 56 : -3);

        p = bytes_of(plain_lines);
        next = p;
        PaletteEntry last{-1, -2, -3};
        RiffPalette out;
        write_header(out);
        const int read = fast_read_plain_entries(next, p + plain_lines.size(), last, reserve_entries(out, 256));
        EXPECT_EQ(read > 0, takes.plain_lines);
        EXPECT_EQ(next != p, takes.plain_lines);
        EXPECT_EQ(last.red, takes.plain_lines ? read - 1 : -1);
        // Zero would also pass the check for read > 0 above; this tells it from -1.
        if (!takes.plain_lines) {
            EXPECT_EQ(read, -1) << "a path that cannot read in bulk says so";
        }
    }
    // Puts the shared setting back for tests that run later in this process.
    use_scan_path(fastest);
}

}  // namespace
