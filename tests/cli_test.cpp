// Runs the built huebridge in a fresh directory and checks what it prints, its exit status and
// the files it leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command_line_cases.h"
#include "palette_test_support.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

// What the tool is started through: nothing, or the emulator of a cross build.
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

using command_line::kPaletteText;
// The entries of kPaletteText.
const std::vector<Colour> kPaletteColours = {{1, 2, 3}, {40, 50, 60}, {255, 128, 7}, {9, 99, 199}};

using test_support::read_file;
using test_support::Result;
using test_support::write_file;

// What one run may change from an ordinary start. Callers name just the field they need, as in
// {.unprivileged = true}, and the other keeps its default.
struct RunOptions {
    // Drop to an unprivileged user, so that file modes apply even when the tests run as root.
    bool unprivileged = false;
    rlim_t file_size_limit = RLIM_INFINITY;
};

// Copies by iterator range, so the zero bytes in a palette don't cut the string short and it can
// be compared whole with what read_file returns.
std::string palette_bytes(const std::vector<Colour>& colours) {
    const std::vector<unsigned char> bytes = expected_palette(colours);
    return {bytes.begin(), bytes.end()};
}

// A user other than root has nothing to drop, so setpriv is looked for only when the tests run as
// root.
bool can_drop_privileges() {
    return geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") == 0;
}

class Cli : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the name has to be a writable array; afterwards
        // it holds the path of the new directory.
        char name[] = "/tmp/huebridge-cli-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        // An unprivileged run must be able to reach the files.
        fs::permissions(dir_, fs::perms::all);
    }

    void TearDown() override {
        // A test may leave a directory its owner can't write to, such as "shut" in
        // HonoursFileModes, and remove_all could not empty it. Each directory is opened up when it
        // is visited, before the iterator goes down into it. Symbolic links are passed over
        // because fs::permissions would change their target.
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            if (entry.is_directory() && !entry.is_symlink()) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        fs::remove_all(dir_);
    }

    Result run(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        std::vector<std::string> command;
        std::string tool = HUEBRIDGE_EXE;
        if (options.unprivileged && geteuid() == 0) {
            // setpriv stands first because it starts everything after it. Clearing the groups
            // matters too: a group kept from root could still grant access that the test expects
            // to be refused.
            command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
            // The build tree may lie in a directory that only root can enter (a checkout made
            // with mktemp -d), where an emulator run as another user cannot read the tool.
            tool = (dir_ / "huebridge").string();
            // Several runs in one test share the copy, as copy_file would fail on a file that
            // exists. The copy lies in dir_, so a listing of that directory after such a run would
            // include it.
            if (!fs::exists(tool)) {
                fs::copy_file(HUEBRIDGE_EXE, tool);
            }
        }
        command.insert(command.end(), kEmulator.begin(), kEmulator.end());
        command.push_back(tool);
        command.insert(command.end(), args.begin(), args.end());
        // The signal of a file-size limit is left as a shell leaves it.
        return test_support::run_program(command, dir_, options.file_size_limit,
                                         test_support::FileSizeSignal::default_action);
    }

    fs::path dir_;
};

// The cases shared with the Windows harness, then this build's own.
std::vector<command_line::Case> cli_cases() {
    std::vector<command_line::Case> cases = command_line::kCases;
    const std::string& usage = command_line::kUsage;
    // Each row gives the name, arguments, files before, printed text, exit status and files after.
    // In unquoted_blank the name arrives as two arguments, so the usage text is expected although
    // "my palette.pal" exists.
    cases.insert(cases.end(), {
        {"three_arguments", {"a.pal", "a.pal", "a.pal"}, {"a.pal"}, usage, 1, {"a.pal"}},
        {"unquoted_blank", {"my", "palette.pal"}, {"my palette.pal"}, usage, 1, {"my palette.pal"}},
        {"other_extension", {"a.txt"}, {"a.txt"}, "", 0, {"a.txt", "a.txt.ms"}},
        {"relative_directory", {"sub/../sub/a.pal"}, {"sub/", "sub/a.pal"}, "", 0, {"sub/", "sub/a.pal", "sub/a.pal.ms"}},
        {"dot_slash", {"./a.pal"}, {"a.pal"}, "", 0, {"a.pal", "a.pal.ms"}},
        {"quotes_in_name", {"it's \"x\".pal"}, {"it's \"x\".pal"}, "", 0, {"it's \"x\".pal", "it's \"x\".pal.ms"}},
    });
    return cases;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from Cli.
class CliCases : public Cli, public testing::WithParamInterface<command_line::Case> {};

TEST_P(CliCases, PrintsExitsAndLeavesFiles) {
    const command_line::Case& c = GetParam();
    for (const std::string& description : c.files_before) {
        command_line::make_file(dir_, description);
    }
    // Taken after the input files are made and before the run, so that any change to them shows
    // up.
    const std::map<std::string, std::string> before = command_line::file_contents(dir_);

    const Result result = run(c.args, {.file_size_limit = c.file_size_limit});

    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(command_line::list_files(dir_), c.files_after);
    // A file that was there before must keep its bytes, and a new one must be the converted
    // kPaletteText. For other_extension, a.txt is held against the snapshot and a.txt.ms against
    // the palette. A case that replaces an existing output with other bytes can't go in the table
    // for this reason.
    for (const auto& [name, bytes] : command_line::file_contents(dir_)) {
        const auto old = before.find(name);
        EXPECT_EQ(bytes, old != before.end() ? old->second : palette_bytes(kPaletteColours)) << name;
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, CliCases, testing::ValuesIn(cli_cases()),
                         [](const testing::TestParamInfo<command_line::Case>& test) { return test.param.name; });

TEST_F(Cli, ConvertsTheBundledExample) {
    // The output is written beside the input, so the example is copied to keep its own folder
    // unchanged.
    fs::copy_file(fs::path(HUEBRIDGE_EXAMPLES) / "vga16.pal", dir_ / "vga16.pal");
    const Result result = run({"vga16.pal"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    const std::vector<Colour> vga = {
        {0, 0, 0},      {0, 0, 170},    {0, 170, 0},    {0, 170, 170},  {170, 0, 0},    {170, 0, 170},
        {170, 85, 0},   {170, 170, 170}, {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
        {255, 85, 85},  {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
    };
    EXPECT_EQ(read_file(dir_ / "vga16.pal.ms"), palette_bytes(vga));
}

TEST_F(Cli, EmptyInputGivesAFullBlackPalette) {
    write_file(dir_ / "empty.pal", "");
    EXPECT_EQ(run({"empty.pal"}).status, 0);
    EXPECT_EQ(read_file(dir_ / "empty.pal.ms"), palette_bytes({{0, 0, 0}}));
}

TEST_F(Cli, OverwritesALongerOutputCompletely) {
    write_file(dir_ / "a.pal", kPaletteText);
    // Longer than the 24 + 4 * 256 + 4 = 1052 bytes of a palette, so an output that wasn't cut to
    // length would still end in Z.
    write_file(dir_ / "a.pal.ms", std::string(5000, 'Z'));
    EXPECT_EQ(run({"a.pal"}).status, 0);
    EXPECT_EQ(read_file(dir_ / "a.pal.ms"), palette_bytes(kPaletteColours));
}

TEST_F(Cli, PathsHaveNoLengthLimitOfTheirOwn) {
    // Far beyond 512 bytes, in directories whose names are each within the system's limit.
    fs::path relative;
    // Twelve names of 200 bytes and their slashes, with the 204-byte file name, make a path of
    // 2616 bytes.
    for (int i = 0; i < 12; ++i) {
        relative /= std::string(200, static_cast<char>('a' + i));
    }
    fs::create_directories(dir_ / relative);
    const std::string input = (relative / (std::string(200, 'p') + ".pal")).string();
    write_file(dir_ / input, kPaletteText);

    const Result result = run({input});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(dir_ / (input + ".ms")), palette_bytes(kPaletteColours));
}

TEST_F(Cli, HonoursFileModes) {
    if (!can_drop_privileges()) {
        GTEST_SKIP() << "running as root without setpriv: file modes would not apply";
    }
    write_file(dir_ / "secret.pal", kPaletteText);
    // Not even the owner may read it, so the refusal also holds when the tests run as an ordinary
    // user who owns the file. The mode is set after writing, which it would otherwise prevent.
    fs::permissions(dir_ / "secret.pal", fs::perms::none);
    write_file(dir_ / "locked.pal", kPaletteText);
    write_file(dir_ / "locked.pal.ms", "old");
    fs::permissions(dir_ / "locked.pal.ms", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir_ / "shut");
    write_file(dir_ / "shut" / "a.pal", kPaletteText);
    // Everyone may enter and read but not write: the input can be opened, yet no new file can be
    // created beside it.
    fs::permissions(dir_ / "shut", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(dir_ / "shut" / "a.pal", fs::perms::all);

    Result result = run({"secret.pal"}, {.unprivileged = true});
    EXPECT_EQ(result.out, "can't open \"secret.pal\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "secret.pal.ms"));

    // With the input open to all, whatever the umask was, only the read-only output can make this
    // run fail.
    fs::permissions(dir_ / "locked.pal", fs::perms::all);
    result = run({"locked.pal"}, {.unprivileged = true});
    EXPECT_EQ(result.out, "can't write \"locked.pal.ms\"\n");
    EXPECT_EQ(result.status, 1);
    // The refused write must leave the earlier output as it was.
    EXPECT_EQ(read_file(dir_ / "locked.pal.ms"), "old");

    result = run({"shut/a.pal"}, {.unprivileged = true});
    EXPECT_EQ(result.out, "can't write \"shut/a.pal.ms\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "shut" / "a.pal.ms"));
}

}  // namespace
