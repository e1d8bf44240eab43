// The system's file layer itself, on the files of a directory of the test's own: what the
// driver and the checker ask of it where no run of the programs reaches the answer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/file_system.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;

using test_support::TempDir;
using test_support::write_file;

TEST(PathAsUtf8, CutsThePathShortToFitTheRoom) {
    // The room includes the terminator: the 9 characters of the path first fit whole in 10, and a
    // room of 6 leaves 5 of them, "dir/a".
    const struct {
        std::size_t room;
        const char* expected;
    } cases[] = {
        {1, ""},
        {2, "d"},
        {6, "dir/a"},
        {10, "dir/a.pal"},
        {11, "dir/a.pal"},
        {32, "dir/a.pal"},
    };
    for (const auto& c : cases) {
        char out[32];
        // Filled with a byte that ends no string, so that a missing terminator shows as a longer
        // text instead of passing by luck.
        std::fill(std::begin(out), std::end(out), 'x');
        path_as_utf8("dir/a.pal", out, c.room);
        EXPECT_STREQ(out, c.expected) << c.room;
    }
}

TEST(PathAsUtf8, WritesNothingWithoutRoom) {
    // The last byte ends the string for EXPECT_STREQ, as the call itself must write no terminator.
    char out[4] = {'x', 'x', 'x', '\0'};
    path_as_utf8("a.pal", out, 0);
    EXPECT_STREQ(out, "xxx");
}

// An open file, closed when the test is done with it.
struct Opened {
    File file = -1;
    // EXPECT_TRUE, as the ASSERT macros return from their function and do not compile in a
    // constructor. A failed open is reported, and the test goes on.
    explicit Opened(const fs::path& path) { EXPECT_TRUE(open_input(path.c_str(), file)) << path; }
    ~Opened() { close_file(file); }
    // A copy would close the same descriptor a second time, by then perhaps the number of another
    // file.
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

TEST(FileIdentity, TellsOneFileFromAnother) {
    const TempDir dir;
    write_file(dir.path() / "a.pal", "a");
    write_file(dir.path() / "b.pal", "b");
    // A second name for the same file: identity has to follow the file and not the path it was
    // opened by.
    fs::create_hard_link(dir.path() / "a.pal", dir.path() / "linked.pal");
    const Opened a(dir.path() / "a.pal");
    const Opened b(dir.path() / "b.pal");
    const Opened linked(dir.path() / "linked.pal");

    FileIdentity of_a;
    FileIdentity of_b;
    FileIdentity of_linked;
    ASSERT_TRUE(identify_file(a.file, of_a));
    ASSERT_TRUE(identify_file(b.file, of_b));
    ASSERT_TRUE(identify_file(linked.file, of_linked));
    EXPECT_EQ(of_a.volume, of_linked.volume);
    EXPECT_EQ(of_a.index, of_linked.index);
    // Only the index has to differ, as two files of one directory are normally on the same volume.
    EXPECT_NE(of_a.index, of_b.index);

    EXPECT_TRUE(is_same_file(a.file, linked.file));
    EXPECT_FALSE(is_same_file(a.file, b.file));
}

TEST(FileIdentity, NoneForAFileNotOpen) {
    const TempDir dir;
    write_file(dir.path() / "a.pal", "a");
    write_file(dir.path() / "b.pal", "b");
    const Opened open(dir.path() / "b.pal");
    // Nothing is opened after this close, so that no file takes its descriptor again.
    File closed = -1;
    ASSERT_TRUE(open_input((dir.path() / "a.pal").c_str(), closed));
    ASSERT_TRUE(close_file(closed));

    FileIdentity identity;
    EXPECT_FALSE(identify_file(closed, identity));
    // The closed file is tried on each side, since either of the two lookups may be the one that
    // fails.
    EXPECT_FALSE(is_same_file(closed, open.file));
    EXPECT_FALSE(is_same_file(open.file, closed));
}

TEST(ReadSome, TellsAFailureFromTheEnd) {
    const TempDir dir;
    write_file(dir.path() / "a.pal", "abc");
    const Opened opened(dir.path() / "a.pal");
    unsigned char buffer[8];
    EXPECT_EQ(read_some(opened.file, buffer, sizeof buffer), 3u);
    EXPECT_FALSE(read_failed());
    // A result of 0 stands for the end and for a failure alike; read_failed tells which it was.
    EXPECT_EQ(read_some(opened.file, buffer, sizeof buffer), 0u);
    EXPECT_FALSE(read_failed());

    // A file open for writing alone cannot be read.
    File output = -1;
    ASSERT_TRUE(open_output((dir.path() / "b.pal.ms").c_str(), opened.file, output));
    EXPECT_EQ(read_some(output, buffer, sizeof buffer), 0u);
    EXPECT_TRUE(read_failed());
    // EBADF is the error POSIX gives for reading a descriptor that is not open for reading.
    EXPECT_STREQ(read_failure_reason(), std::strerror(EBADF));
    EXPECT_TRUE(close_file(output));
}

TEST(WriteAll, WritesEveryByteAndMakesFilesAsTheUmaskAllows) {
    const TempDir dir;
    write_file(dir.path() / "a.pal", "a");
    const Opened input(dir.path() / "a.pal");
    // With a umask of 0 no permission is masked out, so the modes checked below are those the file
    // layer asked for. The umask belongs to the whole process, so it is put back before an ASSERT
    // can leave the test.
    const mode_t umask_before = umask(0);
    File output = -1;
    const bool opened = open_output((dir.path() / "a.pal.ms").c_str(), input.file, output);
    File created = -1;
    const NewFile made = create_new_file((dir.path() / "a.fixed.pal").c_str(), created);
    umask(umask_before);
    ASSERT_TRUE(opened);
    ASSERT_EQ(made, NewFile::created);

    // Files from both ways of creating one take the same writes of 1, 2 and 0 bytes. Each write
    // must go on where the last ended, and the empty one must succeed and add nothing, which
    // leaves "xyz".
    for (const File file : {output, created}) {
        EXPECT_TRUE(write_all(file, reinterpret_cast<const unsigned char*>("x"), 1));
        EXPECT_TRUE(write_all(file, reinterpret_cast<const unsigned char*>("yz"), 2));
        EXPECT_TRUE(write_all(file, reinterpret_cast<const unsigned char*>(""), 0));
        EXPECT_TRUE(close_file(file));
    }
    for (const char* name : {"a.pal.ms", "a.fixed.pal"}) {
        EXPECT_EQ(test_support::read_file(dir.path() / name), "xyz") << name;
        EXPECT_EQ(fs::status(dir.path() / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                      fs::perms::others_read | fs::perms::others_write)
            << name;
    }
}

TEST(RegularFile, APlainFileAndNoDeviceOrPipe) {
    const TempDir dir;
    write_file(dir.path() / "a.pal", "a");
    const Opened file(dir.path() / "a.pal");
    EXPECT_TRUE(is_regular_file(file.file));
    const Opened device("/dev/null");
    EXPECT_FALSE(is_regular_file(device.file));
    // An unnamed pipe has both ends open at once, while opening a FIFO by its path to read
    // normally waits for a writer.
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    EXPECT_FALSE(is_regular_file(pipe_ends[0]));
    EXPECT_FALSE(is_regular_file(pipe_ends[1]));
    close(pipe_ends[0]);
    close(pipe_ends[1]);
}

// A program started with its standard input closed gets descriptor 0 for the first file it opens.
TEST(Descriptors, ZeroIsAFileLikeAnyOther) {
    const TempDir dir;
    write_file(dir.path() / "a.pal", "a");
    // Opened while descriptor 0 is still taken, so it gets another number and outlives the closes
    // below, to be the input that open_output is given.
    const Opened kept_open(dir.path() / "a.pal");
    // POSIX gives an opened file the lowest free descriptor, so closing 0 makes the next open
    // return 0. The results are only stored until standard input is back, and checked after that,
    // so that no failed assertion leaves the process without it.
    const int saved_input = dup(STDIN_FILENO);
    ASSERT_GE(saved_input, 0);
    close(STDIN_FILENO);
    File input = -1;
    const bool opened = open_input((dir.path() / "a.pal").c_str(), input);
    const File opened_input = input;
    File output = -1;
    close(STDIN_FILENO);
    const bool created = create_new_file((dir.path() / "a.fixed.pal").c_str(), output) == NewFile::created;
    const File created_output = output;
    close(STDIN_FILENO);
    File other = -1;
    close(STDIN_FILENO);
    const bool opened_output = open_output((dir.path() / "a.pal.ms").c_str(), kept_open.file, other);
    const File output_file = other;
    // dup2 closes whatever file now has descriptor 0 and puts the saved input there in one step.
    dup2(saved_input, STDIN_FILENO);
    close(saved_input);

    EXPECT_TRUE(opened);
    EXPECT_EQ(opened_input, 0);
    EXPECT_TRUE(created);
    EXPECT_EQ(created_output, 0);
    EXPECT_TRUE(opened_output);
    EXPECT_EQ(output_file, 0);
}

}  // namespace
