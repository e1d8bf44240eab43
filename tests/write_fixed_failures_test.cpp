// The writing of a fixed palette over a file layer in memory, whose creates, writes, closes and
// replaces can each be made to fail, as a disk that fills or a network share that drops can:
// each failure is told as one, and leaves nothing of the fix behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/write_fixed.h"
#include "fake_file_system.h"

namespace {

// These are 29 bytes, so the row that sets output_room to 8 leaves less room than the palette
// needs and the write stops partway.
const std::string kFixed = "JASC-PAL\r\n0100\r\n1\r\n12 34 56\r\n";

struct FailureCase {
    const char* name;
    std::vector<std::string> existing;  // names that hold something before
    bool force;
    // A plain function pointer, which the rows fill with lambdas that capture nothing; it sets its
    // fault on the fake after the reset, so it holds for that row alone.
    void (*fail)(FakeSystem&);
    FixedWrite outcome;
    // Compared whole and in order, so an empty list claims that nothing was removed at all.
    std::vector<std::string> removed;
    // Each entry reads "from -> to". A replace that was tried and failed is listed too, as the
    // last row expects.
    std::vector<std::string> replaced;
};

TEST(WriteFixedFailures, EachFailureIsToldAndLeavesNothing) {
    const std::string fixed = "sunset.fixed.pal";
    // Unforced, the palette goes straight under its final name, so a failed write or close must
    // remove that name. Forced, it goes to a temporary name first, and a failure removes that one
    // and leaves the old file alone. Where the file could not be made there is nothing to remove.
    // Ten temporary names are tried, .0.tmp to .9.tmp; with all ten taken the fix fails and
    // touches none of them.
    const FailureCase cases[] = {
        {"nothing fails", {}, false, [](FakeSystem&) {}, FixedWrite::written, {}, {}},
        {"the close fails", {}, false, [](FakeSystem& s) { s.output_close_fails = true; }, FixedWrite::failed,
         {fixed}, {}},
        {"the write falls short", {}, false, [](FakeSystem& s) { s.output_room = 8; }, FixedWrite::failed, {fixed}, {}},
        {"the file cannot be made", {}, false, [](FakeSystem& s) { s.output_opens = false; }, FixedWrite::failed, {},
         {}},
        {"forced, nothing fails", {fixed}, true, [](FakeSystem&) {}, FixedWrite::replaced, {},
         {fixed + ".0.tmp -> " + fixed}},
        {"forced, past a stale temporary file", {fixed, fixed + ".0.tmp"}, true, [](FakeSystem&) {},
         FixedWrite::replaced, {}, {fixed + ".1.tmp -> " + fixed}},
        {"forced, past nine stale temporary files",
         {fixed, fixed + ".0.tmp", fixed + ".1.tmp", fixed + ".2.tmp", fixed + ".3.tmp", fixed + ".4.tmp",
          fixed + ".5.tmp", fixed + ".6.tmp", fixed + ".7.tmp", fixed + ".8.tmp"},
         true, [](FakeSystem&) {}, FixedWrite::replaced, {}, {fixed + ".9.tmp -> " + fixed}},
        {"forced, every temporary name taken",
         {fixed, fixed + ".0.tmp", fixed + ".1.tmp", fixed + ".2.tmp", fixed + ".3.tmp", fixed + ".4.tmp",
          fixed + ".5.tmp", fixed + ".6.tmp", fixed + ".7.tmp", fixed + ".8.tmp", fixed + ".9.tmp"},
         true, [](FakeSystem&) {}, FixedWrite::failed, {}, {}},
        {"forced, the temporary file cannot be made", {fixed}, true, [](FakeSystem& s) { s.output_opens = false; },
         FixedWrite::failed, {}, {}},
        {"forced, the temporary file's close fails", {fixed}, true,
         [](FakeSystem& s) { s.output_close_fails = true; }, FixedWrite::failed, {fixed + ".0.tmp"}, {}},
        {"forced, the replace fails", {fixed}, true, [](FakeSystem& s) { s.replace_succeeds = false; },
         FixedWrite::failed, {fixed + ".0.tmp"}, {fixed + ".0.tmp -> " + fixed}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is shared by all rows, so without this a fault or a recorded call would carry
        // over into the next one.
        reset_fake_system();
        fake.existing = c.existing;
        c.fail(fake);
        char written_name[64];
        // The input stays open from its reading while it is fixed.
        File input{};
        ASSERT_TRUE(open_input("sunset.gpl", input));
        const FixedWrite outcome = write_fixed("sunset.gpl", input, reinterpret_cast<const unsigned char*>(kFixed.data()),
                                               kFixed.size(), c.force, written_name, sizeof written_name);
        // Closed before the count of open files is checked, which would otherwise include the
        // input.
        close_file(input);
        EXPECT_EQ(outcome, c.outcome);
        // The final name is told in every row, failed ones included, and never the temporary one.
        EXPECT_EQ(std::string(written_name), fixed);
        EXPECT_EQ(fake.removed, c.removed);
        EXPECT_EQ(fake.replaced, c.replaced);
        EXPECT_EQ(fake.open_files, 0) << "every file it opened is closed";
        EXPECT_TRUE(fake.misuse.empty()) << fake.misuse.front();
    }
}

}  // namespace
