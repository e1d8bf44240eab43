#include "write_fixed.h"

#include "fixes/fixed_name.h"

namespace {

// Appends the ASCII `text` to the path of `length` characters; false where it would not fit.
bool append(PathChar* path, std::size_t& length, std::size_t room, const char* text) {
    for (; *text != '\0'; ++text) {
        if (length + 1 >= room) {
            return false;
        }
        path[length++] = static_cast<PathChar>(*text);
    }
    path[length] = 0;
    return true;
}

bool holds_exactly(File file, const unsigned char* bytes, std::size_t size) {
    unsigned char buffer[4096];
    std::size_t compared = 0;
    for (std::size_t got = 0; (got = read_some(file, buffer, sizeof buffer)) > 0; compared += got) {
        if (got > size - compared) {
            return false;
        }
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] != bytes[compared + i]) {
                return false;
            }
        }
    }
    return compared == size;
}

// Writes the whole file and closes it; where either fails, it removes what it made.
bool write_whole(File file, const PathChar* path, const unsigned char* bytes, std::size_t size) {
    const bool written = write_all(file, bytes, size);
    if (!close_file(file) || !written) {
        remove_file(path);
        return false;
    }
    return true;
}

PathChar temporary[kLongestPath + 16];

// A new file beside `fixed` for --force, under a name that nothing holds yet.
bool write_temporary(const PathChar* fixed, const unsigned char* bytes, std::size_t size) {
    std::size_t base = 0;
    while (fixed[base] != 0 && base < kLongestPath) {
        temporary[base] = fixed[base];
        ++base;
    }
    for (char n = '0'; n <= '9'; ++n) {
        std::size_t length = base;
        const char suffix[] = {'.', n, '.', 't', 'm', 'p', '\0'};
        if (!append(temporary, length, sizeof temporary / sizeof temporary[0], suffix)) {
            return false;
        }
        File file{};
        switch (create_new_file(temporary, file)) {
        case NewFile::created:
            return write_whole(file, temporary, bytes, size);
        case NewFile::exists:
            continue;
        case NewFile::failed:
            return false;
        }
    }
    return false;
}

}  // namespace

bool fixed_path(const PathChar* input, PathChar* out, std::size_t room) {
#if defined(_WIN32)
    return name_of_fix(input, out, room, true);
#else
    return name_of_fix(input, out, room, false);
#endif
}

FixedWrite write_fixed(const PathChar* input, File source, const unsigned char* bytes, std::size_t size, bool force,
                       PathChar* fixed, std::size_t room) {
    if (!fixed_path(input, fixed, room)) {
        return FixedWrite::name_too_long;
    }
    File file{};
    switch (create_new_file(fixed, file)) {
    case NewFile::created:
        return write_whole(file, fixed, bytes, size) ? FixedWrite::written : FixedWrite::failed;
    case NewFile::failed:
        return FixedWrite::failed;
    case NewFile::exists:
        break;
    }
    // Something holds the name: the input under another name, a file of the same bytes, or
    // anything else, a folder or a dangling link among them.
    File existing{};
    if (open_input(fixed, existing)) {
        const bool is_input = is_same_file(source, existing);
        const bool same = !is_input && holds_exactly(existing, bytes, size);
        close_file(existing);
        if (is_input) {
            return FixedWrite::is_the_input;
        }
        if (same) {
            return FixedWrite::unchanged;
        }
    }
    if (!force) {
        return FixedWrite::kept;
    }
    if (!write_temporary(fixed, bytes, size)) {
        return FixedWrite::failed;
    }
    if (!replace_file(temporary, fixed)) {
        remove_file(temporary);
        return FixedWrite::failed;
    }
    return FixedWrite::replaced;
}
