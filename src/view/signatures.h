#pragma once

// The marks by which a file says what it is: the bytes a binary format starts with, and the
// first line of each text format. Whatever tells one kind of file from another asks here.

#include <cstddef>

#include "core/text_bytes.h"

inline constexpr char kJascSignature[] = "JASC-PAL";
inline constexpr char kGimpSignature[] = "GIMP Palette";
// After the ';' that makes it a comment, and any blanks.
inline constexpr char kPaintNetSignature[] = "paint.net Palette File";
inline constexpr char kUtf8ByteOrderMark[] = "\xef\xbb\xbf";

// Whether `bytes`, `size` of them, hold `text` at `at`; with `any_case`, letters compared
// without their case.
inline bool holds_at(const unsigned char* bytes, std::size_t size, std::size_t at, const char* text,
                     bool any_case = false) {
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        if (at + i >= size) {
            return false;
        }
        const auto want = static_cast<unsigned char>(text[i]);
        const unsigned char got = bytes[at + i];
        if (got != want && !(any_case && folded(got) == folded(want))) {
            return false;
        }
    }
    return true;
}

// A RIFF file of form type "PAL ": a RIFF palette, this tool's own output among them.
inline bool starts_riff_palette(const unsigned char* bytes, std::size_t size) {
    return holds_at(bytes, size, 0, "RIFF") && holds_at(bytes, size, 8, "PAL ");
}
