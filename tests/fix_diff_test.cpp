// The diff from a file's text to its fixed text: the same as diff -u prints for the same two
// texts, where it is installed, for every text of the table and for crafted pairs; patch, where
// it is installed, makes the fix's bytes of the input with it; and the binary inputs and bounds
// that diff -u has no say in.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "file_check_support.h"
#include "fixes/fix_diff.h"
#include "fixes/fixed_text.h"
#include "fixes/meant_colours.h"
#include "fixes_cases.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Feeds pairs of texts to the diff writer, collects its output in a string through a callback and
// compares that with what the installed diff prints or with an expected text written out here. The
// pairs come from the fixtures and their computed fixes, or are built by small helpers that number
// lines and replace one. Tests that need the outside program skip themselves where it is missing.
// The rest run anywhere and cover line ends, binary input, equal texts and the ways the writer
// must fail.
const fs::path kFixtures = HUEBRIDGE_FIXES;

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// Working memory lent to each call in turn. Some calls fail partway, so a call must not count on
// what the one before left in it.
DiffScratch scratch;

// The untyped pointer is the string that DiffOutput was given. It never refuses bytes, so a diff
// that fails with it failed for another reason.
bool append_to(void* text, const char* bytes, std::size_t size) {
    static_cast<std::string*>(text)->append(bytes, size);
    return true;
}

// The pointer holds only while the string lives unchanged. Lengths are passed beside it, as the
// texts may contain NULs.
const unsigned char* bytes_of(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Each text is handed over followed by a byte of its own, which is no part of it: a line is its
// text's bytes alone.
std::string diff_of(const std::string& old_text, const std::string& new_text, bool as_text = true) {
    const std::string old_held = old_text + '\x01';
    const std::string new_held = new_text + '\x02';
    std::string out;
    EXPECT_TRUE(write_fix_diff(bytes_of(old_held), old_text.size(), as_text, bytes_of(new_held), new_text.size(), "a",
                               "b", scratch, DiffOutput{&out, append_to}));
    return out;
}

// What diff -u prints for the two texts; nothing where diff is not installed.
std::optional<std::string> diff_u(const std::string& old_text, const std::string& new_text,
                                  const std::vector<std::string>& options) {
    const TempDir dir;
    write_file(dir.path() / "old", old_text);
    write_file(dir.path() / "new", new_text);
    // The labels take the place of the file names and times in the headers, which would otherwise
    // differ from run to run.
    std::vector<std::string> command = {"diff", "-u", "--label", "a", "--label", "b"};
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"old", "new"});
    const test_support::Result result = test_support::run_program(command, dir.path());
    // diff returns 0 for equal texts and 1 for different ones; other statuses mean it did not do
    // its work.
    if (result.status != 0 && result.status != 1) {
        return std::nullopt;
    }
    return result.out;
}

// The fix's diff against diff -u's, byte for byte: lines are lines up to their LF, a CR before
// it included, as diff and patch take them.
void expect_as_diff_u(const std::string& old_text, const std::string& new_text) {
    EXPECT_EQ(diff_of(old_text, new_text), diff_u(old_text, new_text, {}).value());
}

// What patch makes of `old_text` with the fix's diff to `new_text`; nothing where patch is not
// installed or fails.
std::optional<std::string> patched(const std::string& old_text, const std::string& new_text) {
    const TempDir dir;
    write_file(dir.path() / "palette.pal", old_text);
    write_file(dir.path() / "fix.diff", diff_of(old_text, new_text));
    const test_support::Result result =
        test_support::run_program({"patch", "--quiet", "--binary", "palette.pal", "fix.diff"}, dir.path());
    if (result.status != 0) {
        ADD_FAILURE() << "patch failed: " << result.out;
        return std::nullopt;
    }
    return read_file(dir.path() / "palette.pal");
}

bool patch_installed() {
    return test_support::run_program({"patch", "--version"}, fs::current_path()).status == 0;
}

// Two empty texts are equal and print nothing, so it is the presence of a result that counts, not
// its content.
bool diff_installed() {
    return diff_u("", "", {}).has_value();
}

// Built from the length returned, so the text needs no NUL at its end.
std::string fixed_text_of(const MeantColours& meant) {
    unsigned char text[kFixedTextRoom];
    const std::size_t length = write_fixed_text(meant, text, sizeof text);
    return {reinterpret_cast<const char*>(text), length};
}

TEST(FixDiff, SameAsDiffUForEveryTextOfTheTable) {
    if (!diff_installed() || !patch_installed()) {
        GTEST_SKIP() << "diff or patch is not installed";
    }
    MeantColours meant;
    Refused why;
    int compared = 0;
    for (const auto& c : fixes_table::read_cases(kFixtures / "cases.txt")) {
        const std::string input = read_file(kFixtures / c.file).value();
        if (!c.fixed || !read_meant_colours(test_support::view_of(input), meant, why) || !meant.shown_as_text) {
            continue;
        }
        SCOPED_TRACE(c.file);
        const std::string fixed = fixed_text_of(meant);
        expect_as_diff_u(input, fixed);
        EXPECT_EQ(patched(input, fixed), fixed) << "patch makes the fix of the input with its diff";
        ++compared;
    }
    EXPECT_GT(compared, 0) << "no text of the table was compared";
}

std::string numbered_lines(int count, const char* end) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "line " + std::to_string(i) + end;
    }
    return text;
}

// Replaces the first place only. The text must hold `from`, or replace throws.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

TEST(FixDiff, HunksAsDiffUJoinsThem) {
    if (!diff_installed()) {
        GTEST_SKIP() << "diff is not installed";
    }
    const std::string sixteen = numbered_lines(16, "\n");
    std::string long_text = "JASC-PAL\n0100\n2\n";
    for (int i = 0; i < 5000; ++i) {
        long_text += "# comment " + std::to_string(i) + "\n";
    }
    long_text += "1,2,3\n4 5 6\n";
    // 256 colours, one of them held at a comma: lines enough that some share a place in the
    // lines' index, every one of them found again.
    std::string colours = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i) {
        colours += std::to_string(i) + " " + std::to_string(255 - i) + " " + std::to_string(i / 2) + "\r\n";
    }
    const std::string one_changed = replaced(colours, "\r\n100 155 50\r\n", "\r\n100,155,50\r\n");
    struct Pair {
        const char* name;
        std::string old_text;
        std::string new_text;
    };
    const Pair pairs[] = {
        {"seven unchanged lines between: two hunks", sixteen,
         replaced(replaced(sixteen, "line 1\n", "one\n"), "line 9\n", "nine\n")},
        {"six unchanged lines between: one hunk", sixteen,
         replaced(replaced(sixteen, "line 1\n", "one\n"), "line 8\n", "eight\n")},
        {"one unchanged line between: one hunk", sixteen,
         replaced(replaced(sixteen, "line 1\n", "one\n"), "line 3\n", "three\n")},
        {"the first and the last lines", sixteen,
         replaced(replaced(sixteen, "line 1\n", "one\n"), "line 16\n", "sixteen\n")},
        {"lines added only", sixteen, replaced(sixteen, "line 5\n", "line 5\nfive\nand a half\n")},
        {"lines removed only", sixteen, replaced(sixteen, "line 5\nline 6\n", "")},
        {"CR LF on both sides", numbered_lines(9, "\r\n"), replaced(numbered_lines(9, "\r\n"), "line 4\r\n", "4\r\n")},
        {"LF against CR LF, one line changed", numbered_lines(9, "\n"),
         replaced(numbered_lines(9, "\r\n"), "line 4\r\n", "4\r\n")},
        {"the same last line, without its end", "x\ny\nz", "x\ny\nz\n"},
        {"another last line, without its end", "x\ny\nz", "x\ny\nw\n"},
        {"the same last line, without its end on both sides", "x\ny\nz", "w\ny\nz"},
        {"an empty text", "", "JASC-PAL\r\n0100\r\n0\r\n"},
        {"everything changed", "a\nb\nc\n", "d\ne\n"},
        {"repeated lines", "0 0 0\n0 0 0\n1 1 1\n0 0 0\n", "0 0 0\n1 1 1\n0 0 0\n0 0 0\n"},
        {"256 colours, one of them changed", one_changed, colours},
        {"five thousand comments", long_text, "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n"},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.name);
        expect_as_diff_u(pair.old_text, pair.new_text);
    }
}

// A line whose only change is its line end is a changed line, as the fix changes it: patch,
// applied to the input, must give the fix's bytes whatever the input's line ends.
TEST(FixDiff, LineEndsAreChangesToo) {
    EXPECT_EQ(diff_of("JASC-PAL\r0100\r1\r1,2,3\r", "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n"),
              "--- a\n+++ b\n@@ -1 +1,4 @@\n-JASC-PAL\r0100\r1\r1,2,3\r\n\\ No newline at end of file\n"
              "+JASC-PAL\r\n+0100\r\n+1\r\n+1 2 3\r\n");
    EXPECT_EQ(diff_of("a\r\nb\nc", "a\r\nB\r\nc\r\n"),
              "--- a\n+++ b\n@@ -1,3 +1,3 @@\n a\r\n-b\n-c\n\\ No newline at end of file\n+B\r\n+c\r\n");
    EXPECT_EQ(diff_of("x\ny\n", "x\r\ny\n"), "--- a\n+++ b\n@@ -1,2 +1,2 @@\n-x\n+x\r\n y\n");
    if (!patch_installed()) {
        GTEST_SKIP() << "patch is not installed";
    }
    const std::string fixed = "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n4 5 6\r\n";
    for (const char* input : {"JASC-PAL\n0100\n2\n1,2,3\n4 5 6\n", "JASC-PAL\r\n0100\r\n2\r\n1,2,3\r\n4 5 6\r\n",
                              "JASC-PAL\r0100\r2\r1,2,3\r4 5 6\r", "JASC-PAL\n0100\n2\n1,2,3\n4 5 6"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(patched(input, fixed), fixed);
    }
}

// As for a new file, so that patch writes the fix as its own file and leaves the input whole,
// where a diff from the input's name would have it put the text before the input's bytes.
TEST(FixDiff, ABinaryInputGetsTheWholeTextAdded) {
    const std::string fixed = "JASC-PAL\r\n0100\r\n1\r\n12 34 56\r\n";
    const std::string riff = "RIFF\x14\x04\0\0PAL data"s;
    const std::string diff = diff_of(riff, fixed, false);
    EXPECT_EQ(diff, "--- /dev/null\n+++ b\n@@ -0,0 +1,4 @@\n+JASC-PAL\r\n+0100\r\n+1\r\n+12 34 56\r\n");
    if (!patch_installed()) {
        GTEST_SKIP() << "patch is not installed";
    }
    const TempDir dir;
    write_file(dir.path() / "a", riff);
    write_file(dir.path() / "fix.diff", diff);
    const test_support::Result result =
        test_support::run_program({"patch", "--quiet", "--batch", "-p0", "-i", "fix.diff"}, dir.path());
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(read_file(dir.path() / "a"), riff);
    EXPECT_EQ(read_file(dir.path() / "b"), fixed);
}

TEST(FixDiff, NothingWhereTheTextsAreTheSame) {
    const std::string fixed = "JASC-PAL\r\n0100\r\n1\r\n12 34 56\r\n";
    EXPECT_EQ(diff_of(fixed, fixed), "");
}

// "--- a" and "+++ b" with their line feeds are 12 bytes, so both headers are accepted and the
// first write after them is refused.
bool refuse_after_headers(void* written, const char*, std::size_t size) {
    auto& count = *static_cast<std::size_t*>(written);
    count += size;
    return count <= 12;
}

// An output that fails its third write alone, and counts the writes asked of it.
struct FailingThird {
    int writes = 0;
};

bool fail_third(void* output, const char*, std::size_t) {
    return ++static_cast<FailingThird*>(output)->writes != 3;
}

TEST(FixDiff, FailsWhereItsOutputFailsOrTheTextsAreTooLong) {
    const std::string old_text = "1,2,3\n";
    const std::string fixed = "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n";
    std::size_t written = 0;
    EXPECT_FALSE(write_fix_diff(bytes_of(old_text), old_text.size(), true, bytes_of(fixed), fixed.size(), "a", "b",
                                scratch, DiffOutput{&written, refuse_after_headers}));

    std::string out;
    const std::string too_many_lines(kMostFixedLines + 1, '\n');
    EXPECT_FALSE(write_fix_diff(bytes_of(old_text), old_text.size(), true, bytes_of(too_many_lines),
                                too_many_lines.size(), "a", "b", scratch, DiffOutput{&out, append_to}));
    const std::string too_large(kMostFixBytes + 1, '\n');
    EXPECT_FALSE(write_fix_diff(bytes_of(too_large), too_large.size(), true, bytes_of(fixed), fixed.size(), "a", "b",
                                scratch, DiffOutput{&out, append_to}));
    EXPECT_EQ(out, "");

    FailingThird third;
    EXPECT_FALSE(write_fix_diff(bytes_of(old_text), old_text.size(), true, bytes_of(fixed), fixed.size(), "a", "b",
                                scratch, DiffOutput{&third, fail_third}))
        << "one write failed fails the diff, whatever follows";
    EXPECT_EQ(third.writes, 3) << "nothing is written after a failure";

    char room[16];
    DiffBuffer buffer{room, sizeof room};
    EXPECT_FALSE(write_fix_diff(bytes_of(old_text), old_text.size(), true, bytes_of(fixed), fixed.size(), "a", "b",
                                scratch, DiffOutput{&buffer, write_to_buffer}))
        << "a buffer that runs out fails the diff";
}

// A buffer of the diff's size exactly holds it; one byte less does not.
TEST(FixDiff, ABufferOfItsSizeHoldsIt) {
    const std::string old_text = "1,2,3\n";
    const std::string fixed = "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n";
    const std::string diff = diff_of(old_text, fixed);
    std::vector<char> room(diff.size() + 1, '#');
    DiffBuffer exact{room.data(), diff.size()};
    EXPECT_TRUE(write_fix_diff(bytes_of(old_text), old_text.size(), true, bytes_of(fixed), fixed.size(), "a", "b",
                               scratch, DiffOutput{&exact, write_to_buffer}));
    EXPECT_EQ(std::string(room.data(), exact.length), diff);
    EXPECT_EQ(room.back(), '#');
    DiffBuffer short_by_one{room.data(), diff.size() - 1};
    EXPECT_FALSE(write_fix_diff(bytes_of(old_text), old_text.size(), true, bytes_of(fixed), fixed.size(), "a", "b",
                                scratch, DiffOutput{&short_by_one, write_to_buffer}));
    EXPECT_LE(short_by_one.length, diff.size() - 1);
}

}  // namespace
