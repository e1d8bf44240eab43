// The findings of a file that is no JASC-PAL text palette: the kind the view decided, or text
// that holds a byte no text holds.
#include <algorithm>

#include "judging.h"

namespace {

// Leaves finding as it was for jasc_text, the one kind that returns false. The switch has no
// default label, so a compiler that warns of unhandled enumerators can point here when FileKind
// grows.
bool finding_of_kind(FileKind kind, FindingKind& finding) {
    switch (kind) {
    case FileKind::jasc_text:
        return false;
    case FileKind::gimp:
        finding = FindingKind::gimp_palette;
        break;
    case FileKind::paint_net:
        finding = FindingKind::paint_net_palette;
        break;
    case FileKind::hex_list:
        finding = FindingKind::hex_colour_list;
        break;
    case FileKind::css_colours:
        finding = FindingKind::css_colour_list;
        break;
    case FileKind::csv_table:
        finding = FindingKind::csv_colour_table;
        break;
    case FileKind::json_colours:
        finding = FindingKind::json_colour_list;
        break;
    case FileKind::adobe_table:
        finding = FindingKind::adobe_colour_table;
        break;
    case FileKind::riff_palette:
        finding = FindingKind::riff_palette;
        break;
    case FileKind::adobe_swatches:
        finding = FindingKind::adobe_swatches;
        break;
    case FileKind::adobe_swatch_exchange:
        finding = FindingKind::adobe_swatch_exchange;
        break;
    case FileKind::png_image:
        finding = FindingKind::png_image;
        break;
    case FileKind::gif_image:
        finding = FindingKind::gif_image;
        break;
    case FileKind::jpeg_image:
        finding = FindingKind::jpeg_image;
        break;
    case FileKind::bmp_image:
        finding = FindingKind::bmp_image;
        break;
    case FileKind::tiff_image:
        finding = FindingKind::tiff_image;
        break;
    case FileKind::webp_image:
        finding = FindingKind::webp_image;
        break;
    case FileKind::zip_archive:
        finding = FindingKind::zip_archive;
        break;
    case FileKind::gzip_archive:
        finding = FindingKind::gzip_archive;
        break;
    case FileKind::other_archive:
        finding = FindingKind::other_archive;
        break;
    case FileKind::executable:
        finding = FindingKind::executable;
        break;
    }
    return true;
}

}  // namespace

bool all_hex_digits(const TextNote& note, std::size_t from) {
    // A note's length may exceed the bytes it keeps, and digits that were not kept cannot be
    // checked, so such a token fails.
    if (note.length > sizeof note.first) {
        return false;
    }
    for (std::size_t i = from; i < note.length; ++i) {
        if (!is_hex_digit(note.first[i])) {
            return false;
        }
    }
    // At least one digit must follow: a lone # with from 1 has length 1, skips the loop and gives
    // false.
    return note.length > from;
}

bool other_kind_of_file(const ReadingFacts& reading, std::uint64_t text_until, Finding& finding) {
    const FileView& view = reading.view;
    // Severity and place are written even when the result is false, so the finding counts for the
    // caller on true alone. The place stays the file's start also for not_text, whose offset goes
    // into value.
    finding.severity = Severity::error;
    finding.at = TextPlace{0, 1, 1};
    // Must come before the scan for control bytes: ASCII characters in UTF-16 or UTF-32 bring NUL
    // bytes, which would make it not_text.
    if (view.encoding == TextEncoding::utf32_le || view.encoding == TextEncoding::utf32_be) {
        finding.kind = FindingKind::utf32_text;
        return true;
    }
    if (view.encoding == TextEncoding::utf16_le || view.encoding == TextEncoding::utf16_be) {
        finding.kind = FindingKind::utf16_text;
        return true;
    }
    // Binary kinds are settled here, as control bytes are normal in them. Text kinds go on to the
    // scan, so one that holds a control byte is reported as not_text.
    if (view.kind != FileKind::jasc_text && !is_text_kind(view.kind)) {
        return finding_of_kind(view.kind, finding.kind);
    }
    // The first byte among the head's that no text holds, where the palette's text is not over
    // by then. NUL bytes after the text, with nothing after them but more padding, are padding,
    // as old systems left it.
    const std::size_t head = std::min(view.size, kHeadBytes);
    // The value head stands for none found. The caller's text_until is at most head, so the test
    // after the loop then fails and bytes[control] is not read past the head.
    std::size_t control = head;
    std::size_t last_text = head;
    for (std::size_t i = 0; i < head; ++i) {
        const unsigned char byte = view.bytes[i];
        if (control == head && is_control_byte(byte)) {
            control = i;
        }
        if (!is_padding(byte) && !is_white_space(byte)) {
            last_text = i;
        }
    }
    if (control < text_until) {
        // Take "0 0 0", a line feed and two NULs: control is 6 and last_text 4, so the NULs are
        // padding. A letter at offset 8 makes last_text 8, and with text_until above 6 the file is
        // not_text with value 6.
        const bool padding = view.bytes[control] == 0 && last_text < control;
        if (!padding) {
            finding.kind = FindingKind::not_text;
            finding.value = static_cast<long long>(control);
            finding.byte = view.bytes[control];
            return true;
        }
    }
    return finding_of_kind(view.kind, finding.kind);
}
