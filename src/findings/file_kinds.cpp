// Other kinds of file than a JASC-PAL text palette, told by their first bytes, their size, or
// the shape of their first words.
#include <initializer_list>

#include "core/text_bytes.h"
#include "judging.h"

namespace {

struct Head {
    const unsigned char* bytes;
    std::size_t size;

    template <std::size_t N>
    [[nodiscard]] bool starts_with(const char (&text)[N], std::size_t at = 0) const {
        return size >= at + N - 1 && std::memcmp(bytes + at, text, N - 1) == 0;
    }

    // Whether it starts with `text` whatever the case of its letters.
    [[nodiscard]] bool starts_with_folded(const char* text, std::size_t at) const {
        for (std::size_t i = 0; text[i] != '\0'; ++i) {
            if (at + i >= size || (bytes[at + i] | 0x20) != (static_cast<unsigned char>(text[i]) | 0x20)) {
                return false;
            }
        }
        return true;
    }
};

// Whether the bytes alternate as ASCII text in UTF-16 or UTF-32 does: Width bytes to a
// character, one of them non-zero and the others zero, over the first eight bytes.
template <std::size_t Width>
bool wide_ascii(const Head& head) {
    if (head.size < 8) {
        return false;
    }
    for (const std::size_t text_at : {std::size_t{0}, Width - 1}) {
        bool all = true;
        for (std::size_t i = 0; i < 8; ++i) {
            all = all && (i % Width == text_at) == (head.bytes[i] != 0);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

bool is_hex_digit(unsigned char byte) {
    return digit_value<16>(byte) < 16;
}

// A colour as colour sites and Paint.NET list them: #RRGGBB, RRGGBB, 0xRRGGBB or AARRGGBB.
bool is_hex_colour(const TextNote& token) {
    const std::size_t from = begins_with(token, "#") ? 1 : begins_with(token, "0x") || begins_with(token, "0X") ? 2 : 0;
    const std::uint64_t digits = token.length - from;
    return (digits == 6 || (digits == 8 && from != 1)) && all_hex_digits(token, from);
}

// The kinds that binary files show in their first bytes.
bool binary_kind(const Head& head, FindingKind& kind) {
    if (head.starts_with("\x89PNG\r\n\x1a\n")) {
        kind = FindingKind::png_image;
    } else if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) {
        kind = FindingKind::gif_image;
    } else if (head.starts_with("\xff\xd8\xff")) {
        kind = FindingKind::jpeg_image;
    } else if (head.starts_with("BM") && head.size >= 10 && (head.bytes[6] | head.bytes[7] | head.bytes[8] | head.bytes[9]) == 0) {
        // Its reserved fields, zero in every bitmap, keep a text that begins with "BM" apart.
        kind = FindingKind::bmp_image;
    } else if (head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06")) {
        kind = FindingKind::zip_archive;
    } else if (head.starts_with("\x1f\x8b")) {
        kind = FindingKind::gzip_archive;
    } else if (head.starts_with("\x7f" "ELF") || (head.starts_with("MZ") && head.size >= 64)) {
        kind = FindingKind::executable;
    } else if (head.starts_with("RIFF") && head.starts_with("PAL ", 8)) {
        kind = FindingKind::riff_palette;
    } else if (head.starts_with("ASEF")) {
        kind = FindingKind::adobe_swatch_exchange;
    } else if (head.size >= 6 && head.bytes[0] == 0 && (head.bytes[1] == 1 || head.bytes[1] == 2) && head.bytes[4] == 0 &&
               head.bytes[5] <= 15) {
        // A version of 1 or 2, a count, then the first colour's colour space, all big-endian.
        kind = FindingKind::adobe_swatches;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool all_hex_digits(const TextNote& note, std::size_t from) {
    if (note.length > sizeof note.first) {
        return false;
    }
    for (std::size_t i = from; i < note.length; ++i) {
        if (!is_hex_digit(note.first[i])) {
            return false;
        }
    }
    return note.length > from;
}

bool other_kind_of_file(const Reading& reading, std::uint64_t text_until, Finding& finding) {
    const ReadingRecord& record = reading.record;
    const Head head{record.head, record.head_size};
    FindingKind& kind = finding.kind;
    finding.severity = Severity::error;
    finding.at = TextPlace{0, 1, 1};
    if (head.starts_with("\xff\xfe\0\0") || head.starts_with("\0\0\xfe\xff") || wide_ascii<4>(head)) {
        kind = FindingKind::utf32_text;
        return true;
    }
    if (head.starts_with("\xff\xfe") || head.starts_with("\xfe\xff") || wide_ascii<2>(head)) {
        kind = FindingKind::utf16_text;
        return true;
    }
    if (binary_kind(head, kind)) {
        return true;
    }
    const bool control = record.first_control >= 0 && static_cast<std::uint64_t>(record.first_control) < text_until;
    // 256 colours of three bytes, with a count and a transparent index after them or not.
    if (control && record.file_ended && (head.size == 768 || head.size == 772)) {
        kind = FindingKind::adobe_colour_table;
        return true;
    }
    if (control) {
        kind = FindingKind::not_text;
        finding.value = record.first_control;
        finding.byte = head.bytes[record.first_control];
        return true;
    }
    const std::size_t text_from = head.starts_with("\xef\xbb\xbf") ? 3 : 0;
    if (head.starts_with("GIMP Palette", text_from)) {
        kind = FindingKind::gimp_palette;
        return true;
    }
    if (head.starts_with_folded(";paint.net", text_from)) {
        kind = FindingKind::paint_net_palette;
        return true;
    }
    // Colours written as hexadecimal digits from the first word on, with no header.
    const TextNote* const tokens = record.tokens;
    if (is_hex_colour(tokens[0]) && is_hex_colour(tokens[1]) && is_hex_colour(tokens[2]) &&
        tokens[1].at.line > tokens[0].at.line && tokens[2].at.line > tokens[1].at.line) {
        kind = FindingKind::hex_colour_list;
        return true;
    }
    return false;
}
