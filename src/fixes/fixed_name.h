#pragma once

#include <cstddef>

// The name of a file's fix: the file's name without its last extension, then ".fixed.pal", in
// the same folder: sunset.gpl gives sunset.fixed.pal, sprites.pal sprites.fixed.pal, x
// x.fixed.pal. A dot that starts the name, or stands in a folder's name, is no extension.
// Folders end at '/', and where `windows` says so at '\' and ':' too. False where the name
// would not fit `room`, terminating zero included.
template <typename Char>
bool name_of_fix(const Char* input, Char* out, std::size_t room, bool windows) {
    const auto separates = [windows](Char c) { return c == '/' || (windows && (c == '\\' || c == ':')); };
    std::size_t length = 0;
    std::size_t name = 0;
    std::size_t dot = 0;
    for (; input[length] != 0; ++length) {
        if (length + 1 >= room) {
            return false;
        }
        out[length] = input[length];
        if (separates(input[length])) {
            name = length + 1;
            dot = 0;
        } else if (input[length] == '.' && length > name) {
            dot = length;
        }
    }
    if (dot != 0) {
        length = dot;
    }
    for (const char* extension = ".fixed.pal"; *extension != '\0'; ++extension) {
        if (length + 1 >= room) {
            return false;
        }
        out[length++] = static_cast<Char>(*extension);
    }
    out[length] = 0;
    return true;
}
