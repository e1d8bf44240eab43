#pragma once

// The few calls of the operating system that the driver makes, one version per system:
// file_system_posix.cpp and file_system_windows.cpp.

#include <cstddef>

#if defined(_WIN32)
// Paths are the system's own wide strings, so that no name is lost to a code page.
using PathChar = wchar_t;
// A Windows HANDLE.
using File = void*;
// The longest path that the wide file functions accept.
inline constexpr std::size_t kLongestPath = 32767;
#else
#include <climits>
using PathChar = char;
// A file descriptor.
using File = int;
inline constexpr std::size_t kLongestPath = PATH_MAX;
#endif

// Opens an existing file for reading its bytes as they are; false for a directory.
bool open_input(const PathChar* path, File& input);

// Why the last open_input failed, in the words of the C library's strerror, so that both
// systems say the same: "No such file or directory", "Is a directory", "Permission denied".
const char* open_failure_reason();

// Opens the file at `path` for writing, creating it or truncating it to nothing, but never
// when it is the same file as `input`: that is checked before anything is truncated.
bool open_output(const PathChar* path, File input, File& output);

// Whether `file` is a plain file on disk, rather than a device or a pipe.
bool is_regular_file(File file);

// Reads the next bytes into `buffer`; 0 at the end of the file or on a read error, which
// read_failed then tells apart.
std::size_t read_some(File file, unsigned char* buffer, std::size_t size);

// Whether the last read_some failed, rather than met the end of the file or read bytes.
bool read_failed();

// Why the last read_some failed, in strerror's words as open_failure_reason gives them:
// "Input/output error".
const char* read_failure_reason();

// Writes all of `bytes`; false if any could not be written.
bool write_all(File file, const unsigned char* bytes, std::size_t size);

// False when the system reports that the file was not closed cleanly.
bool close_file(File file);

void remove_file(const PathChar* path);

// What creating a file that must not exist yet came to.
enum class NewFile { created, exists, failed };

// Creates the file at `path` for writing, only where nothing of that name exists, not even a
// link: an existing name is never opened, truncated or followed.
NewFile create_new_file(const PathChar* path, File& output);

// Whether two open files are one file on disk, whatever names or links lead to them.
bool is_same_file(File a, File b);

// What tells an open file on disk from every other, whatever names or links lead to it, so that
// it can be known again after it is closed. False where the system cannot say.
struct FileIdentity {
    unsigned long long volume = 0;
    unsigned long long index = 0;
};
bool identify_file(File file, FileIdentity& identity);

// Puts the file at `from` in the place of the one at `to`, in one step, so that `to` holds
// either its old bytes or the new ones, never a part of them.
bool replace_file(const PathChar* from, const PathChar* to);

// Writes ASCII text on standard output as text, so that each "\n" is the system's line end.
void print_text(const char* text);

// Writes a path on standard output as it was typed.
void print_path(const PathChar* path);

// The path in UTF-8, with a terminating zero, cut short to fit `room`.
void path_as_utf8(const PathChar* path, char* out, std::size_t room);

// Writes bytes on standard output as they are, line ends and all: a diff of a file's lines.
void print_raw(const char* bytes, std::size_t size);

// Whether anything printed on standard output could not be written in full: the checker's
// lines are its result, so it fails with them.
bool standard_output_failed();
