#include "file_system.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <io.h>

#include <cerrno>
#include <cstring>
#include <cwchar>

namespace {

// Other programs may go on reading, writing or renaming the input while it is read.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool same_file(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION a_info;
    BY_HANDLE_FILE_INFORMATION b_info;
    if (!GetFileInformationByHandle(a, &a_info) || !GetFileInformationByHandle(b, &b_info)) {
        return false;
    }
    return a_info.dwVolumeSerialNumber == b_info.dwVolumeSerialNumber &&
        a_info.nFileIndexHigh == b_info.nFileIndexHigh && a_info.nFileIndexLow == b_info.nFileIndexLow;
}

bool printing_failed = false;

// Sends bytes to standard output through the C runtime's text mode, which ends each line
// with CR LF.
void print_bytes(const char* bytes, std::size_t size) {
    while (size > 0) {
        const unsigned chunk = size < 4096 ? static_cast<unsigned>(size) : 4096u;
        const int written = _write(1, bytes, chunk);
        if (written <= 0) {
            printing_failed = true;
            return;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

int open_failure = 0;

// The C runtime's error number for a failed open, as its own _wopen sets it, so that strerror
// says what the Linux build says for the same failure.
int error_number(DWORD error, const PathChar* path) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    // A name that Windows cannot hold, such as a pattern that matched nothing, names no file, as
    // the same name does on Linux; the runtime would say "Invalid argument".
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED: {
        // What opening a directory as a file fails with.
        const DWORD attributes = GetFileAttributesW(path);
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EISDIR : EACCES;
    }
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EINVAL;
    }
}

// The error of the last read_some, 0 where it did not fail.
int read_failure = 0;

// The C runtime's error number for a failed read, chosen as for a failed open so that strerror
// says what the Linux build says for the same failure: a fault of the disk, the device or the
// network is "Input/output error" there. 0 for what ends a file rather than fails it.
int read_error_number(DWORD error) {
    switch (error) {
    case ERROR_HANDLE_EOF:
    // The other end of a pipe was closed: its end of file.
    case ERROR_BROKEN_PIPE:
        return 0;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_NO_SYSTEM_RESOURCES:
        return ENOMEM;
    default:
        return EIO;
    }
}

}  // namespace

bool open_input(const PathChar* path, File& input) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory cannot be opened.
    input = CreateFileW(path, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        open_failure = error_number(GetLastError(), path);
        return false;
    }
    return true;
}

const char* open_failure_reason() {
    return std::strerror(open_failure);
}

bool open_output(const PathChar* path, File input, File& output) {
    // Created but not truncated, so that nothing is lost before the check below.
    output = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        return false;
    }
    // A hard or symbolic link to the input leads to the same volume and file index.
    if (same_file(input, output) || (is_regular_file(output) && !SetEndOfFile(output))) {
        CloseHandle(output);
        return false;
    }
    return true;
}

bool is_regular_file(File file) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::size_t read_some(File file, unsigned char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(size), &got, nullptr)) {
        read_failure = read_error_number(GetLastError());
        return 0;
    }
    read_failure = 0;
    return got;
}

bool read_failed() {
    return read_failure != 0;
}

const char* read_failure_reason() {
    return std::strerror(read_failure);
}

bool write_all(File file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) || written == 0) {
            return false;
        }
        bytes += written;
        size -= written;
    }
    return true;
}

bool close_file(File file) {
    return CloseHandle(file) != 0;
}

void remove_file(const PathChar* path) {
    DeleteFileW(path);
}

NewFile create_new_file(const PathChar* path, File& output) {
    output = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output != INVALID_HANDLE_VALUE) {
        return NewFile::created;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewFile::exists : NewFile::failed;
}

bool is_same_file(File a, File b) {
    return same_file(a, b);
}

bool identify_file(File file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) {
        return false;
    }
    identity = FileIdentity{info.dwVolumeSerialNumber,
                            static_cast<unsigned long long>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    return true;
}

bool replace_file(const PathChar* from, const PathChar* to) {
    return MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void print_text(const char* text) {
    print_bytes(text, std::strlen(text));
}

void print_path(const PathChar* path) {
    const int length = static_cast<int>(std::wcslen(path));
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    DWORD written = 0;
    // A console shows every character of the name whatever its code page.
    if (GetConsoleMode(out, &mode) && WriteConsoleW(out, path, static_cast<DWORD>(length), &written, nullptr)) {
        return;
    }
    // A file or a pipe gets UTF-8, which can hold every name, and are the bytes that the Linux
    // build prints for the same name.
    static char utf8[3 * (kLongestPath + 4)];
    const int size = WideCharToMultiByte(CP_UTF8, 0, path, length, utf8, static_cast<int>(sizeof utf8), nullptr, nullptr);
    print_bytes(utf8, size > 0 ? static_cast<std::size_t>(size) : 0);
}

void path_as_utf8(const PathChar* path, char* out, std::size_t room) {
    const int size = room > 1 ? WideCharToMultiByte(CP_UTF8, 0, path, -1, out, static_cast<int>(room), nullptr, nullptr) : 0;
    if (size <= 0 && room > 0) {
        out[0] = '\0';
    }
}

void print_raw(const char* bytes, std::size_t size) {
    // Past the C runtime's text mode, which would put a CR before every LF, CR LF or not.
    if (!write_all(GetStdHandle(STD_OUTPUT_HANDLE), reinterpret_cast<const unsigned char*>(bytes), size)) {
        printing_failed = true;
    }
}

bool standard_output_failed() {
    return printing_failed;
}
