#include "file_kinds.h"

#include <initializer_list>

namespace {

// Whether the bytes alternate as ASCII text in UTF-16 or UTF-32 does: Width bytes to a
// character, one of them non-zero and the others zero, over the first eight bytes.
template <std::size_t Width>
bool wide_ascii(const unsigned char* head, std::size_t size) {
    if (size < 8) {
        return false;
    }
    for (const std::size_t text_at : {std::size_t{0}, Width - 1}) {
        bool all = true;
        for (std::size_t i = 0; i < 8; ++i) {
            all = all && (i % Width == text_at) == (head[i] != 0);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool other_kind_of_file(const unsigned char* head, std::size_t size, FindingKind& kind) {
    if (starts_with(head, size, "\x89PNG\r\n\x1a\n")) {
        kind = FindingKind::png_image;
    } else if (starts_with(head, size, "GIF87a") || starts_with(head, size, "GIF89a")) {
        kind = FindingKind::gif_image;
    } else if (starts_with(head, size, "\xff\xd8\xff")) {
        kind = FindingKind::jpeg_image;
    } else if (starts_with(head, size, "BM") && size >= 10 && (head[6] | head[7] | head[8] | head[9]) == 0) {
        // Its reserved fields, zero in every bitmap, keep a text that begins with "BM" apart.
        kind = FindingKind::bmp_image;
    } else if (starts_with(head, size, "PK\x03\x04") || starts_with(head, size, "PK\x05\x06")) {
        kind = FindingKind::zip_archive;
    } else if (starts_with(head, size, "RIFF") && size >= 12 && std::memcmp(head + 8, "PAL ", 4) == 0) {
        kind = FindingKind::riff_palette;
    } else if (starts_with(head, size, "GIMP Palette")) {
        kind = FindingKind::gimp_palette;
    } else if (starts_with(head, size, "\xff\xfe\0\0", 4) || starts_with(head, size, "\0\0\xfe\xff", 4) ||
               wide_ascii<4>(head, size)) {
        kind = FindingKind::utf32_text;
    } else if (starts_with(head, size, "\xff\xfe") || starts_with(head, size, "\xfe\xff") || wide_ascii<2>(head, size)) {
        kind = FindingKind::utf16_text;
    } else {
        return false;
    }
    return true;
}
