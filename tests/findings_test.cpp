// The findings of the table of small palettes, from the checker as a user runs it and from the
// core fed in pieces of any size, and the checker's command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_check_support.h"
#include "findings/findings.h"
#include "findings_cases.h"
#include "palette_test_support.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = HUEBRIDGE_FINDINGS;
// The braces take whatever list the macro expands to, an empty one included; ItsOwnNameIsNoOption
// asks whether it is empty.
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

using test_support::read_file;
using test_support::Result;
using test_support::TempDir;
using test_support::write_file;

// Runs the checker with `dir` as its working directory, so that tests can pass bare file names.
// The checker prints a name as it was given, which is how its lines can equal those of the table.
Result run_check(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> command = kEmulator;
    command.push_back(HUEBRIDGE_CHECK_EXE);
    command.insert(command.end(), args.begin(), args.end());
    return test_support::run_program(command, dir);
}

// Reads the table anew at each call. If it held no cases, the loops over it would pass without
// checking anything; CoversEveryFixture would then fail for the fixtures not listed.
std::vector<findings_table::Case> table() {
    return findings_table::read_cases(kFixtures / "cases.txt");
}

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives the names in no set order, so they are sorted to compare with
    // another sorted list.
    std::sort(names.begin(), names.end());
    return names;
}

// Comparing two sorted lists catches a fixture without a case, a case without a fixture and a file
// listed twice.
TEST(FindingsTable, CoversEveryFixture) {
    std::vector<std::string> listed;
    for (const auto& c : table()) {
        listed.push_back(c.file);
    }
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> fixtures = names_in(kFixtures);
    // The table lies in the same directory as the fixtures but is not one of them.
    fixtures.erase(std::find(fixtures.begin(), fixtures.end(), "cases.txt"));
    EXPECT_EQ(listed, fixtures);
}

TEST(FindingsTable, CheckerPrintsTheLinesAndStatus) {
    for (const auto& c : table()) {
        SCOPED_TRACE(c.file);
        // A new directory for each case holds nothing but the fixture, so the listing after the
        // runs shows any file that the checker left behind.
        const TempDir dir;
        fs::copy_file(kFixtures / c.file, dir.path() / c.file);
        for (const bool notes : {true, false}) {
            const Result result = notes ? run_check(dir.path(), {"--notes", c.file}) : run_check(dir.path(), {c.file});
            EXPECT_EQ(result.out, findings_table::printed(c, notes)) << (notes ? "with --notes" : "without --notes");
            EXPECT_EQ(result.err, "");
            // The same status is expected of both runs: --notes changes what is printed, not the
            // outcome.
            EXPECT_EQ(result.status, c.status);
        }
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file}) << "the checker writes no file";
    }
}

// The checker's line for a finding, as the core alone makes it.
std::string line_for(const std::string& file, const Finding& finding, FixAdvice advice) {
    char sentence[kSentenceRoom];
    write_sentence(finding, sentence, sizeof sentence, advice);
    // Gives the shape "a.pal:4:7: warning: ..." with the line before the column, which is also how
    // the table writes its lines.
    return file + ':' + std::to_string(finding.at.line) + ':' + std::to_string(finding.at.column) + ": " +
           severity_name(finding.severity) + ": " + sentence;
}

std::string summary_of(const Findings& listed) {
    char text[256];
    const std::size_t length = write_summary(listed, text, sizeof text);
    // The text is taken by the length that write_summary returns, not up to a terminator.
    return std::string(text, length);
}

// The summary the page shows above a file's findings, told from the table's lines: the errors
// and warnings counted, notes left out.
std::string summary_for(const std::vector<std::string>& lines) {
    long long errors = 0;
    long long warnings = 0;
    for (const std::string& line : lines) {
        // The marker is matched with its colons and spaces, so the bare word "error" within a
        // sentence is not counted. A note matches neither marker.
        errors += line.find(": error: ") != std::string::npos ? 1 : 0;
        warnings += line.find(": warning: ") != std::string::npos ? 1 : 0;
    }
    // A file with nothing but notes gets the same summary as one with no findings at all.
    if (errors + warnings == 0) {
        return "The colours are read as the file writes them.";
    }
    std::string counted;
    if (errors > 0) {
        counted = std::to_string(errors) + (errors == 1 ? " error" : " errors");
    }
    if (warnings > 0) {
        // "and" is put in only after a count of errors: one error and two warnings give "1 error
        // and 2 warnings", two warnings alone give "2 warnings".
        counted += (counted.empty() ? "" : " and ") + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
    }
    return counted + ": the colours are not all those the file means.";
}

TEST(FindingsTable, SameInAnyPiecesAndThePaletteUnchanged) {
    for (const auto& c : table()) {
        const std::string text = read_file(kFixtures / c.file).value();
        // What the converter makes of the text without the checker. The palette that each check
        // builds on the way must equal it byte for byte, whatever the pieces.
        const std::vector<unsigned char> converted = convert_text(text, text.size());
        // The small sizes cut numbers, line ends and longer byte sequences apart in different
        // places, so state that a piece fails to hand on to the next would show. The last size
        // passes the whole file as one piece.
        for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}, text.size() + 1}) {
            SCOPED_TRACE(c.file + " in pieces of " + std::to_string(piece));
            // `check` refers to static storage that the next check_of begins anew, so everything
            // compared is read within this round.
            const FileCheck& check = test_support::check_of(text, piece);
            // check_of stops as soon as a check is decided and otherwise tells it of the end of
            // the file, so by now there must be a decision either way.
            EXPECT_TRUE(check.decided);
            const Findings& found = check.findings;
            const CheckRun& run = check.view.run;
            std::vector<std::string> lines;
            for (int i = 0; i < found.count; ++i) {
                // The sentence is worded by the plan: `fixed` asks for the checker_fix wording,
                // any other plan for by_hand. The checker has to choose in the same way, as its
                // printed lines are compared with the same table.
                lines.push_back(line_for(c.file, found.items[i],
                                         check.plan == FixPlan::fixed ? FixAdvice::checker_fix : FixAdvice::by_hand));
            }
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(summary_of(found), summary_for(c.lines)) << "the page's summary of the same findings";
            const RiffPalette& palette = run.conversion.palette;
            EXPECT_EQ(std::vector<unsigned char>(palette.bytes, palette.bytes + palette.length), converted);
        }
    }
}

// Each warning's advice, followed by hand as a user would follow it, gives a file that the
// checker has no warning for and that converts to the colours the fixture means: no advice may
// shift or lose a colour.
struct Advice {
    const char* file;
    // Every `from` is replaced with its `to`, in order, wherever it stands.
    std::vector<std::pair<std::string, std::string>> edits;
    // The colours the file should give once the advice is followed. Left empty, as for
    // sign-in-256.pal, it turns the comparison with them off, and the other checks of the case
    // still run.
    std::vector<Colour> meant;
    // The warning was of what the palette holds beside the colours meant (a count, a second
    // palette that goes to a file of its own): its colours stay.
    bool same_colours = false;
};

const std::vector<Colour> kThree = {{12, 34, 56}, {78, 90, 123}, {45, 67, 89}};
const std::vector<Colour> kTwo = {{12, 34, 56}, {78, 90, 123}};

// Where the advice is to run --fix, the fix it writes gives the colours meant, as the advice by
// hand does.
void expect_fix_advice_gives(const std::string& file, const std::string& text, const std::vector<Colour>& meant) {
    const TempDir dir;
    write_file(dir.path() / file, text);
    // The checker's own output decides whether there is a fix to try. Without this phrase the
    // function returns having checked nothing, and only the edits by hand test the case.
    if (run_check(dir.path(), {file}).out.find("; huebridge-check --fix writes the colours it means") ==
        std::string::npos) {
        return;
    }
    const Result fixed = run_check(dir.path(), {"--fix", file});
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    // The ending from the last dot on is replaced: "commas.pal" gives "commas.fixed.pal".
    const std::string fix_name = file.substr(0, file.rfind('.')) + ".fixed.pal";
    // A fix that was not written is read as empty text, so that the comparison below reports it,
    // where value() would throw.
    const std::string fix = read_file(dir.path() / fix_name).value_or("");
    if (!meant.empty()) {
        EXPECT_EQ(convert_text(fix, fix.size()), expected_palette(meant)) << "the fix the advice names";
    }
}

// The entries each finding concerns, which the page picks out in its grid when a finding's place
// is chosen: counted from 1, both included.
TEST(FindingsTable, TheEntriesEachFindingConcerns) {
    // The pairs stand in the order of the file's findings, each with its first and last entry:
    // {17, 256} is the 240 entries from the 17th on, {3, 3} is one entry alone. As entries count
    // from 1, {0, 0} is a finding that concerns none of them.
    const std::vector<std::pair<std::string, std::vector<std::pair<int, int>>>> cases = {
        {"empty.pal", {{1, 256}}},
        {"commas.pal", {{1, 256}}},
        {"sixteen.pal", {{17, 256}}},
        {"more-than-declared.pal", {{4, 256}, {3, 3}}},
        {"fewer-than-declared.pal", {{3, 3}, {4, 256}}},
        {"minus-after-entry.pal", {{3, 256}, {2, 2}}},
        {"stray-sign.pal", {{2, 2}}},
        {"four-on-a-line.pal", {{2, 2}}},
        {"octal.pal", {{2, 2}, {3, 3}}},
        {"zero-padded-last.pal", {{256, 256}}},
        {"out-of-range.pal", {{4, 256}, {3, 3}}},
        {"written-as-is.pal", {{3, 256}, {1, 1}, {1, 1}}},
        {"ctrl-z-then-text.pal", {{3, 256}}},
        {"declares-zero.pal", {{1, 256}}},
        {"no-header.pal", {{0, 0}, {3, 256}}},
    };
    for (const auto& [file, entries] : cases) {
        SCOPED_TRACE(file);
        // The file's text is a temporary that is gone after this statement. What is read later is
        // the findings, which the check holds itself.
        const FileCheck& check = test_support::check_of(read_file(kFixtures / file).value());
        std::vector<std::pair<int, int>> found;
        for (int i = 0; i < check.findings.count; ++i) {
            found.emplace_back(check.findings.items[i].first_entry, check.findings.items[i].last_entry);
        }
        EXPECT_EQ(found, entries);
    }
}

TEST(FindingsAdvice, FollowedGivesTheColoursMeant) {
    // Edits are plain text replacements over the whole file, so a `from` must match nothing else
    // in it. For more-than-declared.pal the line ends are part of the match, so that only a line
    // with 2 alone on it becomes 3. The NUL byte is made by count, because a string built from the
    // literal "\0" would be empty.
    const Advice cases[] = {
        {"commas.pal", {{",", " "}}, kThree},
        {"semicolons.pal", {{";", " "}}, kThree},
        {"mac-line-ends.pal", {{",", " "}}, kThree},
        {"blank-lines.pal", {{",", " "}}, kTwo},
        {"names.pal", {{" dark", ""}, {" light", ""}, {" mid", ""}}, kThree},
        {"word-after-numbers.pal", {{" Red", ""}, {" Green", ""}}, kTwo},
        {"hex-colours.pal", {{"#4E5A7B", "78 90 123"}, {"#2D4359", "45 67 89"}}, kThree},
        {"hex-digits.pal", {{"FF 00 A0", "0xFF 0x00 0xA0"}}, {{12, 34, 56}, {255, 0, 160}}},
        {"period.pal", {{"78.5", "79"}}, {{12, 34, 56}, {79, 90, 123}, {45, 67, 89}}},
        {"percent.pal", {{"100% 50% 0%", "255 128 0"}}, {{12, 34, 56}, {255, 128, 0}}},
        {"letter-o.pal", {{"255 255 O", "255 255 0"}}, {{12, 34, 56}, {255, 255, 0}, {45, 67, 89}}},
        {"minus-between.pal", {{"78-90-123", "78 90 123"}}, kTwo},
        {"sign-in-256.pal", {{"1 2 - 3", "1 2 3"}}, {}},
        {"four-on-a-line.pal", {{" 255\r\n", "\r\n"}}, kThree},
        {"octal.pal", {{"010 020", "10 20"}, {"045 067 089", "45 67 89"}}, {{12, 34, 56}, {10, 20, 123}, {45, 67, 89}}},
        {"zero-padded.pal", {{"08 90", "8 90"}}, {{12, 34, 56}, {8, 90, 123}, {45, 67, 89}}},
        {"ctrl-z-then-text.pal", {{"\x1a", ""}}, kThree},
        {"non-ascii.pal", {{"\xc2\xa0", " "}}, kThree},
        {"nul-byte.pal", {{std::string(1, '\0'), ""}}, {{12, 34, 56}, {78, 90, 123}, {45, 67, 89}}},
        {"more-than-declared.pal", {{"\r\n2\r\n", "\r\n3\r\n"}}, kThree, true},
        {"no-version.pal", {{"JASC-PAL\r\n", "JASC-PAL\r\n0100\r\n"}}, kTwo},
        {"no-count.pal", {{"0100\r\n", "0100\r\n2\r\n"}}, kTwo},
        {"run-together.pal", {{"JASC-PAL0100", "JASC-PAL\r\n0100"}}, kTwo},
        {"comment-above.pal", {{"# sprites, by hand\r\n", ""}}, kTwo},
        {"no-header.pal", {{"12 34 56", "JASC-PAL\n0100\n3\n12 34 56"}}, {{12, 34, 56}, {78, 90, 123}, {45, 67, 89}}},
        {"comment-lines.pal", {{"# reds\r\n", ""}, {"# greens\r\n", ""}}, {{200, 10, 20}, {30, 210, 40}, {50, 60, 220}}},
        {"parentheses.pal", {{"(", ""}, {")", ""}}, {{200, 10, 20}, {30, 210, 40}}},
        {"second-palette.pal",
         {{"JASC-PAL\r\n0100\r\n3\r\n0 17 101\r\n37 108 252\r\n74 199 147\r\n", ""}},
         {{0, 17, 101}, {37, 108, 252}, {74, 199, 147}, {111, 34, 42}}, true},
    };
    for (const Advice& c : cases) {
        SCOPED_TRACE(c.file);
        std::string text = read_file(kFixtures / c.file).value();
        // Kept from before the edits, to tell at the end whether the advice made a difference.
        const std::vector<unsigned char> before = convert_text(text, text.size());
        // Called while `text` is still the fixture's own; the edits below change it in place.
        expect_fix_advice_gives(c.file, text, c.meant);
        for (const auto& [from, to] : c.edits) {
            // An edit that matches nothing would leave the advice untried, so the test stops. Each
            // `from` is looked for in the text as the edits before it left it.
            ASSERT_NE(text.find(from), std::string::npos) << "the fixture holds no " << from;
            // The search goes on behind the text put in, so a `to` that contains its own `from` is
            // not replaced again: "JASC-PAL\r\n" gains its "0100" line once, and the loop ends.
            // After an empty `to` it goes on at the same place, where the bytes that followed now
            // stand.
            for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
                text.replace(at, from.size(), to);
            }
        }
        const TempDir dir;
        write_file(dir.path() / c.file, text);
        // Run without --notes, so a note that remains does not fail the case, while an error or a
        // warning does.
        const Result result = run_check(dir.path(), {c.file});
        EXPECT_EQ(result.out, "") << "the checker still warns of the file as the advice leaves it";
        EXPECT_EQ(result.status, 0);
        const std::vector<unsigned char> after = convert_text(text, text.size());
        if (!c.meant.empty()) {
            EXPECT_EQ(after, expected_palette(c.meant));
        }
        // A fixture that converted to the right colours from the start would pass the check above
        // without its advice having been needed. Cases marked same_colours are let off, as their
        // edits may leave the palette as it was.
        if (!c.same_colours) {
            EXPECT_NE(after, before) << "the advice changed no colour";
        }
    }
}

// An error that says huebridge-check --fix writes the file as JASC-PAL, followed: the fix is
// written, the checker has no warning for it, and it converts to the colours the file means.
// Every such finding of the table is here, so that none promises a fix it does not give.
TEST(FindingsAdvice, FixWritesWhatTheErrorSays) {
    // Kept in the order of cases.txt, because the names are compared one by one with those
    // gathered from the table.
    const std::vector<std::pair<std::string, std::vector<Colour>>> cases = {
        {"css-colours.css", {{255, 94, 77}, {12, 160, 201}}},
        {"csv-table.csv", {{255, 94, 77}, {12, 160, 201}}},
        {"gimp-bom.gpl", kTwo},
        {"gimp-rgba.gpl", {{255, 94, 77}, {12, 160, 201}}},
        {"gimp.pal", {{12, 34, 56}}},
        {"hex-list-0x.hex", {{255, 128, 0}, {26, 43, 60}, {0, 255, 0}}},
        {"hex-list.hex", {{31, 46, 61}, {76, 91, 106}, {121, 136, 167}, {182, 197, 212}}},
        {"hex-one-line.txt", {{255, 94, 77}, {12, 160, 201}, {7, 33, 66}}},
        {"hex-shorthand.hex", {{255, 136, 0}, {0, 204, 170}}},
        {"json-colours.json", {{255, 94, 77}, {12, 160, 201}}},
        {"paint-net.txt", kTwo},
    };
    std::vector<std::string> promised;
    for (const auto& c : table()) {
        for (const std::string& line : c.lines) {
            // Both phrases must be on one line, which leaves out lines that promise a fix but do
            // not say the file is no JASC-PAL file. A file with two such lines would be gathered
            // twice and fail the comparison at the end.
            if (line.find("not a JASC-PAL file") != std::string::npos &&
                line.find("; huebridge-check --fix writes the colours it means") != std::string::npos) {
                promised.push_back(c.file);
            }
        }
    }
    std::vector<std::string> listed;
    for (const auto& [file, meant] : cases) {
        listed.push_back(file);
        SCOPED_TRACE(file);
        const TempDir dir;
        fs::copy_file(kFixtures / file, dir.path() / file);
        const Result fixed = run_check(dir.path(), {"--fix", file});
        EXPECT_EQ(fixed.status, 0) << fixed.out;
        // The fix is a .pal whatever the input's ending was: "css-colours.css" gives
        // "css-colours.fixed.pal".
        const std::string name = file.substr(0, file.rfind('.')) + ".fixed.pal";
        // The fix goes through the checker as a file in its own right, so a fix that itself draws
        // a warning or an error fails here.
        const Result again = run_check(dir.path(), {name});
        EXPECT_EQ(again.out, "") << "the checker warns of the fix";
        EXPECT_EQ(again.status, 0);
        const std::string text = read_file(dir.path() / name).value_or("");
        EXPECT_EQ(convert_text(text, text.size()), expected_palette(meant));
    }
    // Fails when the table promises a fix for a file not tried above, and also when a file tried
    // above has no such promise in the table.
    EXPECT_EQ(listed, promised);
}

// The command line itself: options, several files, and files it cannot read.
struct CommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;  // "usage" stands for the usage line
    // In these cases 0 means nothing beyond notes, 1 a warning or an error in some file, and 2 a
    // command line that is refused or a file that cannot be read. The highest applies when several
    // files are given: a warned file beside a missing one gives 2, in either order.
    int status;
};

const std::string kUsage = "usage: huebridge-check [--notes] [--format=format] [--convert] [--fix [--force] | --diff] [--table-bits=6|8] [--] file ...\n";

std::string lines_of(const std::string& file, bool notes) {
    for (const auto& c : table()) {
        if (c.file == file) {
            return findings_table::printed(c, notes);
        }
    }
    // A text that no run prints, so that a mistyped name fails its case; an empty one would pass
    // for a file without findings.
    return "<no case " + file + ">";
}

TEST(CheckCommandLine, OptionsFilesAndStatuses) {
    const std::string good = "clean-256.pal";
    const std::string noted = "sixteen.pal";
    const std::string warned = "commas.pal";
    const std::string wrong = "png.png";
    const std::string version = "huebridge-check " HUEBRIDGE_VERSION "\n";
    const std::string unknown = "huebridge-check: unknown option -z\n" + kUsage;
    const std::string needs_format = "huebridge-check: --format needs a format: text, github, json or sarif\n" + kUsage;
    const auto unknown_format = [](const std::string& name) {
        return "huebridge-check: unknown format " + name + "; the formats are text, github, json and sarif\n" + kUsage;
    };
    // Many cases rest on the whole command line being read before a file is opened: "missing.pal
    // -z" prints the unknown option and nothing of the file, and a "--notes" at the end applies to
    // the files before it too.
    const CommandCase cases[] = {
        {"no argument", {}, kUsage, 2},
        {"options alone", {"--notes"}, kUsage, 2},
        {"unknown option", {"-n", good}, "huebridge-check: unknown option -n\n" + kUsage, 2},
        {"version", {"--version"}, version, 0},
        {"a clean file says nothing", {good}, "", 0},
        {"a note alone is no failure", {"--notes", noted}, lines_of(noted, true), 0},
        {"notes only when asked", {noted, warned}, lines_of(warned, false), 1},
        {"an error", {good, wrong}, lines_of(wrong, false), 1},
        {"-- before a name with a dash", {"--notes", "--", "-dash.pal"}, lines_of(noted, true), 0},
        {"--fix keeps the notes of a file with nothing to fix", {"--fix", "--notes", noted}, lines_of(noted, true), 0},
        {"--diff keeps them too", {"--diff", "--notes", noted}, lines_of(noted, true), 0},
        {"--fix of a clean file says nothing", {"--fix", "--notes", good}, "", 0},

        // Options anywhere before "--", as GNU programs take them.
        {"an option after the files", {noted, warned, "--notes"}, lines_of(noted, true) + lines_of(warned, true), 1},
        {"an option between the files", {noted, "--notes", warned}, lines_of(noted, true) + lines_of(warned, true), 1},
        {"version after a file", {warned, "--version"}, version, 0},
        {"an unknown option after a file checks nothing", {warned, "-z"}, unknown, 2},
        {"an unknown option after a file it cannot open", {"missing.pal", "-z"}, unknown, 2},
        {"an option after -- is a file", {warned, "--", "--notes"},
         lines_of(warned, false) + "--notes: error: can't open: No such file or directory\n", 2},
        {"a second -- is a file", {"--", "--"}, "--: error: can't open: No such file or directory\n", 2},

        // --format=FORMAT and --format FORMAT, whose FORMAT is never a file.
        {"the text format is the default", {"--format=text", warned}, lines_of(warned, false), 1},
        {"the format's value is no file", {"--format", "text", warned}, lines_of(warned, false), 1},
        {"a format with no value", {warned, "--format"}, needs_format, 2},
        {"a format and its value last of all", {warned, "--format", "text"}, lines_of(warned, false), 1},
        {"a format whose value would be --", {"--format", "--", warned}, needs_format, 2},
        {"an unknown format", {"--format=xml", warned}, unknown_format("xml"), 2},
        {"a format takes the next argument, whatever it starts with", {"--format", "--notes", warned}, unknown_format("--notes"), 2},
        {"a file named as a format", {"--format", "text", "text"}, "text: error: can't open: No such file or directory\n",
         2},

        // A file that cannot be read says why, in the system's words; the others are checked.
        {"goes on past a file it cannot open", {"missing.pal", warned},
         "missing.pal: error: can't open: No such file or directory\n" + lines_of(warned, false), 2},
        {"a file it cannot open outweighs a warned one before it too", {warned, "missing.pal"},
         lines_of(warned, false) + "missing.pal: error: can't open: No such file or directory\n", 2},
        {"a folder", {"."}, ".: error: can't open: Is a directory\n", 2},
        {"a missing folder", {"nowhere/a.pal"}, "nowhere/a.pal: error: can't open: No such file or directory\n", 2},
        {"a file taken for a folder", {good + "/a.pal"}, good + "/a.pal: error: can't open: Not a directory\n", 2},
        {"an empty name", {""}, ": error: can't open: No such file or directory\n", 2},
        {"a name too long", {std::string(300, 'n')}, std::string(300, 'n') + ": error: can't open: File name too long\n", 2},
    };
    // One directory serves all the cases. Those with --fix name only files that have nothing to
    // fix, so no case leaves a new file for the next.
    const TempDir dir;
    for (const std::string& name : {good, noted, warned, wrong}) {
        fs::copy_file(kFixtures / name, dir.path() / name);
    }
    // A name that would be read as an option unless it comes after "--".
    fs::copy_file(kFixtures / noted, dir.path() / "-dash.pal");
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run_check(dir.path(), c.args);
        std::string expected = c.out;
        // The fixture copied under another name prints that name.
        if (std::string(c.name).find("dash") != std::string::npos) {
            // Replaces the one name at the start, enough for a case that prints a single line. The
            // case is found by "dash" in its name, so a case that does not use this copy must not
            // have that word in its name.
            expected.replace(0, noted.size(), "-dash.pal");
        }
        // Only standard output is compared, so the usage line and the complaints about options are
        // expected there and not on standard error.
        EXPECT_EQ(result.out, expected);
        EXPECT_EQ(result.status, c.status);
    }
}

// Its lines are its result: where they cannot all be written, it has failed.
TEST(CheckCommandLine, FailsWhenItsOwnOutputCannotBeWritten) {
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "commas.pal");
    std::vector<std::string> command = kEmulator;
    command.insert(command.end(), {HUEBRIDGE_CHECK_EXE, "commas.pal"});
    // Standard output goes to a file that may grow by 16 bytes, as on a full disk.
    const Result result = test_support::run_program(command, dir.path(), 16);
    // The same file gives status 1 when its lines can be written, so 2 can only come from the
    // failed output. The name and its colon take 11 of the 16 bytes, so not even the first line
    // fits.
    EXPECT_EQ(result.status, 2);
}

// The program's own name is never an option, even one that reads as "--format".
TEST(CheckCommandLine, ItsOwnNameIsNoOption) {
    if (!kEmulator.empty()) {
        GTEST_SKIP() << "the shell starts the program without its emulator";
    }
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "commas.pal");
    // bash's `exec -a` starts the checker with "--format" as argv[0]. Were that read as an option,
    // "text" would be its value and commas.pal the only file; read rightly, "text" is a file, and
    // one that does not exist.
    const Result result = test_support::run_program(
        {"/bin/bash", "-c", std::string("exec -a --format ") + HUEBRIDGE_CHECK_EXE + " text commas.pal"}, dir.path());
    // rfind with position 0 asks only whether the output starts with this line, since the findings
    // of commas.pal come after it.
    EXPECT_EQ(result.out.rfind("text: error: can't open: No such file or directory\n", 0), 0u) << result.out;
    EXPECT_EQ(result.status, 2);
}

// Root reads every file, so only another user can see the refusal.
TEST(CheckCommandLine, SaysAFileIsNotReadable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may read any file";
    }
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "locked.pal");
    // No permission is left even for the owner, which the test's user is, having just made the
    // copy.
    fs::permissions(dir.path() / "locked.pal", fs::perms::none);
    const Result result = run_check(dir.path(), {"locked.pal"});
    EXPECT_EQ(result.out, "locked.pal: error: can't open: Permission denied\n");
    EXPECT_EQ(result.status, 2);
}

// A file that opens but fails when it is read, as the kernel's memory file does at its first
// byte: the system's reason, status 2, in place of findings of the bytes read before.
TEST(CheckCommandLine, SaysAFileFailedWhileRead) {
    if (!fs::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    const TempDir dir;
    // The checker opens the path itself, so "self" is its own process. Reading starts at address
    // 0, which is normally not mapped, so the open succeeds and the first read fails.
    const Result result = run_check(dir.path(), {"/proc/self/mem", "--format=text"});
    EXPECT_EQ(result.out, "/proc/self/mem: error: can't read: Input/output error\n");
    EXPECT_EQ(result.status, 2);
    const Result json = run_check(dir.path(), {"--format", "json", "/proc/self/mem"});
    // The failure belongs to no place in the file, so line and column are null, where a number
    // would point at text that was never read. The sentence is the text format's, without the file
    // name and severity, which have fields of their own.
    EXPECT_EQ(json.out, "{\"file\":\"/proc/self/mem\",\"line\":null,\"column\":null,\"severity\":\"error\","
                        "\"kind\":\"cannot-read\",\"sentence\":\"can't read: Input/output error\",\"fix\":false}\n");
    EXPECT_EQ(json.status, 2);
}

TEST(CheckCommandLine, HelpStartsWithTheUsageLine) {
    const TempDir dir;
    // The second list names a file that is not in the empty directory: --help has to win over it
    // and end with status 0, not the 2 of a missing file.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"a.pal", "--help"}}) {
        const Result result = run_check(dir.path(), args);
        // Only the start is compared, so the rest of the help can change without this test, as
        // long as it still mentions --notes.
        EXPECT_EQ(result.out.substr(0, kUsage.size()), kUsage);
        EXPECT_NE(result.out.find("--notes"), std::string::npos);
        EXPECT_EQ(result.status, 0);
    }
}

// "/?" asks for the help only on Windows; here it is a path, which names nothing.
TEST(CheckCommandLine, SlashQuestionMarkIsAPath) {
    const TempDir dir;
    const Result result = run_check(dir.path(), {"/?"});
    EXPECT_EQ(result.out, "/?: error: can't open: No such file or directory\n");
    EXPECT_EQ(result.status, 2);
}

}  // namespace
