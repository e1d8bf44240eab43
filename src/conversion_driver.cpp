#include "conversion_driver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr char kOutputSuffix[] = ".ms";

enum class Failure { usage, cannot_open, cannot_write };

bool write_all(int fd, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    while (size > 0) {
        const ssize_t written = write(fd, p, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        p += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

void print(const char* text) {
    // Nothing more can be reported if standard output itself fails.
    (void)write_all(STDOUT_FILENO, text, std::strlen(text));
}

// Prints the one message of a failure and gives the exit status; `path` followed by
// `suffix` names the file concerned.
int fail(Failure failure, const char* path = "", const char* suffix = "") {
    switch (failure) {
    case Failure::usage:
        print("syntaxe : huebridge <file>.pal\n");
        return 1;
    case Failure::cannot_open:
        print("can't open \"");
        break;
    case Failure::cannot_write:
        print("can't write \"");
        break;
    }
    print(path);
    print(suffix);
    print("\"\n");
    return 1;
}

struct FileSource {
    int fd;
    unsigned char buffer[64 * 1024];
};

// Zero-filled at load time, like the palette below: a static constructor would run on every call.
constinit FileSource input_file{};

bool refill_from_file(TextInput& input) {
    auto& file = *static_cast<FileSource*>(input.source);
    ssize_t got;
    do {
        got = read(file.fd, file.buffer, sizeof file.buffer);
    } while (got < 0 && errno == EINTR);
    // A read error ends the input like the end of the file does.
    if (got <= 0) {
        return false;
    }
    input.next = file.buffer;
    input.end = file.buffer + got;
    return true;
}

// Opens the output without truncating it, so that an output that turns out to be the input
// itself (through a link) can be refused before anything is lost.
int open_output(const char* path, const struct stat& input_status, struct stat& output_status) {
    const int fd = open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return -1;
    }
    const bool refused = fstat(fd, &output_status) != 0 ||
        (output_status.st_dev == input_status.st_dev && output_status.st_ino == input_status.st_ino) ||
        (S_ISREG(output_status.st_mode) && ftruncate(fd, 0) != 0);
    if (refused) {
        close(fd);
        return -1;
    }
    return fd;
}

constinit RiffPalette palette{};
char output_path[PATH_MAX + sizeof kOutputSuffix];

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return fail(Failure::usage);
    }
    const char* const input_path = argv[1];

    struct stat input_status {};
    input_file.fd = open(input_path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (input_file.fd < 0) {
        return fail(Failure::cannot_open, input_path);
    }
    // Opening a directory for reading can succeed; reading it cannot.
    if (fstat(input_file.fd, &input_status) != 0 || S_ISDIR(input_status.st_mode)) {
        close(input_file.fd);
        return fail(Failure::cannot_open, input_path);
    }

    // The input path is as typed, relative or not; nothing of it is stripped or replaced.
    const std::size_t input_length = std::strlen(input_path);
    struct stat output_status {};
    int output = -1;
    if (input_length + sizeof kOutputSuffix <= sizeof output_path) {
        std::memcpy(output_path, input_path, input_length);
        std::memcpy(output_path + input_length, kOutputSuffix, sizeof kOutputSuffix);
        output = open_output(output_path, input_status, output_status);
    }
    if (output < 0) {
        close(input_file.fd);
        return fail(Failure::cannot_write, input_path, kOutputSuffix);
    }

    TextInput input;
    input.refill = refill_from_file;
    input.source = &input_file;
    convert_palette(input, palette);
    close(input_file.fd);

    const bool written = write_all(output, palette.bytes, palette.length);
    if (close(output) != 0 || !written) {
        // A short palette would look finished to whoever reads it next.
        if (S_ISREG(output_status.st_mode)) {
            unlink(output_path);
        }
        return fail(Failure::cannot_write, output_path);
    }
    return 0;
}
