#pragma once

// One view of each file, made once as its bytes pass by: the conversion with the record of its
// reading, the file's first bytes kept for whatever must look at them again, the encoding of its
// text and what kind of file it is. The findings and the fixes both read it, in the checker and
// in the page's module alike, so that no file is read twice and no two parts disagree on what
// it holds.

#include <cstddef>
#include <cstdint>

#include "check_run.h"

// No palette comes near this; a fix reads no more, and the view keeps one byte past it, so
// that a larger file is known to be larger.
inline constexpr std::size_t kMostFixBytes = std::size_t{1024} * 1024;
inline constexpr std::size_t kViewBytes = kMostFixBytes + 1;

// How much of the file's start decides its kind.
inline constexpr std::size_t kHeadBytes = 1024;

enum class TextEncoding : unsigned char { ascii, utf8_byte_order_mark, utf16_le, utf16_be, utf32_le, utf32_be };

// What a file is, told from its first bytes in one place and in this order: the byte order mark
// or the zeros of wide text, the marks of binary formats, the size and bytes of a colour table,
// then the first lines of the text formats (GIMP's signature, then the bracket of JSON, a CSV
// header and CSS colours, then Paint.NET's and the hex colours' lines). Text that is none of those is read as JASC-PAL,
// whatever it holds.
enum class FileKind : unsigned char {
    jasc_text,
    gimp,
    paint_net,
    hex_list,
    css_colours,
    csv_table,
    json_colours,
    adobe_table,
    riff_palette,
    adobe_swatches,
    adobe_swatch_exchange,
    png_image,
    gif_image,
    jpeg_image,
    bmp_image,
    tiff_image,
    webp_image,
    zip_archive,
    gzip_archive,
    other_archive,
    executable,
};

// The kinds that are text of another palette format than JASC-PAL.
inline bool is_text_kind(FileKind kind) {
    return kind == FileKind::gimp || kind == FileKind::paint_net || kind == FileKind::hex_list ||
           kind == FileKind::css_colours || kind == FileKind::csv_table || kind == FileKind::json_colours;
}

struct FileView {
    CheckRun run;
    unsigned char bytes[kViewBytes];
    std::size_t size = 0;
    // How many bytes of the file have passed; the file ends after them once `all_passed`.
    std::uint64_t passed = 0;
    bool all_passed = false;
    TextEncoding encoding = TextEncoding::ascii;
    // Where the text starts: past the byte order mark, if any.
    std::size_t text_from = 0;
    FileKind kind = FileKind::jasc_text;
    // The reading is done and the kind decided: later pieces only add to `bytes`.
    bool decided = false;
};

// Starts the view of a new file.
void begin_view(FileView& view);

// Takes the next piece of the file, after which it ends where it is the `last`. Returns true
// once the reading is done, and the view holds the file's head, or the whole of a smaller file:
// the kind is decided then. Pieces after that are only kept, up to kViewBytes.
bool view_piece(FileView& view, const unsigned char* bytes, std::size_t size, bool last);

// Whether the view holds the whole file, or as much of it as any reading of it takes.
inline bool holds_all_it_keeps(const FileView& view) {
    return view.all_passed || view.size == kViewBytes;
}

// Whether the view holds the whole file.
inline bool holds_whole_file(const FileView& view) {
    return view.all_passed && view.passed == view.size;
}

// Whether a text encoding has more than one byte to a character.
inline bool is_wide(TextEncoding encoding) {
    return encoding != TextEncoding::ascii && encoding != TextEncoding::utf8_byte_order_mark;
}

// Decides the file's encoding and kind from its first bytes; view_piece calls it once.
void decide_kind(FileView& view);
