// Runs huebridge-check.exe under Wine over the table of small palettes that the Linux checker is
// tested with: the same lines, each ending with CR LF, and the same statuses; and names given
// as the system's wide strings, printed back as typed.
//
// usage: checker_test WINE HUEBRIDGE_CHECK_EXE FINDINGS_DIR
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "findings_cases.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

std::string wine;
std::string checker;
fs::path findings;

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

TEST(Checker, NamesWithAnyCharactersAndBackslashes) {
    const test_support::TempDir dir;
    fs::create_directory(dir.path() / "sub");
    const std::string name = "\xc3\xa9t\xc3\xa9 \xe2\x80\x94 commas.pal";  // "été — commas.pal"
    fs::copy_file(findings / "commas.pal", dir.path() / "sub" / name);
    std::string line;
    for (const auto& c : findings_table::read_cases(findings / "cases.txt")) {
        if (c.file == "commas.pal") {
            line = c.lines.at(0).substr(c.file.size());
        }
    }
    const test_support::Result result = run_checker(dir.path(), {"sub\\" + name, "sub\\absent.pal"});
    EXPECT_EQ(result.out, test_support::with_crlf("sub\\" + name + line + "\nsub\\absent.pal: error: can't open\n"));
    EXPECT_EQ(result.status, 2);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s WINE HUEBRIDGE_CHECK_EXE FINDINGS_DIR\n", argv[0]);
        return 2;
    }
    wine = argv[1];
    checker = fs::absolute(argv[2]).string();
    findings = argv[3];
    return RUN_ALL_TESTS();
}
