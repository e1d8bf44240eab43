// What kind of file a view holds, decided once from its first bytes: the byte order mark, the
// marks of the binary formats, wide text told by its zeros, a colour table by its size and its
// bytes; a text of none of those is then told by its first lines (text_kind.cpp).
#include <algorithm>
#include <initializer_list>

#include "file_view.h"
#include "signatures.h"
#include "text_kind.h"

namespace {

struct Head {
    const unsigned char* bytes;
    std::size_t size;

    [[nodiscard]] bool holds(const char* text, std::size_t at = 0) const { return holds_at(bytes, size, at, text); }
    // The marks of binary formats hold NUL bytes, which a C string cannot.
    template <std::size_t N>
    [[nodiscard]] bool holds_bytes(const char (&text)[N], std::size_t at = 0) const {
        if (size < at + N - 1) {
            return false;
        }
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (bytes[at + i] != static_cast<unsigned char>(text[i])) {
                return false;
            }
        }
        return true;
    }
};

// UTF-32's little-endian mark begins with UTF-16's, so it is tried first.
bool byte_order_mark(const Head& head, TextEncoding& encoding, std::size_t& length) {
    struct Mark {
        const char* bytes;
        std::size_t length;
        TextEncoding encoding;
    };
    static constexpr Mark kMarks[] = {
        {"\xff\xfe\0\0", 4, TextEncoding::utf32_le}, {"\0\0\xfe\xff", 4, TextEncoding::utf32_be},
        {kUtf8ByteOrderMark, 3, TextEncoding::utf8_byte_order_mark}, {"\xff\xfe", 2, TextEncoding::utf16_le},
        {"\xfe\xff", 2, TextEncoding::utf16_be},
    };
    for (const Mark& mark : kMarks) {
        bool same = head.size >= mark.length;
        for (std::size_t i = 0; same && i < mark.length; ++i) {
            same = head.bytes[i] == static_cast<unsigned char>(mark.bytes[i]);
        }
        if (same) {
            encoding = mark.encoding;
            length = mark.length;
            return true;
        }
    }
    return false;
}

// Whether the bytes alternate as ASCII text does in `width` bytes to a character, the
// character's byte first (little-endian) or last; where `padded`, characters of all zeros may
// end them, as NUL padding.
bool wide_ascii(const unsigned char* bytes, std::size_t size, std::size_t width, bool little_endian, bool padded) {
    const std::size_t text_at = little_endian ? 0 : width - 1;
    if (size < 8 || size % width != 0) {
        return false;
    }
    bool in_padding = false;
    for (std::size_t at = 0; at < size; at += width) {
        bool zero = true;
        for (std::size_t i = 0; i < width; ++i) {
            zero = zero && bytes[at + i] == 0;
        }
        if (padded && zero && at >= 8) {
            in_padding = true;
            continue;
        }
        for (std::size_t i = 0; i < width; ++i) {
            if (in_padding || (i == text_at) != (bytes[at + i] != 0)) {
                return false;
            }
        }
    }
    return true;
}

// Wide text without a mark, told by the zeros of its first eight bytes; a file of a colour
// table's size must be wide text throughout, since any bytes make a table.
bool wide_text(const FileView& view, bool table_size, TextEncoding& encoding) {
    struct Wide {
        std::size_t width;
        bool little_endian;
        TextEncoding encoding;
    };
    static constexpr Wide kWide[] = {{4, true, TextEncoding::utf32_le}, {4, false, TextEncoding::utf32_be},
                                     {2, true, TextEncoding::utf16_le}, {2, false, TextEncoding::utf16_be}};
    // A shorter file is never wide text: past its end the view holds what an earlier file left.
    const std::size_t size = table_size ? view.size : std::min(view.size, std::size_t{8});
    for (const Wide& wide : kWide) {
        if (wide_ascii(view.bytes, size, wide.width, wide.little_endian, table_size)) {
            encoding = wide.encoding;
            return true;
        }
    }
    return false;
}

// A program: Linux's ELF, a Windows program's MZ that points to its PE header, a Mac's Mach-O,
// a WebAssembly module.
bool executable(const Head& head) {
    if (head.holds_bytes("\x7f" "ELF") || head.holds_bytes("\0asm") || head.holds_bytes("\xfe\xed\xfa\xce") ||
        head.holds_bytes("\xfe\xed\xfa\xcf") || head.holds_bytes("\xce\xfa\xed\xfe") ||
        head.holds_bytes("\xcf\xfa\xed\xfe")) {
        return true;
    }
    if (!head.holds("MZ") || head.size < 64) {
        return false;
    }
    const std::size_t pe = static_cast<std::size_t>(head.bytes[60]) | static_cast<std::size_t>(head.bytes[61]) << 8;
    return head.bytes[62] == 0 && head.bytes[63] == 0 && head.holds_bytes("PE\0\0", pe);
}

// Adobe's swatches, all big-endian: version 1, a count of colours of ten bytes each, then the
// end or the same colours again in version 2; or version 2 alone, its colours named, so longer.
// Each colour starts with its colour space, 0 to 15.
bool adobe_swatches(const Head& head) {
    if (head.size < 6 || head.bytes[0] != 0 || head.bytes[4] != 0 || head.bytes[5] > 15) {
        return false;
    }
    const std::size_t count = std::size_t{head.bytes[2]} << 8 | head.bytes[3];
    const std::size_t end = 4 + 10 * count;
    if (head.bytes[1] == 1) {
        return end == head.size || (end + 4 <= head.size && head.bytes[end] == 0 && head.bytes[end + 1] == 2 &&
                                    head.bytes[end + 2] == head.bytes[2] && head.bytes[end + 3] == head.bytes[3]);
    }
    return head.bytes[1] == 2 && 4 + 14 * count <= head.size;
}

// The kinds that binary files show in their first bytes.
bool binary_kind(const Head& head, FileKind& kind) {
    if (head.holds("\x89PNG\r\n\x1a\n")) {
        kind = FileKind::png_image;
    } else if (head.holds("GIF87a") || head.holds("GIF89a")) {
        kind = FileKind::gif_image;
    } else if (head.holds("\xff\xd8\xff")) {
        kind = FileKind::jpeg_image;
    } else if (head.holds("BM") && head.size >= 10 && (head.bytes[6] | head.bytes[7] | head.bytes[8] | head.bytes[9]) == 0) {
        // Its reserved fields, zero in every bitmap, keep a text that begins with "BM" apart.
        kind = FileKind::bmp_image;
    } else if (head.holds_bytes("II*\0") || head.holds_bytes("MM\0*")) {
        kind = FileKind::tiff_image;
    } else if (head.holds("RIFF") && head.holds("WEBP", 8)) {
        kind = FileKind::webp_image;
    } else if (head.holds("PK\x03\x04") || head.holds("PK\x05\x06")) {
        kind = FileKind::zip_archive;
    } else if (head.holds("\x1f\x8b")) {
        kind = FileKind::gzip_archive;
    } else if (head.holds("7z\xbc\xaf\x27\x1c") || head.holds("Rar!\x1a\x07") || head.holds_bytes("\xfd" "7zXZ\0")) {
        kind = FileKind::other_archive;
    } else if (executable(head)) {
        kind = FileKind::executable;
    } else if (starts_riff_palette(head.bytes, head.size)) {
        kind = FileKind::riff_palette;
    } else if (head.holds("ASEF")) {
        kind = FileKind::adobe_swatch_exchange;
    } else if (adobe_swatches(head)) {
        kind = FileKind::adobe_swatches;
    } else {
        return false;
    }
    return true;
}

// 256 colours of three bytes, with a count and a transparent index after them or not. Any bytes
// make one, so only what a text never has tells it from a text of that size: a control byte
// before any padding that ends the text, or bytes above 0x7F with no line end among them.
bool colour_table(const FileView& view) {
    if (!holds_whole_file(view) || (view.size != 768 && view.size != 772)) {
        return false;
    }
    std::size_t text_end = 0;  // just past the last byte of text; 0 where there is none
    bool line_end = false;
    bool high = false;
    for (std::size_t i = 0; i < view.size; ++i) {
        const unsigned char byte = view.bytes[i];
        if (!is_padding(byte) && !is_white_space(byte)) {
            text_end = i + 1;
        }
        line_end = line_end || byte == '\n' || byte == '\r';
        high = high || byte >= 0x80;
    }
    for (std::size_t i = 0; i < view.size; ++i) {
        if (is_control_byte(view.bytes[i]) && !(view.bytes[i] == 0 && text_end > 0 && i >= text_end)) {
            return true;
        }
    }
    return high && !line_end;
}

// Whether a byte order mark says what a file is. Any bytes make a colour table, whose first
// colour may begin as a mark does: a file of a table's size is text by its mark only where the
// rest is wide text throughout, or, after UTF-8's mark, no table.
bool mark_holds(const FileView& view, TextEncoding encoding, std::size_t mark, bool table_size) {
    if (!table_size) {
        return true;
    }
    const unsigned char* const text = view.bytes + mark;
    const std::size_t size = view.size - mark;
    switch (encoding) {
    case TextEncoding::utf16_le:
    case TextEncoding::utf16_be:
        return wide_ascii(text, size, 2, encoding == TextEncoding::utf16_le, true);
    case TextEncoding::utf32_le:
    case TextEncoding::utf32_be:
        return wide_ascii(text, size, 4, encoding == TextEncoding::utf32_le, true);
    case TextEncoding::ascii:
    case TextEncoding::utf8_byte_order_mark:
        break;
    }
    return !colour_table(view);
}

}  // namespace

void decide_kind(FileView& view) {
    const Head head{view.bytes, view.size};
    const bool table_size = holds_whole_file(view) && (view.size == 768 || view.size == 772);
    view.encoding = TextEncoding::ascii;
    view.text_from = 0;
    view.kind = FileKind::jasc_text;
    TextEncoding encoding = TextEncoding::ascii;
    std::size_t mark = 0;
    if (byte_order_mark(head, encoding, mark) && mark_holds(view, encoding, mark, table_size)) {
        view.encoding = encoding;
        view.text_from = mark;
    } else if (binary_kind(head, view.kind)) {
        return;
    } else if (wide_text(view, table_size, encoding)) {
        view.encoding = encoding;
    } else if (colour_table(view)) {
        view.kind = FileKind::adobe_table;
        return;
    }
    view.kind = text_kind(view);
}
