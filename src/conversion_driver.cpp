#include "conversion_driver.h"

#include <cstring>
#include <string_view>

#include "file_system.h"

namespace {

constexpr PathChar kOutputSuffix[] = {'.', 'm', 's', '\0'};
constexpr PathChar kNoSuffix[] = {'\0'};

enum class Failure { usage, cannot_open, cannot_write };

// Prints the one message of a failure and gives the exit status; `path` followed by
// `suffix` names the file concerned.
int fail(Failure failure, const PathChar* path = nullptr, const PathChar* suffix = kNoSuffix) {
    switch (failure) {
    case Failure::usage:
        print_text("syntaxe : huebridge <file>.pal\n");
        return 1;
    case Failure::cannot_open:
        print_text("can't open \"");
        break;
    case Failure::cannot_write:
        print_text("can't write \"");
        break;
    }
    print_path(path);
    print_path(suffix);
    print_text("\"\n");
    return 1;
}

struct FileSource {
    File file;
    unsigned char buffer[64 * 1024];
};

// Zero-filled at load time, like the palette below: a static constructor would run on every call.
constinit FileSource input_file{};

bool refill_from_file(TextInput& input) {
    auto& source = *static_cast<FileSource*>(input.source);
    // A read error ends the input like the end of the file does.
    const std::size_t got = read_some(source.file, source.buffer, sizeof source.buffer);
    if (got == 0) {
        return false;
    }
    input.next = source.buffer;
    input.end = source.buffer + got;
    return true;
}

constinit RiffPalette palette{};
// Any input path that the system accepts leaves room for the suffix.
PathChar output_path[kLongestPath + std::size(kOutputSuffix)];

}  // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    if (argc != 2) {
        return fail(Failure::usage);
    }
    const PathChar* const input_path = argv[1];

    if (!open_input(input_path, input_file.file)) {
        return fail(Failure::cannot_open, input_path);
    }

    // The input path is as typed, relative or not; nothing of it is stripped or replaced.
    const std::size_t input_length = std::char_traits<PathChar>::length(input_path);
    File output{};
    bool opened = false;
    if (input_length + std::size(kOutputSuffix) <= std::size(output_path)) {
        // The suffix copied next brings the terminating zero.
        std::memcpy(output_path, input_path, input_length * sizeof(PathChar));  // NOLINT(bugprone-not-null-terminated-result)
        std::memcpy(output_path + input_length, kOutputSuffix, sizeof kOutputSuffix);
        opened = open_output(output_path, input_file.file, output);
    }
    if (!opened) {
        close_file(input_file.file);
        return fail(Failure::cannot_write, input_path, kOutputSuffix);
    }
    const bool regular = is_regular_file(output);

    TextInput input;
    input.refill = refill_from_file;
    input.source = &input_file;
    convert_palette(input, palette);
    close_file(input_file.file);

    const bool written = write_all(output, palette.bytes, palette.length);
    if (!close_file(output) || !written) {
        // A short palette would look finished to whoever reads it next.
        if (regular) {
            remove_file(output_path);
        }
        return fail(Failure::cannot_write, output_path);
    }
    return 0;
}
