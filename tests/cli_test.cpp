// Runs the built huebridge in a fresh directory and checks what it prints, its exit status and
// the files it leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "palette_test_support.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

// What the tool is started through: nothing, or the emulator of a cross build.
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

const std::string kPaletteText = "JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n40 50 60\r\n255 128 7\r\n9 99 199\r\n";
const std::vector<Colour> kPaletteColours = {{1, 2, 3}, {40, 50, 60}, {255, 128, 7}, {9, 99, 199}};

using test_support::read_file;
using test_support::Result;
using test_support::write_file;

struct RunOptions {
    // Drop to an unprivileged user, so that file modes apply even when the tests run as root.
    bool unprivileged = false;
    rlim_t file_size_limit = RLIM_INFINITY;
};

std::string palette_bytes(const std::vector<Colour>& colours) {
    const std::vector<unsigned char> bytes = expected_palette(colours);
    return {bytes.begin(), bytes.end()};
}

bool can_drop_privileges() {
    return geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") == 0;
}

class Cli : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/huebridge-cli-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
        // An unprivileged run must be able to reach the files.
        fs::permissions(dir_, fs::perms::all);
    }

    void TearDown() override {
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            if (entry.is_directory() && !entry.is_symlink()) {
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
            }
        }
        fs::remove_all(dir_);
    }

    Result run(const std::vector<std::string>& args, const RunOptions& options = {}) const {
        std::vector<std::string> command;
        if (options.unprivileged && geteuid() == 0) {
            command = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        command.insert(command.end(), kEmulator.begin(), kEmulator.end());
        command.push_back(HUEBRIDGE_EXE);
        command.insert(command.end(), args.begin(), args.end());
        // The signal of a file-size limit is left as a shell leaves it.
        return test_support::run_program(command, dir_, options.file_size_limit,
                                         test_support::FileSizeSignal::default_action);
    }

    // Every name below the directory, directories marked with a trailing slash.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            const std::string name = fs::relative(entry.path(), dir_).string();
            names.insert(entry.is_directory() && !entry.is_symlink() ? name + "/" : name);
        }
        return names;
    }

    fs::path dir_;
};

struct CliCase {
    const char* name;
    std::vector<std::string> args;
    // Created before the run: palettes, or directories where the name ends in a slash.
    std::vector<std::string> files_before;
    std::string out;
    int status;
    // Every name afterwards; palettes keep their text, and every new ".ms" file holds the
    // converted palette.
    std::set<std::string> files_after;
};

void PrintTo(const CliCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kUsage = "syntaxe : huebridge <file>.pal\n";

const std::vector<CliCase> kCliCases = {
    // The argument count.
    {"no_argument", {}, {"a.pal"}, kUsage, 1, {"a.pal"}},
    {"two_arguments", {"a.pal", "b.pal"}, {"a.pal", "b.pal"}, kUsage, 1, {"a.pal", "b.pal"}},
    {"three_arguments", {"a.pal", "a.pal", "a.pal"}, {"a.pal"}, kUsage, 1, {"a.pal"}},
    {"unquoted_blank", {"my", "palette.pal"}, {"my palette.pal"}, kUsage, 1, {"my palette.pal"}},

    // The input cannot be opened: nothing is created.
    {"missing_input", {"missing.pal"}, {}, "can't open \"missing.pal\"\n", 1, {}},
    {"empty_argument", {""}, {}, "can't open \"\"\n", 1, {}},
    {"missing_directory", {"nowhere/a.pal"}, {}, "can't open \"nowhere/a.pal\"\n", 1, {}},
    {"directory_input", {"sub"}, {"sub/"}, "can't open \"sub\"\n", 1, {"sub/"}},

    // The output cannot be opened: the input is left as it was.
    {"output_name_taken_by_directory", {"a.pal"}, {"a.pal", "a.pal.ms/"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms/"}},

    // Conversions: the output path is the input path as typed, followed by ".ms".
    {"beside_input", {"a.pal"}, {"a.pal"}, "", 0, {"a.pal", "a.pal.ms"}},
    {"no_extension", {"a"}, {"a"}, "", 0, {"a", "a.ms"}},
    {"other_extension", {"a.txt"}, {"a.txt"}, "", 0, {"a.txt", "a.txt.ms"}},
    {"relative_directory", {"sub/../sub/a.pal"}, {"sub/", "sub/a.pal"}, "", 0, {"sub/", "sub/a.pal", "sub/a.pal.ms"}},
    {"dot_slash", {"./a.pal"}, {"a.pal"}, "", 0, {"a.pal", "a.pal.ms"}},
    {"blank_in_name", {"my palette.pal"}, {"my palette.pal"}, "", 0, {"my palette.pal", "my palette.pal.ms"}},
    {"quotes_in_name", {"it's \"x\".pal"}, {"it's \"x\".pal"}, "", 0, {"it's \"x\".pal", "it's \"x\".pal.ms"}},
};

class CliCases : public Cli, public testing::WithParamInterface<CliCase> {};

TEST_P(CliCases, PrintsExitsAndLeavesFiles) {
    const CliCase& c = GetParam();
    for (const std::string& name : c.files_before) {
        if (name.back() == '/') {
            fs::create_directories(dir_ / name);
        } else {
            write_file(dir_ / name, kPaletteText);
        }
    }
    const std::set<std::string> before(c.files_before.begin(), c.files_before.end());

    const Result result = run(c.args);

    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(files(), c.files_after);
    for (const std::string& name : files()) {
        if (name.back() == '/') {
            continue;
        }
        EXPECT_EQ(read_file(dir_ / name), before.contains(name) ? kPaletteText : palette_bytes(kPaletteColours))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliCases, testing::ValuesIn(kCliCases),
                         [](const testing::TestParamInfo<CliCase>& test) { return test.param.name; });

TEST_F(Cli, ConvertsTheBundledExample) {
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
    write_file(dir_ / "a.pal.ms", std::string(5000, 'Z'));
    EXPECT_EQ(run({"a.pal"}).status, 0);
    EXPECT_EQ(read_file(dir_ / "a.pal.ms"), palette_bytes(kPaletteColours));
}

TEST_F(Cli, PathsHaveNoLengthLimitOfTheirOwn) {
    // Far beyond 512 bytes, in directories whose names are each within the system's limit.
    fs::path relative;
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

TEST_F(Cli, RefusesAnOutputThatIsTheInputItself) {
    write_file(dir_ / "sym.pal", kPaletteText);
    fs::create_symlink("sym.pal", dir_ / "sym.pal.ms");
    write_file(dir_ / "hard.pal", kPaletteText);
    fs::create_hard_link(dir_ / "hard.pal", dir_ / "hard.pal.ms");

    for (const std::string name : {"sym.pal", "hard.pal"}) {
        const Result result = run({name});
        EXPECT_EQ(result.out, "can't write \"" + name + ".ms\"\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(read_file(dir_ / name), kPaletteText) << name;
    }
}

TEST_F(Cli, ReportsAWriteThatFails) {
    write_file(dir_ / "a.pal", kPaletteText);
    fs::create_symlink("/dev/full", dir_ / "a.pal.ms");
    Result result = run({"a.pal"});
    EXPECT_EQ(result.out, "can't write \"a.pal.ms\"\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(fs::exists("/dev/full"));

    // A file-size limit, as `ulimit -f` sets it, lets part of the palette out and would end the
    // program by its signal; the failure is reported and the short file is not left behind.
    write_file(dir_ / "b.pal", kPaletteText);
    result = run({"b.pal"}, {.file_size_limit = 100});
    EXPECT_EQ(result.out, "can't write \"b.pal.ms\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "b.pal.ms"));
    EXPECT_EQ(read_file(dir_ / "b.pal"), kPaletteText);
}

TEST_F(Cli, HonoursFileModes) {
    if (!can_drop_privileges()) {
        GTEST_SKIP() << "running as root without setpriv: file modes would not apply";
    }
    write_file(dir_ / "secret.pal", kPaletteText);
    fs::permissions(dir_ / "secret.pal", fs::perms::none);
    write_file(dir_ / "locked.pal", kPaletteText);
    write_file(dir_ / "locked.pal.ms", "old");
    fs::permissions(dir_ / "locked.pal.ms", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(dir_ / "shut");
    write_file(dir_ / "shut" / "a.pal", kPaletteText);
    fs::permissions(dir_ / "shut", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                       fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(dir_ / "shut" / "a.pal", fs::perms::all);

    Result result = run({"secret.pal"}, {.unprivileged = true});
    EXPECT_EQ(result.out, "can't open \"secret.pal\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "secret.pal.ms"));

    fs::permissions(dir_ / "locked.pal", fs::perms::all);
    result = run({"locked.pal"}, {.unprivileged = true});
    EXPECT_EQ(result.out, "can't write \"locked.pal.ms\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(read_file(dir_ / "locked.pal.ms"), "old");

    result = run({"shut/a.pal"}, {.unprivileged = true});
    EXPECT_EQ(result.out, "can't write \"shut/a.pal.ms\"\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "shut" / "a.pal.ms"));
}

}  // namespace
