#pragma once

// A file's check as the checker and the page make it, from bytes in memory: whole, or cut into
// pieces as the page cuts a file.

#include <algorithm>
#include <cstddef>
#include <string>

#include "fixes/file_check.h"

namespace test_support {

// Static: a check holds the file's first MiB, too much for a stack. Two, for a test that keeps
// one check while it makes another.
inline FileCheck& check_storage(int which) {
    static FileCheck checks[2];
    return checks[which];
}

// Checks `size` bytes in pieces of `piece` bytes (all at once for 0), then the end of the file,
// as far as the check wants them.
inline const FileCheck& check_of(const unsigned char* bytes, std::size_t size, std::size_t piece = 0, int which = 0) {
    FileCheck& check = check_storage(which);
    begin_file_check(check);
    const std::size_t step = piece == 0 ? std::max<std::size_t>(size, 1) : piece;
    bool decided = false;
    for (std::size_t at = 0; !decided && at < size; at += step) {
        decided = check_file_piece(check, bytes + at, std::min(step, size - at), false);
    }
    if (!decided) {
        check_file_piece(check, nullptr, 0, true);
    }
    return check;
}

inline const FileCheck& check_of(const std::string& bytes, std::size_t piece = 0, int which = 0) {
    return check_of(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), piece, which);
}

// The view of `bytes`, the whole of them passed as one piece, for a reading asked directly.
inline const FileView& view_of(const std::string& bytes, int which = 0) {
    FileView& view = check_storage(which).view;
    begin_view(view);
    view_piece(view, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true);
    return view;
}

}  // namespace test_support
