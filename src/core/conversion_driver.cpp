#include "conversion_driver.h"

#include <cstring>
#include <string_view>

namespace {

constexpr PathChar kOutputSuffix[] = {'.', 'm', 's', '\0'};

struct FileSource {
    File file;
    unsigned char buffer[64 * 1024];
};

// Zero-filled at load time, like the conversion below: a static constructor would run on every call.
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

constinit Conversion conversion{};
// Any input path that the system accepts leaves room for the suffix.
PathChar output_path[kLongestPath + std::size(kOutputSuffix)];

// The input path as typed, relative or not, with the suffix: nothing of it is stripped or
// replaced. False where the system could not take so long a path anyway.
bool make_output_path(const PathChar* input_path) {
    const std::size_t input_length = std::char_traits<PathChar>::length(input_path);
    if (input_length + std::size(kOutputSuffix) > std::size(output_path)) {
        return false;
    }
    // The suffix copied next brings the terminating zero.
    std::memcpy(output_path, input_path, input_length * sizeof(PathChar));  // NOLINT(bugprone-not-null-terminated-result)
    std::memcpy(output_path + input_length, kOutputSuffix, sizeof kOutputSuffix);
    return true;
}

}  // namespace

bool open_text_file(const PathChar* path, TextInput& input) {
    if (!open_input(path, input_file.file)) {
        return false;
    }
    input = TextInput{};
    input.refill = refill_from_file;
    input.source = &input_file;
    return true;
}

void close_text_file() {
    close_file(input_file.file);
}

bool open_palette_output(const PathChar* input_path, File input, File& output) {
    return make_output_path(input_path) && open_output(output_path, input, output);
}

bool finish_palette_output(File output, const RiffPalette& palette) {
    const bool regular = is_regular_file(output);
    const bool written = write_all(output, palette.bytes, palette.length);
    if (!close_file(output) || !written) {
        // A short palette would look finished to whoever reads it next; a device or a pipe is
        // not ours to remove.
        if (regular) {
            remove_file(output_path);
        }
        return false;
    }
    return true;
}

Failure convert_file(const PathChar* input_path) {
    TextInput input;
    if (!open_text_file(input_path, input)) {
        return Failure::cannot_open;
    }
    File output{};
    if (!open_palette_output(input_path, input_file.file, output)) {
        close_text_file();
        return Failure::cannot_write;
    }
    begin_conversion(conversion);
    convert(conversion, input);
    close_text_file();
    return finish_palette_output(output, conversion.palette) ? Failure::none : Failure::cannot_write;
}

int exit_status(Failure failure, const PathChar* input_path) {
    switch (failure) {
    case Failure::none:
        return 0;
    case Failure::usage:
        print_text("syntaxe : huebridge <file>.pal\n");
        return 1;
    case Failure::cannot_open:
        print_text("can't open \"");
        print_path(input_path);
        break;
    case Failure::cannot_write:
        print_text("can't write \"");
        print_path(input_path);
        print_path(kOutputSuffix);
        break;
    }
    print_text("\"\n");
    return 1;
}
