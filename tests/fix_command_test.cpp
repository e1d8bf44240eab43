// huebridge-check --fix and --diff run as a user runs them, over the table of palettes in
// fixes/: each fixable file gets its fix beside it, which converts to the colours it means,
// with its input untouched and a second run writing nothing; each other file is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixes_cases.h"
#include "palette_test_support.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = HUEBRIDGE_FIXES;
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

using test_support::read_file;
using test_support::Result;
using test_support::TempDir;
using test_support::write_file;

Result run(const char* program, const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> command = kEmulator;
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return test_support::run_program(command, dir);
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

using fixes_table::fixed_name;
using fixes_table::jasc_text;

TEST(FixCommand, WritesEachFixBesideItsInputOnceAndLeavesTheRestAlone) {
    for (const auto& c : fixes_table::read_cases(kFixtures / "cases.txt")) {
        SCOPED_TRACE(c.file);
        const TempDir dir;
        fs::copy_file(kFixtures / c.file, dir.path() / c.file);
        const std::string input = read_file(dir.path() / c.file).value();
        const Result fixed = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", c.file});
        EXPECT_EQ(read_file(dir.path() / c.file), input) << "the input is never touched";
        if (!c.fixed) {
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file}) << "nothing is written";
            if (c.clean) {
                EXPECT_EQ(fixed.status, 0);
            } else {
                const std::string place = c.line > 0 ? ":" + std::to_string(c.line) : "";
                const std::string refusal = c.file + place + ": not fixed: " + c.sentence + "\n";
                ASSERT_GE(fixed.out.size(), refusal.size()) << fixed.out;
                EXPECT_EQ(fixed.out.substr(fixed.out.size() - refusal.size()), refusal) << "after the findings";
                EXPECT_EQ(fixed.status, 1);
            }
            continue;
        }
        const std::string name = fixed_name(c.file);
        EXPECT_EQ(fixed.out, c.file + ": fixed: wrote " + name + ": " + c.sentence + "\n");
        EXPECT_EQ(fixed.status, 0);
        EXPECT_EQ(read_file(dir.path() / name), jasc_text(c.colours));

        // The fix converts to the colours meant, and asks for no other.
        const Result converted = run(HUEBRIDGE_EXE, dir.path(), {name});
        EXPECT_EQ(converted.status, 0);
        const std::vector<unsigned char> palette = expected_palette(c.colours);
        EXPECT_EQ(read_file(dir.path() / (name + ".ms")), std::string(palette.begin(), palette.end()));
        const Result again = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", c.file, name});
        EXPECT_EQ(again.out, c.file + ": fixed already: " + name + " holds the palette it means\n");
        EXPECT_EQ(again.status, 0);
        EXPECT_EQ(read_file(dir.path() / name), jasc_text(c.colours));
    }
}

// What holds the fixed palette's name decides what --fix may do there.
TEST(FixCommand, NeverWritesOverAnotherFileUnlessForced) {
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "commas.pal");
    fs::copy_file(kFixtures / "gimp-plain.gpl", dir.path() / "gimp-plain.gpl");
    write_file(dir.path() / "commas.fixed.pal", "mine\n");
    const Result kept = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "commas.pal", "gimp-plain.gpl"});
    EXPECT_EQ(kept.out.substr(0, kept.out.find('\n') + 1),
              "commas.pal: error: commas.fixed.pal holds another file, which is left as it is; remove it, or fix "
              "with --force\n");
    EXPECT_NE(kept.out.find("gimp-plain.gpl: fixed: wrote gimp-plain.fixed.pal: "), std::string::npos)
        << "the others go on";
    EXPECT_EQ(kept.status, 2);
    EXPECT_EQ(read_file(dir.path() / "commas.fixed.pal"), "mine\n");

    const Result forced = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "--force", "commas.pal"});
    EXPECT_EQ(forced.out.rfind("commas.pal: fixed: replaced commas.fixed.pal: ", 0), 0u) << forced.out;
    EXPECT_EQ(forced.status, 0);
    EXPECT_EQ(read_file(dir.path() / "commas.fixed.pal").value().substr(0, 10), "JASC-PAL\r\n");

    // What cannot be written is said, and fails, even forced.
    fs::remove(dir.path() / "commas.fixed.pal");
    fs::create_directory(dir.path() / "commas.fixed.pal");
    const Result failed = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "--force", "commas.pal"});
    EXPECT_EQ(failed.out, "commas.pal: error: can't write commas.fixed.pal\n");
    EXPECT_EQ(failed.status, 2);
    EXPECT_TRUE(fs::is_directory(dir.path() / "commas.fixed.pal"));
}

// The fix as a diff of the input; a binary input has no lines, so the whole fix is new.
TEST(FixCommand, DiffShowsTheFixAndWritesNothing) {
    const struct {
        const char* file;
        bool binary;
    } cases[] = {
        {"commas.pal", false},
        {"photoshop-16.act", true},
        {"riff-16.pal", true},
    };
    const std::vector<fixes_table::Case> table = fixes_table::read_cases(kFixtures / "cases.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TempDir dir;
        fs::copy_file(kFixtures / c.file, dir.path() / c.file);
        const Result diff = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--diff", c.file});
        const std::string labels = std::string("--- ") + c.file + "\n+++ " + fixed_name(c.file) + "\n";
        EXPECT_EQ(diff.out.substr(0, diff.out.find("@@")), labels);
        EXPECT_EQ(diff.status, 0);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file});
        if (!c.binary) {
            EXPECT_NE(diff.out.find("\n+12 34 56\r\n"), std::string::npos) << diff.out;
            continue;
        }
        const auto meant = std::find_if(table.begin(), table.end(), [&](const auto& t) { return t.file == c.file; });
        ASSERT_NE(meant, table.end());
        ASSERT_TRUE(meant->fixed);
        const std::string fix = jasc_text(meant->colours);
        std::string added;
        std::size_t lines = 0;
        for (std::size_t at = 0; at < fix.size(); ++lines) {
            const std::size_t end = fix.find('\n', at) + 1;
            added += "+" + fix.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(diff.out, labels + "@@ -0,0 +1," + std::to_string(lines) + " @@\n" + added);
    }
}

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    std::string first_line;
    int status;
};

TEST(FixCommand, OptionsThatCannotGoTogether) {
    const std::string usage = "usage: huebridge-check [--notes] [--fix [--force] | --diff] [--] file ...";
    const OptionCase cases[] = {
        {"--fix with --diff", {"--fix", "--diff", "commas.pal"},
         "huebridge-check: --diff writes nothing, so it cannot go with --fix", 2},
        {"--force alone", {"--force", "commas.pal"}, "huebridge-check: --force goes with --fix", 2},
        {"the usage line follows", {"--force", "commas.pal"}, "", 2},
    };
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "commas.pal");
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(HUEBRIDGE_CHECK_EXE, dir.path(), c.args);
        if (c.first_line.empty()) {
            EXPECT_NE(result.out.find("\n" + usage + "\n"), std::string::npos) << result.out;
        } else {
            EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.first_line);
        }
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"commas.pal"});
    }
}

}  // namespace
