// The writing of a fixed palette beside its input, over the system's file layer, in a
// directory of the test's own: its name, and what it does with whatever holds that name.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checker/write_fixed.h"
#include "fixes/fixed_name.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

// The input, open as the checker holds it from its reading while it fixes it.
struct Opened {
    // Value-initialised, so the destructor has a defined File to close even where the input cannot
    // be opened, as in the test with the missing folder.
    File file{};
    explicit Opened(const std::string& path) { open_input(path.c_str(), file); }
    ~Opened() { close_file(file); }
    // A copy would close the same file a second time.
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

// The extension starts at the last dot of the name's last part, unless that dot is the part's
// first character. So "a.b.c" loses ".c" and gives "a.b.fixed.pal", ".hidden" loses nothing, and
// the dot in "dir.v2/x" belongs to the folder and is left alone.
TEST(FixedPath, TheNameWithoutItsLastExtension) {
    const struct {
        const char* input;
        const char* fixed;
    } cases[] = {
        {"sunset.gpl", "sunset.fixed.pal"},
        {"sprites.pal", "sprites.fixed.pal"},
        {"x", "x.fixed.pal"},
        {"x.", "x.fixed.pal"},
        {"a.b.c", "a.b.fixed.pal"},
        {"sprites.fixed.pal", "sprites.fixed.fixed.pal"},
        {".hidden", ".hidden.fixed.pal"},
        {"dir/.pal", "dir/.pal.fixed.pal"},
        {"dir.v2/x", "dir.v2/x.fixed.pal"},
        {"../up.act", "../up.fixed.pal"},
        {"/abs/olute.txt", "/abs/olute.fixed.pal"},
        // Here a backslash and a colon are a name's characters, not a folder's end.
        {"a.b\\c", "a.fixed.pal"},
        {"a.b:c", "a.fixed.pal"},
    };
    for (const auto& c : cases) {
        char fixed[64];
        ASSERT_TRUE(fixed_path(c.input, fixed, sizeof fixed)) << c.input;
        EXPECT_STREQ(fixed, c.fixed) << c.input;
    }
}

// Where Windows names are meant, a backslash and a colon end a folder too.
TEST(FixedPath, WindowsFoldersEndAtEachSeparator) {
    const struct {
        const char* input;
        const char* fixed;
    } cases[] = {
        {"a.b\\c", "a.b\\c.fixed.pal"},
        {"a.b:c", "a.b:c.fixed.pal"},
        {"a.b/c", "a.b/c.fixed.pal"},
        {"C:x.gpl", "C:x.fixed.pal"},
        {"dir\\.pal", "dir\\.pal.fixed.pal"},
    };
    for (const auto& c : cases) {
        char fixed[64];
        // The last argument asks for Windows separators, so their rules can be checked on a system
        // whose own names do not follow them. In "a.b\c" the dot then lies in the folder's part
        // and "c" has no extension to lose.
        ASSERT_TRUE(name_of_fix(c.input, fixed, sizeof fixed, true)) << c.input;
        EXPECT_STREQ(fixed, c.fixed) << c.input;
    }
}

TEST(FixedPath, FalseWhereTheNameDoesNotFit) {
    // Twelve bytes: eleven characters and the terminating null. "x.gpl" fills them exactly, while
    // "xy.gpl" would need thirteen.
    char fixed[sizeof "x.fixed.pal"];
    EXPECT_TRUE(fixed_path("x.gpl", fixed, sizeof fixed));
    EXPECT_FALSE(fixed_path("xy.gpl", fixed, sizeof fixed));
    EXPECT_FALSE(fixed_path("a-long-name", fixed, sizeof fixed));
    // Nothing is written past the room, however long the name.
    char wider[32];
    // The call is told of 12 of these 32 bytes, so the other 20 must still be '#' afterwards; a
    // write past the stated room would show there instead of landing on other memory.
    std::fill(std::begin(wider), std::end(wider), '#');
    EXPECT_FALSE(fixed_path("a-much-longer-name.gpl", wider, sizeof fixed));
    EXPECT_EQ(std::string(wider + sizeof fixed, sizeof wider - sizeof fixed), std::string(sizeof wider - sizeof fixed, '#'));
}

// The tests hand write_fixed the bytes of kFixed ready made; this text is there to be read back
// unchanged.
const std::string kInput = "GIMP Palette\n12 34 56 Sea\n";
const std::string kFixed = "JASC-PAL\r\n0100\r\n1\r\n12 34 56\r\n";

// What holds the fixed name before the fix is written.
enum class Before {
    nothing,
    same_bytes,
    other_bytes,
    // A symbolic link, where the name leads to the input, as against the hard link below, where
    // the name is the input and there is no link to notice.
    link_to_input,
    hard_link_to_input,
    // The name is taken although no file can be opened through it, so it must count as held: kept
    // unforced, replaced when forced.
    dangling_link,
    folder,
    // Other bytes, and beside them the temporary file of a fix that was cut short.
    stale_temporary,
    // The fix's bytes, but for one: its first changed, one more after them, or its last missing.
    first_byte_differs,
    one_byte_more,
    one_byte_fewer,
};

// The first temporary name a forced fix tries, so a file already here makes it move on to the
// next.
const char* const kStaleTemporary = "sunset.fixed.pal.0.tmp";

// One row: what holds the fixed name, how the fix is asked for, and what must be told and found
// afterwards.
struct FileCase {
    const char* name;
    Before before;
    bool force;
    bool input_read_only;
    FixedWrite outcome;
    // What the fixed name holds then: "new", "other", "as before", "input", "link", "folder".
    const char* after;
};

// lstat looks at a link itself and not at its target, so a link that was replaced shows as another
// inode. A name that holds nothing gives 0.
ino_t inode_of(const fs::path& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Sorted, since a directory is listed in no set order and the result is compared with a list in
// name order.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The input must already be in the folder, since a hard link can only be made to a file that
// exists.
void make(const fs::path& dir, Before before) {
    const fs::path fixed = dir / "sunset.fixed.pal";
    switch (before) {
    case Before::stale_temporary:
        write_file(fixed, "my own notes\n");
        write_file(dir / kStaleTemporary, "cut short\n");
        break;
    case Before::nothing:
        break;
    case Before::same_bytes:
        write_file(fixed, kFixed);
        break;
    case Before::other_bytes:
        write_file(fixed, "my own notes\n");
        break;
    case Before::first_byte_differs:
        // Still 29 bytes, so the length cannot tell it from the fix; the bytes have to be compared
        // from the first one on.
        write_file(fixed, "j" + kFixed.substr(1));
        break;
    case Before::one_byte_more:
        // 30 bytes that begin with the whole fix: comparing only as many bytes as the fix has
        // would take it for the same.
        write_file(fixed, kFixed + "\n");
        break;
    case Before::one_byte_fewer:
        write_file(fixed, kFixed.substr(0, kFixed.size() - 1));
        break;
    case Before::link_to_input:
        // The target is relative and so is looked up from the link's own folder, not from the
        // test's working directory.
        fs::create_symlink("sunset.gpl", fixed);
        break;
    case Before::hard_link_to_input:
        fs::create_hard_link(dir / "sunset.gpl", fixed);
        break;
    case Before::dangling_link:
        fs::create_symlink("nowhere.pal", fixed);
        break;
    case Before::folder:
        fs::create_directory(fixed);
        break;
    }
}

TEST(WriteFixed, WhatHoldsTheNameDecides) {
    // Force matters only where the name holds something else. The same bytes stay unchanged and
    // the input stays the input with or without it, and a folder is a failure even when forced.
    const FileCase cases[] = {
        {"no file", Before::nothing, false, false, FixedWrite::written, "new"},
        {"the same bytes", Before::same_bytes, false, false, FixedWrite::unchanged, "new"},
        {"the same bytes, forced", Before::same_bytes, true, false, FixedWrite::unchanged, "new"},
        {"other bytes", Before::other_bytes, false, false, FixedWrite::kept, "other"},
        {"other bytes, forced", Before::other_bytes, true, false, FixedWrite::replaced, "new"},
        {"a read-only input", Before::nothing, false, true, FixedWrite::written, "new"},
        {"a link to the input", Before::link_to_input, false, false, FixedWrite::is_the_input, "link"},
        {"a link to the input, forced", Before::link_to_input, true, false, FixedWrite::is_the_input, "link"},
        {"the input under another name, forced", Before::hard_link_to_input, true, false, FixedWrite::is_the_input,
         "input"},
        {"a dangling link", Before::dangling_link, false, false, FixedWrite::kept, "link"},
        {"a dangling link, forced", Before::dangling_link, true, false, FixedWrite::replaced, "new"},
        {"a folder, forced", Before::folder, true, false, FixedWrite::failed, "folder"},
        {"a stale temporary file, forced", Before::stale_temporary, true, false, FixedWrite::replaced, "new"},
        {"the same bytes but the first", Before::first_byte_differs, false, false, FixedWrite::kept, "as before"},
        {"the same bytes and one more", Before::one_byte_more, false, false, FixedWrite::kept, "as before"},
        {"the same bytes but the last", Before::one_byte_fewer, false, false, FixedWrite::kept, "as before"},
        {"the same bytes and one more, forced", Before::one_byte_more, true, false, FixedWrite::replaced, "new"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        const fs::path input = dir.path() / "sunset.gpl";
        const fs::path fixed = dir.path() / "sunset.fixed.pal";
        write_file(input, kInput);
        make(dir.path(), c.before);
        if (c.input_read_only) {
            fs::permissions(input, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        // Taken before the write, since a file replaced by one with equal bytes can be told only
        // by its inode.
        const ino_t input_inode = inode_of(input);
        const ino_t fixed_inode = inode_of(fixed);
        // A folder has no bytes to read, so it holds no value here; the value is compared only in
        // the rows that end "as before".
        const std::optional<std::string> held = c.before == Before::folder ? std::nullopt : read_file(fixed);

        char written_name[256];
        // The temporary Opened lives until the end of this whole statement, so the input is open
        // throughout the write and closed before the checks.
        const FixedWrite outcome =
            write_fixed(input.c_str(), Opened(input).file, reinterpret_cast<const unsigned char*>(kFixed.data()), kFixed.size(), c.force,
                        written_name, sizeof written_name);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(std::string(written_name), fixed.string());

        EXPECT_EQ(read_file(input), kInput) << "the input is never changed";
        EXPECT_EQ(inode_of(input), input_inode) << "nor replaced";
        const std::string after = c.after;
        if (after == "new") {
            EXPECT_EQ(read_file(fixed), kFixed);
            // Reading follows links, so the bytes alone would also match if the fix had been
            // written through the dangling link to its target.
            EXPECT_FALSE(fs::is_symlink(fixed));
        } else if (after == "other") {
            EXPECT_EQ(read_file(fixed), "my own notes\n");
        } else if (after == "as before") {
            EXPECT_EQ(read_file(fixed), held);
        } else if (after == "link") {
            EXPECT_TRUE(fs::is_symlink(fixed));
        } else if (after == "input") {
            // Still the same file under two names, so the hard link was neither removed nor
            // replaced.
            EXPECT_EQ(inode_of(fixed), input_inode);
        } else {
            EXPECT_TRUE(fs::is_directory(fixed));
        }
        // Putting a new file in place of the old one would give the name another inode, even where
        // the bytes are equal.
        if (outcome == FixedWrite::unchanged || outcome == FixedWrite::kept) {
            EXPECT_EQ(inode_of(fixed), fixed_inode) << "nothing was written";
        }
        if (c.input_read_only) {
            EXPECT_EQ(fs::status(input).permissions() & fs::perms::owner_write, fs::perms::none);
        }
        // Both names are there in every row, since even a failed fix leaves the folder that held
        // its name. The list is in sorted order, which puts the stale temporary file between the
        // two.
        std::vector<std::string> names{"sunset.fixed.pal", "sunset.gpl"};
        if (c.before == Before::stale_temporary) {
            EXPECT_EQ(read_file(dir.path() / kStaleTemporary), "cut short\n") << "another name is taken, not that one";
            names.insert(names.begin() + 1, kStaleTemporary);
        }
        EXPECT_EQ(names_in(dir.path()), names) << "no other file is left behind";
    }
}

// The input cannot be opened here either, so write_fixed is given the File of an open that failed
// and must still answer with failed.
TEST(WriteFixed, FailsWhereTheFolderIsMissing) {
    const TempDir dir;
    const fs::path input = dir.path() / "missing" / "x.gpl";
    char written_name[256];
    EXPECT_EQ(write_fixed(input.c_str(), Opened(input).file, reinterpret_cast<const unsigned char*>(kFixed.data()), kFixed.size(), false,
                          written_name, sizeof written_name),
              FixedWrite::failed);
}

// In a process of its own, since writes past a file-size limit fail there.
FixedWrite write_fixed_within(const fs::path& input, rlim_t limit, bool force) {
    // The limit holds for a whole process, and an unprivileged one cannot raise its hard limit
    // again, so setting it here would hamper every later test.
    const pid_t child = fork();
    if (child == 0) {
        const rlimit size_limit{limit, limit};
        // By default this signal ends the process at the first write past the limit. Ignored, it
        // lets the write return an error, which is what write_fixed has to deal with.
        std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &size_limit) != 0) {
            _exit(100);
        }
        char written_name[256];
        // The outcome travels to the parent as the exit status. _exit leaves at once, without the
        // exit handlers and buffered output the child has copied from the test program; the system
        // closes the input, as the destructor of Opened is not reached.
        _exit(static_cast<int>(write_fixed(input.c_str(), Opened(input).file, reinterpret_cast<const unsigned char*>(kFixed.data()),
                                           kFixed.size(), force, written_name, sizeof written_name)));
    }
    int status = 0;
    // A child that could not be started, waited for or that died of a signal is told as
    // name_too_long, an outcome its callers do not expect, so their comparison fails.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return FixedWrite::name_too_long;
    }
    return static_cast<FixedWrite>(WEXITSTATUS(status));
}

TEST(WriteFixed, AWriteThatFailsLeavesNothingOfIt) {
    const TempDir dir;
    const fs::path input = dir.path() / "sunset.gpl";
    write_file(input, kInput);
    // Eight of the 29 bytes fit, so the file is made and partly written before the failure, and
    // has to be removed again.
    EXPECT_EQ(write_fixed_within(input, 8, false), FixedWrite::failed);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sunset.gpl"});

    // Written by the parent, which has no such limit, so these 13 bytes are whole before the
    // forced fix is tried.
    write_file(dir.path() / "sunset.fixed.pal", "my own notes\n");
    EXPECT_EQ(write_fixed_within(input, 8, true), FixedWrite::failed);
    EXPECT_EQ(read_file(dir.path() / "sunset.fixed.pal"), "my own notes\n") << "forced, the old file stays whole";
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"sunset.fixed.pal", "sunset.gpl"}));
}

}  // namespace
