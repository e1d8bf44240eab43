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

// Tests copy what they need from here into a TempDir and run the programs there, so the files a
// run writes land beside the copy and not among the fixtures.
const fs::path kFixtures = HUEBRIDGE_FIXES;
// The macro fills the brace list itself, so it may expand to nothing, giving an empty vector and a
// program run directly, or to a launcher and its own arguments.
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

using test_support::read_file;
using test_support::Result;
using test_support::TempDir;
using test_support::write_file;

// Builds one command line in the order launcher, program, arguments, and runs it for `dir`. The
// tests pass bare file names such as commas.pal and expect the output to appear in `dir`, so they
// rely on it being the working directory.
Result run(const char* program, const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> command = kEmulator;
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return test_support::run_program(command, dir);
}

// A directory iterator promises no order, so the names are sorted to let a test compare them with
// a fixed list. Subfolders are listed by name but not entered.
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
        // A fresh folder for each row means that names_in can be compared with the input alone,
        // and that no earlier row's fix already holds the name.
        const TempDir dir;
        fs::copy_file(kFixtures / c.file, dir.path() / c.file);
        // Taken before the run, so the comparison below sees a change made by the program. A copy
        // that can't be read ends the test here, since value() throws on an empty result.
        const std::string input = read_file(dir.path() / c.file).value();
        const Result fixed = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", c.file});
        EXPECT_EQ(read_file(dir.path() / c.file), input) << "the input is never touched";
        // A row without a fix is one of two kinds: a clean palette, which exits with 0, or one
        // that is refused with a reason, which exits with 1. Neither may add a file.
        if (!c.fixed) {
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file}) << "nothing is written";
            if (c.clean) {
                EXPECT_EQ(fixed.status, 0);
            } else {
                const std::string place = c.line > 0 ? ":" + std::to_string(c.line) : "";
                const std::string refusal = c.file + place + ": not fixed: " + c.sentence + "\n";
                // Without this guard, a shorter output would make the unsigned subtraction below
                // wrap round, and substr would throw instead of showing what was printed.
                ASSERT_GE(fixed.out.size(), refusal.size()) << fixed.out;
                // Just the tail is compared, because the findings printed before the refusal are
                // not this test's concern.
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
        // The bytes go into a string through iterators, which keeps zero bytes that a C string
        // would end at.
        EXPECT_EQ(read_file(dir.path() / (name + ".ms")), std::string(palette.begin(), palette.end()));
        // The fix is passed along with its input. As the whole output must be the one line about
        // the input, this also shows that the fix itself draws no finding.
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
    // Contents that are no palette, so that the name is plainly held by something other than an
    // earlier fix.
    write_file(dir.path() / "commas.fixed.pal", "mine\n");
    const Result kept = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "commas.pal", "gimp-plain.gpl"});
    // Cuts out the first line with its newline. If there is no newline, npos + 1 wraps to 0, the
    // piece is empty and the comparison fails.
    EXPECT_EQ(kept.out.substr(0, kept.out.find('\n') + 1),
              "commas.pal: error: commas.fixed.pal holds another file, which is left as it is; remove it, or fix "
              "with --force\n");
    EXPECT_NE(kept.out.find("gimp-plain.gpl: fixed: wrote gimp-plain.fixed.pal: "), std::string::npos)
        << "the others go on";
    // One input in error decides the status, even though the other was fixed.
    EXPECT_EQ(kept.status, 2);
    EXPECT_EQ(read_file(dir.path() / "commas.fixed.pal"), "mine\n");

    const Result forced = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "--force", "commas.pal"});
    // rfind with position 0 can match at the very start alone, so this is a test for a prefix; the
    // sentence that follows is left open.
    EXPECT_EQ(forced.out.rfind("commas.pal: fixed: replaced commas.fixed.pal: ", 0), 0u) << forced.out;
    EXPECT_EQ(forced.status, 0);
    // "JASC-PAL" and its CR LF are 8 + 2 = 10 bytes, enough to tell the fix from the "mine" that
    // stood there.
    EXPECT_EQ(read_file(dir.path() / "commas.fixed.pal").value().substr(0, 10), "JASC-PAL\r\n");

    // What cannot be written is said, and fails, even forced.
    fs::remove(dir.path() / "commas.fixed.pal");
    // A directory under the fix's name makes the write fail without depending on file permissions.
    // The file has to go first, as the two can't share a name.
    fs::create_directory(dir.path() / "commas.fixed.pal");
    const Result failed = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "--force", "commas.pal"});
    EXPECT_EQ(failed.out, "commas.pal: error: can't write commas.fixed.pal\n");
    EXPECT_EQ(failed.status, 2);
    EXPECT_TRUE(fs::is_directory(dir.path() / "commas.fixed.pal"));
}

// The fix as a diff of the input; a binary input has no lines, so the whole fix is new, as a
// new file's is.
TEST(FixCommand, DiffShowsTheFixAndWritesNothing) {
    // `binary` picks the expected form: false for a diff against the input's lines, true for one
    // against /dev/null in which each line is an addition.
    const struct {
        const char* file;
        bool binary;
    } cases[] = {
        {"commas.pal", false},
        {"photoshop-16.act", true},
        {"riff-16.pal", true},
        {"commas-and-padding.pal", true},
        {"utf16le-bom.pal", true},
    };
    const std::vector<fixes_table::Case> table = fixes_table::read_cases(kFixtures / "cases.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TempDir dir;
        fs::copy_file(kFixtures / c.file, dir.path() / c.file);
        const Result diff = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--diff", c.file});
        const std::string labels =
            std::string("--- ") + (c.binary ? "/dev/null" : c.file) + "\n+++ " + fixed_name(c.file) + "\n";
        // Everything before the first hunk marker must be the two label lines, so a finding
        // printed ahead of the diff would fail here.
        EXPECT_EQ(diff.out.substr(0, diff.out.find("@@")), labels);
        // As diff tools do: 1 where it shows a change.
        EXPECT_EQ(diff.status, 1);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file});
        if (!c.binary) {
            // The CR before the newline is part of the expected text: the diff must carry the
            // fix's CR LF line ends unchanged.
            EXPECT_NE(diff.out.find("\n+12 34 56\r\n"), std::string::npos) << diff.out;
            continue;
        }
        // The table supplies the colours this file means, so the expected diff is built from them
        // and not from what the program wrote.
        const auto meant = std::find_if(table.begin(), table.end(), [&](const auto& t) { return t.file == c.file; });
        ASSERT_NE(meant, table.end());
        ASSERT_TRUE(meant->fixed);
        const std::string fix = jasc_text(meant->colours);
        std::string added;
        std::size_t lines = 0;
        // Puts "+" before each line and counts them: the first round finds the newline at 9, adds
        // "+JASC-PAL\r\n" and moves to 10. The text must end in a newline, or find's npos + 1
        // would wrap to 0 and the loop would start over.
        for (std::size_t at = 0; at < fix.size(); ++lines) {
            const std::size_t end = fix.find('\n', at) + 1;
            added += "+" + fix.substr(at, end - at);
            at = end;
        }
        EXPECT_EQ(diff.out, labels + "@@ -0,0 +1," + std::to_string(lines) + " @@\n" + added);
    }
    const TempDir dir;
    // This fixture needs no fix, so the diff is empty and the status 0, against 1 for the files
    // above.
    fs::copy_file(kFixtures / "ctrl-z-padding.pal", dir.path() / "clean.pal");
    const Result clean = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--diff", "clean.pal"});
    EXPECT_EQ(clean.out, "");
    EXPECT_EQ(clean.status, 0);
}

// A pipe can be read only once: the fix must come from that one reading, as the findings do.
TEST(FixCommand, FixesWhatAPipeHoldsFromItsOneReading) {
    // run() would put the launcher in front of /bin/sh, while the program named inside the shell's
    // command would start without it.
    if (!kEmulator.empty()) {
        GTEST_SKIP() << "the shell's pipe is the host's";
    }
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "commas.pal");
    const Result piped = run("/bin/sh", dir.path(),
                             {"-c", std::string("cat commas.pal | ") + HUEBRIDGE_CHECK_EXE + " --diff /dev/stdin"});
    EXPECT_EQ(piped.out.substr(0, piped.out.find("@@")), "--- /dev/stdin\n+++ /dev/stdin.fixed.pal\n") << piped.out;
    EXPECT_NE(piped.out.find("\n+12 34 56\r\n"), std::string::npos) << piped.out;
    // A shell reports the status of a pipeline's last command, so this is huebridge-check's own 1
    // for a shown change, not cat's.
    EXPECT_EQ(piped.status, 1);
}

// Two inputs whose fixes share a name: the first is fixed, the second is told so and written
// nowhere, with or without --force, which replaces only what was there before the run.
TEST(FixCommand, NoFixTakesThePlaceOfAnotherOfTheSameRun) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // Names the file to create, and is also the name the error must mention.
        const char* second;
    };
    // The fix's name drops the input's extension, so hud.gpl, hud.pal and hud.txt all lead to
    // hud.fixed.pal.
    const Case cases[] = {
        {"two extensions", {"--fix", "hud.gpl", "hud.pal"}, "hud.pal"},
        {"forced", {"--fix", "--force", "hud.gpl", "hud.txt"}, "hud.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        fs::copy_file(kFixtures / "gimp-plain.gpl", dir.path() / "hud.gpl");
        // The second input holds a different palette from the first, which lets the contents of
        // hud.fixed.pal show whose fix it is.
        fs::copy_file(kFixtures / "commas.pal", dir.path() / c.second);
        const Result result = run(HUEBRIDGE_CHECK_EXE, dir.path(), c.args);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out.rfind("hud.gpl: fixed: wrote hud.fixed.pal: 3 colours of a GIMP palette", 0), 0u) << result.out;
        EXPECT_NE(result.out.find(std::string("\n") + c.second + ": error: its fix's name, hud.fixed.pal, is the fix of "
                                  "hud.gpl too, written by this run; this file's fix is written nowhere\n"),
                  std::string::npos)
            << result.out;
        // The first input's fix stands: a GIMP palette's colours, not the commas'.
        EXPECT_NE(read_file(dir.path() / "hud.fixed.pal").value().find("\r\n12 34 56\r\n78 90 123\r\n201 202 203\r\n"),
                  std::string::npos);
        // By now hud.fixed.pal was there before the run began, so --force may replace it, and the
        // same input that was refused above succeeds.
        const Result again = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--fix", "--force", c.second});
        EXPECT_EQ(again.status, 0) << "another run may replace it, forced: " << again.out;
    }
}

// What huebridge writes for the file at `path`, converted as a copy in a folder of its own.
std::string converted_by_huebridge(const fs::path& path) {
    // The separate folder keeps this conversion's output from landing on the .ms file that the
    // caller is about to compare with it.
    const TempDir dir;
    fs::copy_file(path, dir.path() / "copy.pal");
    run(HUEBRIDGE_EXE, dir.path(), {"copy.pal"});
    // A failed conversion gives an empty string here. A missing .ms on the caller's side is an
    // empty optional, which equals no string, so two missing files don't pass as a match.
    return read_file(dir.path() / "copy.pal.ms").value_or("");
}

// --convert writes, for each file that converts as it means, what huebridge writes, and nothing
// for the rest, which it names; with --fix, each fix and its conversion too.
TEST(FixCommand, ConvertWritesOnlyTheColoursMeant) {
    const fs::path examples = HUEBRIDGE_EXAMPLES;
    const char* const files[] = {"vga16.pal", "xterm256.pal", "commas.pal", "sunset.gpl"};
    const TempDir dir;
    for (const char* file : files) {
        fs::copy_file(examples / file, dir.path() / file);
    }
    const Result converted = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--convert", "vga16.pal", "xterm256.pal",
                                                                   "commas.pal", "sunset.gpl"});
    EXPECT_EQ(converted.status, 1);
    for (const char* clean : {"vga16.pal", "xterm256.pal"}) {
        EXPECT_EQ(read_file(dir.path() / (std::string(clean) + ".ms")), converted_by_huebridge(examples / clean)) << clean;
    }
    for (const char* flagged : {"commas.pal", "sunset.gpl"}) {
        EXPECT_FALSE(fs::exists(dir.path() / (std::string(flagged) + ".ms"))) << flagged;
        EXPECT_NE(converted.out.find(std::string("\n") + flagged +
                                     ": not converted: its colours would not be those it means, so no RIFF palette "
                                     "is written\n"),
                  std::string::npos)
            << converted.out;
    }

    // Runs in the same folder as before. The two inputs that made the first run exit with 1 now
    // give 0, since their fixes are written and converted in their place.
    const Result fixed = run(HUEBRIDGE_CHECK_EXE, dir.path(), {"--convert", "--fix", "commas.pal", "sunset.gpl"});
    EXPECT_EQ(fixed.status, 0) << fixed.out;
    for (const char* fix : {"commas.fixed.pal", "sunset.fixed.pal"}) {
        // The reference is made from the fix this run has just written, so it checks that the two
        // programs agree on the conversion; the fix's own text is checked by other tests.
        EXPECT_EQ(read_file(dir.path() / (std::string(fix) + ".ms")), converted_by_huebridge(dir.path() / fix)) << fix;
    }
    EXPECT_FALSE(fs::exists(dir.path() / "commas.pal.ms")) << "the original's wrong colours are never written";
}

struct OptionCase {
    const char* name;
    std::vector<std::string> args;
    // Compared without its newline. Left empty, it asks for the usage line to be looked for
    // instead.
    std::string first_line;
    int status;
};

TEST(FixCommand, OptionsThatCannotGoTogether) {
    const std::string usage = "usage: huebridge-check [--notes] [--format=format] [--convert] [--fix [--force] | --diff] [--table-bits=6|8] [--] file ...";
    // Refused combinations exit with 2. The row with the text format is accepted, so it starts a
    // real diff and exits with 1 for the change shown.
    const OptionCase cases[] = {
        {"--fix with --diff", {"--fix", "--diff", "commas.pal"},
         "huebridge-check: --diff writes nothing, so it cannot go with --fix", 2},
        {"--convert with --diff", {"--convert", "--diff", "commas.pal"},
         "huebridge-check: --diff writes nothing, so it cannot go with --convert", 2},
        {"--force alone", {"--force", "commas.pal"}, "huebridge-check: --force goes with --fix", 2},
        {"--diff with a format", {"--diff", "--format=json", "commas.pal"},
         "huebridge-check: --diff prints a diff, so it goes with no format but text", 2},
        {"--diff with the text format", {"--diff", "--format", "text", "commas.pal"}, "--- commas.pal", 1},
        {"the usage line follows", {"--force", "commas.pal"}, "", 2},
    };
    // One folder serves all the rows because none of them may write; the listing after each run
    // holds them to that.
    const TempDir dir;
    fs::copy_file(kFixtures / "commas.pal", dir.path() / "commas.pal");
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = run(HUEBRIDGE_CHECK_EXE, dir.path(), c.args);
        if (c.first_line.empty()) {
            // The newlines on both sides mean the usage must be a whole line with something
            // printed before it.
            EXPECT_NE(result.out.find("\n" + usage + "\n"), std::string::npos) << result.out;
        } else {
            EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.first_line);
        }
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"commas.pal"});
    }
}

}  // namespace
