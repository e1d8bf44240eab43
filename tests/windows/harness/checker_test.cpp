// Runs huebridge-check.exe under Wine over the table of small palettes that the Linux checker is
// tested with: the same lines, each ending with CR LF, and the same statuses; names given as the
// system's wide strings, printed back as typed; the patterns it expands, as cmd leaves them to
// it; why a file cannot be opened or read, in the words the Linux build uses; the forms for CI;
// and --fix over the fixes' table, as the Linux checker fixes it, with and without --force over
// another file.
//
// usage: checker_test WINE HUEBRIDGE_CHECK_EXE FINDINGS_DIR START_WITH_COMMAND_LINE_EXE FIXES_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "findings_cases.h"
#include "fixes_cases.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

std::string wine;
std::string checker;
fs::path findings;
std::string starter;
fs::path fixes;

test_support::Result run_checker(const fs::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> command = {wine, checker};
    command.insert(command.end(), args.begin(), args.end());
    return test_support::run_program(command, dir);
}

TEST(Checker, PrintsTheTablesLinesAndStatuses) {
    // One run over every file, as the Linux tests run one per file: the lines in turn, and the
    // worst status.
    const test_support::TempDir dir;
    std::vector<std::string> args = {"--notes"};
    std::string expected;
    int status = 0;
    for (const auto& c : findings_table::read_cases(findings / "cases.txt")) {
        fs::copy_file(findings / c.file, dir.path() / c.file);
        args.push_back(c.file);
        expected += findings_table::printed(c, true);
        status = std::max(status, c.status);
    }
    const test_support::Result result = run_checker(dir.path(), args);
    EXPECT_EQ(result.out, test_support::with_crlf(expected));
    EXPECT_EQ(result.status, status);
}

// What the checker prints after a file's name for the fixture commas.pal, from the table.
std::string commas_line() {
    for (const auto& c : findings_table::read_cases(findings / "cases.txt")) {
        if (c.file == "commas.pal") {
            return c.lines.at(0).substr(c.file.size()) + "\n";
        }
    }
    return "<no case commas.pal>";
}

TEST(Checker, NamesWithAnyCharactersAndBackslashes) {
    const test_support::TempDir dir;
    fs::create_directory(dir.path() / "sub");
    const std::string name = "\xc3\xa9t\xc3\xa9 \xe2\x80\x94 commas.pal";  // "été — commas.pal"
    fs::copy_file(findings / "commas.pal", dir.path() / "sub" / name);
    const test_support::Result result = run_checker(dir.path(), {"sub\\" + name, "sub\\absent.pal"});
    EXPECT_EQ(result.out, test_support::with_crlf("sub\\" + name + commas_line() +
                                                  "sub\\absent.pal: error: can't open: No such file or directory\n"));
    EXPECT_EQ(result.status, 2);
}

// The forms for CI name the file in UTF-8 whatever the console, as typed for the annotations
// and JSON, and as a URI with forward slashes in SARIF; each line ends with CR LF.
TEST(Checker, FormsNameTheFileInUtf8) {
    const test_support::TempDir dir;
    fs::create_directory(dir.path() / "sub");
    const std::string name = "\xc3\xa9t\xc3\xa9 \xe2\x80\x94 commas.pal";  // "été — commas.pal"
    fs::copy_file(findings / "commas.pal", dir.path() / "sub" / name);
    const std::string line = commas_line();
    const std::string sentence = line.substr(line.find(": warning: ") + 11);
    const test_support::Result github = run_checker(dir.path(), {"--format=github", "sub\\" + name});
    EXPECT_EQ(github.out, "::warning file=sub\\" + name + ",line=4,col=3::" + sentence.substr(0, sentence.size() - 1) +
                              "\r\n");
    EXPECT_EQ(github.status, 1);
    const test_support::Result json = run_checker(dir.path(), {"--format", "json", "sub\\" + name});
    EXPECT_EQ(json.out.rfind("{\"file\":\"sub\\\\" + name + "\",\"line\":4,\"column\":3,", 0), 0u) << json.out;
    const test_support::Result sarif = run_checker(dir.path(), {"--format=sarif", "sub\\" + name, "C:\\absent.pal"});
    EXPECT_NE(sarif.out.find("{\"uri\":\"sub/%C3%A9t%C3%A9%20%E2%80%94%20commas.pal\"}"), std::string::npos) << sarif.out;
    EXPECT_NE(sarif.out.find("{\"uri\":\"file:///C:/absent.pal\"}"), std::string::npos) << sarif.out;
    EXPECT_EQ(sarif.status, 2);
}

// Wine reads Z:\\proc\\self\\mem as Linux does, and its ReadFile fails at the first byte: the
// Windows build says so in the words of the Linux build, with status 2.
TEST(Checker, SaysAFileFailedWhileRead) {
    if (!fs::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem here";
    }
    const test_support::TempDir dir;
    const test_support::Result result = run_checker(dir.path(), {"Z:\\proc\\self\\mem"});
    EXPECT_EQ(result.out, "Z:\\proc\\self\\mem: error: can't read: Input/output error\r\n");
    EXPECT_EQ(result.status, 2);
}

// "/?" is the help, as Windows programs take it, wherever it stands among the options, and
// whether or not the command line quotes it; after "--" it is a file's name like any other.
TEST(Checker, SlashQuestionMarkIsTheHelp) {
    const test_support::TempDir dir;
    fs::copy_file(findings / "commas.pal", dir.path() / "a.pal");
    const test_support::Result help = run_checker(dir.path(), {"--help"});
    ASSERT_EQ(help.out.rfind("usage: huebridge-check ", 0), 0u) << help.out;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"/?"}, {"a.pal", "/?"}, {"/?", "--fix"}}) {
        const test_support::Result result = run_checker(dir.path(), args);
        EXPECT_EQ(result.out, help.out) << args.at(0);
        EXPECT_EQ(result.status, 0) << args.at(0);
    }
    // As cmd hands it over, bare or quoted: the checker reads the whole command line itself.
    std::string program = "Z:" + checker;
    std::replace(program.begin(), program.end(), '/', '\\');
    for (const char* line : {" /?", " \"/?\""}) {
        const test_support::Result result =
            test_support::run_program({wine, starter, program, "\"" + program + "\"" + line}, dir.path());
        EXPECT_EQ(result.out, help.out) << line;
        EXPECT_EQ(result.status, 0) << line;
    }
    const test_support::Result file = run_checker(dir.path(), {"--", "/?"});
    EXPECT_EQ(file.out.find("usage:"), std::string::npos) << file.out;
    EXPECT_EQ(file.status, 2) << file.out;
}

struct PatternCase {
    const char* name;
    std::vector<std::string> args;
    // "@" stands for the line that follows the name of a copy of commas.pal.
    std::string out;
    int status;
};

void PrintTo(const PatternCase& c, std::ostream* out) {
    *out << c.name;
}

// Wine quotes an argument that holds a blank when it makes the command line, as cmd's user
// would, and leaves the others bare. Run in a folder holding two copies of commas.pal, a.pal
// and "grün palette.pal", besides notes.txt, sub/b.pal (another copy), a folder palettes and a
// folder order of copies whose names differ in case and in runs of digits. Wine's drive Z: is
// the Linux root, so the folder is Z:'s current one.
const PatternCase kPatternCases[] = {
    {"star_matches_both_in_order", {"*.pal"}, "a.pal@gr\xc3\xbcn palette.pal@", 1},
    {"question_mark_is_one_letter", {"?.pal"}, "a.pal@", 1},
    {"non_ascii_prefix", {"gr\xc3\xbc*"}, "gr\xc3\xbcn palette.pal@", 1},
    {"in_a_folder_keeps_the_folder_as_typed", {"sub\\*.pal"}, "sub\\b.pal@", 1},
    {"with_options_around", {"--notes", "?.pal", "sub/*"}, "a.pal@sub/b.pal@", 1},
    {"matching_nothing_stays_as_typed", {"*.gpl"}, "*.gpl: error: can't open: No such file or directory\n", 2},
    {"quoted_is_not_expanded", {"gr* palette.pal"},
     "gr* palette.pal: error: can't open: No such file or directory\n", 2},
    {"after_double_dash_too", {"--", "?.pal"}, "a.pal@", 1},
    {"a_folder_says_so", {"palettes", "a.pal"}, "palettes: error: can't open: Is a directory\na.pal@", 2},
    {"sorted_as_explorer_sorts_them", {"order\\*"},
     "order\\A.pal@order\\a09.pal@order\\a9.pal@order\\a10.pal@order\\a012.pal@order\\b.pal@order\\C.pal@", 1},
    {"drive_relative_keeps_the_drive", {"Z:*.pal"}, "Z:a.pal@Z:gr\xc3\xbcn palette.pal@", 1},
    {"drive_relative_in_a_folder", {"z:sub\\?.pal"}, "z:sub\\b.pal@", 1},
};

class CheckerPatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(CheckerPatterns, ExpandAsCmdLeavesThem) {
    const PatternCase& c = GetParam();
    const test_support::TempDir dir;
    for (const char* copy : {"a.pal", "gr\xc3\xbcn palette.pal", "sub/b.pal", "order/b.pal", "order/C.pal",
                             "order/A.pal", "order/a10.pal", "order/a9.pal", "order/a09.pal", "order/a012.pal"}) {
        fs::create_directories((dir.path() / copy).parent_path());
        fs::copy_file(findings / "commas.pal", dir.path() / copy);
    }
    test_support::write_file(dir.path() / "notes.txt", "not a palette\n");
    fs::create_directory(dir.path() / "palettes");
    std::string expected;
    for (const char ch : c.out) {
        expected += ch == '@' ? commas_line() : std::string(1, ch);
    }
    const test_support::Result result = run_checker(dir.path(), c.args);
    EXPECT_EQ(result.out, test_support::with_crlf(expected));
    EXPECT_EQ(result.status, c.status);
}

// The command line as cmd hands it over, quotes and all: only a * or ? outside quotes is
// expanded, and the quotes go as the C runtime takes them away. The first argument is the line
// after the program's name; a second one, where there is one, is how the line names the
// program, "%" standing for its folder, in place of the whole path in quotes.
const PatternCase kCommandLineCases[] = {
    {"quoted_folder_bare_pattern", {"\"su\"b\\*.pal"}, "sub\\b.pal@", 1},
    {"quoted_pattern", {"\"?.pal\""}, "?.pal: error: can't open: No such file or directory\n", 2},
    {"one_letter_quoted", {"\"?\".pal"}, "?.pal: error: can't open: No such file or directory\n", 2},
    {"quoted_wildcard_before_a_bare_one", {"\"?\"*.pal"}, "?*.pal: error: can't open: No such file or directory\n", 2},
    {"quoted_wildcard_after_a_bare_one_beside_a_pattern", {"a*\"*\" ?.pal"},
     "a**: error: can't open: No such file or directory\na.pal@", 2},
    {"escaped_quote_is_a_letter", {"\\\"?.pal"}, "\"?.pal: error: can't open: No such file or directory\n", 2},
    {"backslashes_before_a_quote", {"sub\\\\\"\"*.pal"}, "sub\\b.pal@", 1},
    {"doubled_quote_within_quotes_is_a_quote_and_the_quotes_go_on", {"\"x\"\"y\" *.pal"},
     "x\"y: error: can't open: No such file or directory\na.pal@", 2},
    {"blanks_between", {"  a.pal\t  ?.pal  "}, "a.pal@a.pal@", 1},
    {"program_named_with_its_folder_in_quotes", {"?.pal", "\"%\"\\huebridge-check.exe"}, "a.pal@", 1},
};

class CheckerCommandLines : public testing::TestWithParam<PatternCase> {};

TEST_P(CheckerCommandLines, ExpandOnlyOutsideQuotes) {
    const PatternCase& c = GetParam();
    const test_support::TempDir dir;
    for (const char* copy : {"a.pal", "sub/b.pal"}) {
        fs::create_directories((dir.path() / copy).parent_path());
        fs::copy_file(findings / "commas.pal", dir.path() / copy);
    }
    std::string expected;
    for (const char ch : c.out) {
        expected += ch == '@' ? commas_line() : std::string(1, ch);
    }
    // The checker as Windows names it: the Linux root is drive Z:.
    std::string program = "Z:" + checker;
    std::replace(program.begin(), program.end(), '/', '\\');
    const std::string folder = program.substr(0, program.rfind('\\'));
    std::string line;
    for (const char ch : c.args.size() > 1 ? c.args.at(1) : "\"" + program + "\"") {
        line += ch == '%' ? folder : std::string(1, ch);
    }
    line += " " + c.args.at(0);
    const test_support::Result result = test_support::run_program({wine, starter, program, line}, dir.path());
    EXPECT_EQ(result.out, test_support::with_crlf(expected));
    EXPECT_EQ(result.status, c.status);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckerCommandLines, testing::ValuesIn(kCommandLineCases),
                         [](const testing::TestParamInfo<PatternCase>& test) { return std::string(test.param.name); });

INSTANTIATE_TEST_SUITE_P(Cases, CheckerPatterns, testing::ValuesIn(kPatternCases),
                         [](const testing::TestParamInfo<PatternCase>& test) { return std::string(test.param.name); });

// The names in `dir`, in order.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each fixable file of the table gets the same fix as on Linux, beside it, its input untouched,
// and a second run writes nothing; another file under the fix's name is kept, unless --force
// replaces it. The others get nothing.
TEST(Checker, FixesTheTable) {
    for (const auto& c : fixes_table::read_cases(fixes / "cases.txt")) {
        SCOPED_TRACE(c.file);
        const test_support::TempDir dir;
        fs::copy_file(fixes / c.file, dir.path() / c.file);
        const std::string input = test_support::read_file(dir.path() / c.file).value();
        const test_support::Result result = run_checker(dir.path(), {"--fix", c.file});
        EXPECT_EQ(test_support::read_file(dir.path() / c.file), input);
        if (!c.fixed) {
            EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{c.file});
            EXPECT_EQ(result.status, c.clean ? 0 : 1);
            continue;
        }
        const std::string name = fixes_table::fixed_name(c.file);
        EXPECT_EQ(result.out, test_support::with_crlf(c.file + ": fixed: wrote " + name + ": " + c.sentence + "\n"));
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(test_support::read_file(dir.path() / name), fixes_table::jasc_text(c.colours));
        const test_support::Result again = run_checker(dir.path(), {"--fix", c.file});
        EXPECT_EQ(again.out, test_support::with_crlf(c.file + ": fixed already: " + name + " holds the palette it means\n"));

        test_support::write_file(dir.path() / name, "mine\n");
        const test_support::Result kept = run_checker(dir.path(), {"--fix", c.file});
        EXPECT_EQ(kept.out, test_support::with_crlf(c.file + ": error: " + name +
                                                    " holds another file, which is left as it is; remove it, or fix "
                                                    "with --force\n"));
        EXPECT_EQ(kept.status, 2);
        EXPECT_EQ(test_support::read_file(dir.path() / name), "mine\n");
        const test_support::Result forced = run_checker(dir.path(), {"--fix", "--force", c.file});
        EXPECT_EQ(forced.out, test_support::with_crlf(c.file + ": fixed: replaced " + name + ": " + c.sentence + "\n"));
        EXPECT_EQ(forced.status, 0);
        EXPECT_EQ(test_support::read_file(dir.path() / name), fixes_table::jasc_text(c.colours));
        EXPECT_EQ(test_support::read_file(dir.path() / c.file), input);
        std::vector<std::string> both = {c.file, name};
        std::sort(both.begin(), both.end());
        EXPECT_EQ(names_in(dir.path()), both) << "no file left beside the two";
    }
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s WINE HUEBRIDGE_CHECK_EXE FINDINGS_DIR START_WITH_COMMAND_LINE_EXE FIXES_DIR\n",
                     argv[0]);
        return 2;
    }
    wine = argv[1];
    checker = fs::absolute(argv[2]).string();
    findings = argv[3];
    starter = fs::absolute(argv[4]).string();
    fixes = argv[5];
    return RUN_ALL_TESTS();
}
