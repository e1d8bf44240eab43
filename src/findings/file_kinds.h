#pragma once

// Other kinds of file than a text palette, told by their first bytes.

#include <cstddef>
#include <cstring>

#include "findings.h"

// Whether `bytes` begin with the `length` bytes of `text`, or with a literal's bytes.
inline bool starts_with(const unsigned char* bytes, std::size_t size, const char* text, std::size_t length) {
    return size >= length && std::memcmp(bytes, text, length) == 0;
}

template <std::size_t N>
bool starts_with(const unsigned char* bytes, std::size_t size, const char (&text)[N]) {
    return starts_with(bytes, size, text, N - 1);
}

// The kind of the file when its first bytes show that it is something else than a text
// palette: an image, an archive, another palette, or text in UTF-16 or UTF-32.
bool other_kind_of_file(const unsigned char* head, std::size_t size, FindingKind& kind);
