#include "file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

int open_failure = 0;
// The error of the last read_some, 0 where it did not fail.
int read_failure = 0;

}  // namespace

bool open_input(const PathChar* path, File& input) {
    input = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (input < 0) {
        open_failure = errno;
        return false;
    }
    // Opening a directory for reading can succeed; reading it cannot.
    struct stat status {};
    if (fstat(input, &status) != 0 || S_ISDIR(status.st_mode)) {
        open_failure = S_ISDIR(status.st_mode) ? EISDIR : errno;
        close(input);
        return false;
    }
    return true;
}

const char* open_failure_reason() {
    return std::strerror(open_failure);
}

bool open_output(const PathChar* path, File input, File& output) {
    // A write beyond a file-size limit (a shell's `ulimit -f`) raises SIGXFSZ, whose default ends
    // the process before anything is reported; ignored, the write fails like any other.
    (void)std::signal(SIGXFSZ, SIG_IGN);
    // Created but not truncated, so that nothing is lost before the check below.
    output = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (output < 0) {
        return false;
    }
    struct stat input_status {};
    struct stat output_status {};
    const bool refused = fstat(input, &input_status) != 0 || fstat(output, &output_status) != 0 ||
        (output_status.st_dev == input_status.st_dev && output_status.st_ino == input_status.st_ino) ||
        (S_ISREG(output_status.st_mode) && ftruncate(output, 0) != 0);
    if (refused) {
        close(output);
        return false;
    }
    return true;
}

bool is_regular_file(File file) {
    struct stat status {};
    return fstat(file, &status) == 0 && S_ISREG(status.st_mode);
}

std::size_t read_some(File file, unsigned char* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = read(file, buffer, size);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        read_failure = errno;
        return 0;
    }
    read_failure = 0;
    return static_cast<std::size_t>(got);
}

bool read_failed() {
    return read_failure != 0;
}

const char* read_failure_reason() {
    return std::strerror(read_failure);
}

bool write_all(File file, const unsigned char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(file, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool close_file(File file) {
    return close(file) == 0;
}

void remove_file(const PathChar* path) {
    unlink(path);
}

NewFile create_new_file(const PathChar* path, File& output) {
    // As for open_output: a write past a file-size limit fails rather than ends the process.
    (void)std::signal(SIGXFSZ, SIG_IGN);
    output = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (output >= 0) {
        return NewFile::created;
    }
    return errno == EEXIST ? NewFile::exists : NewFile::failed;
}

bool is_same_file(File a, File b) {
    struct stat a_status {};
    struct stat b_status {};
    return fstat(a, &a_status) == 0 && fstat(b, &b_status) == 0 && a_status.st_dev == b_status.st_dev &&
           a_status.st_ino == b_status.st_ino;
}

bool identify_file(File file, FileIdentity& identity) {
    struct stat status {};
    if (fstat(file, &status) != 0) {
        return false;
    }
    identity = FileIdentity{static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino)};
    return true;
}

bool replace_file(const PathChar* from, const PathChar* to) {
    return std::rename(from, to) == 0;
}

namespace {

bool printing_failed = false;

}  // namespace

void print_text(const char* text) {
    if (!write_all(STDOUT_FILENO, reinterpret_cast<const unsigned char*>(text), std::strlen(text))) {
        printing_failed = true;
    }
}

void print_path(const PathChar* path) {
    print_text(path);
}

void path_as_utf8(const PathChar* path, char* out, std::size_t room) {
    // The system's names are bytes, UTF-8 on every system in use.
    std::size_t length = 0;
    for (; path[length] != '\0' && length + 1 < room; ++length) {
        out[length] = path[length];
    }
    if (room > 0) {
        out[length] = '\0';
    }
}

void print_raw(const char* bytes, std::size_t size) {
    if (!write_all(STDOUT_FILENO, reinterpret_cast<const unsigned char*>(bytes), size)) {
        printing_failed = true;
    }
}

bool standard_output_failed() {
    return printing_failed;
}
