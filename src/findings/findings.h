#pragma once

// What a conversion did that its user may not have meant, said once for every front end: the
// checker on the command line and the page. Findings are judged from the file's view, the record
// of the reading and the kind of file, never from a reading of their own, and leave the palette
// as it is.

#include <cstddef>
#include <cstdint>

#include "view/file_view.h"

// An error: the file is not a text palette at all. A warning: colours were lost, shifted or
// changed from what the file appears to mean. A note: what the conversion did that a user may
// not expect, and that loses nothing.
enum class Severity : unsigned char { error, warning, note };

enum class FindingKind : unsigned char {
    // Other kinds of file, told by their first bytes.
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
    riff_palette,
    adobe_colour_table,
    adobe_swatches,
    adobe_swatch_exchange,
    gimp_palette,
    paint_net_palette,
    hex_colour_list,
    utf16_text,
    utf32_text,
    not_text,
    // The header.
    utf8_byte_order_mark,
    empty_file,
    no_signature,
    text_before_signature,
    header_run_together,
    // The signature with more after it in its word, which is still the header's first word.
    signature_run_on,
    header_line_missing,
    // The numbers of the entries.
    entry_short_of_numbers,
    line_not_three_numbers,
    minus_between_numbers,
    value_out_of_range,
    octal_number,
    zero_padded_eight_or_nine,
    hexadecimal_number,
    // A byte that no number can start holds the reading; each names the likely cause.
    held_at_separator,
    held_at_fraction,
    held_at_percent,
    held_at_hex_colour,
    held_at_comment,
    held_at_hex_digits,
    held_at_letter,
    held_at_nul,
    held_at_non_ascii,
    held_at_other,
    // The end of the reading, and what follows it.
    text_after_end_of_text,
    second_palette,
    more_than_256_entries,
    text_after_palette,
    fewer_entries_than_declared,
    more_entries_than_declared,
    no_colours,
    last_entry_short_of_numbers,
    fewer_than_256_colours,
    // Palettes of the formats copied from web pages, told as the other kinds of file are; last,
    // so that the kinds before keep their values.
    css_colour_list,
    csv_colour_table,
    json_colour_list,
};

inline constexpr int kFindingKinds = static_cast<int>(FindingKind::json_colour_list) + 1;

struct Finding {
    FindingKind kind;
    Severity severity;
    TextPlace at;
    // The entries it concerns, counted from 1 and both included; 0 and 0 for none.
    int first_entry = 0;
    int last_entry = 0;
    // What its sentence names besides the entries: counts, a value, a byte (one that held the
    // reading, or the one a value is written as), how many more of its kind follow, and text as
    // the file writes it, with the text beside it that the kind names. For a palette of another
    // text format, `value` is 1 where the fix reads its colours (set once the fix is planned).
    long long count = 0;
    long long value = 0;
    long long more = 0;
    unsigned char byte = 0;
    // A number's value as written, whose magnitude `value` holds as 64 unsigned bits.
    bool negative = false;
    TextNote quoted;
    TextNote beside;
};

// At most one finding of each kind, in the order of their places in the file. An error is the
// only finding of its file.
struct Findings {
    Finding items[kFindingKinds];
    int count = 0;
};

// The findings of a file whose view is decided.
void list_findings(const FileView& view, Findings& findings);

// "error", "warning" or "note".
const char* severity_name(Severity severity);

// What an error or a warning advises where the file has a fix: what to do by hand, or to take the
// fix, as the checker's user takes it (huebridge-check --fix) or the page's (the fix below it).
enum class FixAdvice : unsigned char { by_hand, checker_fix, page_fix };

// The finding's one sentence, plain ASCII with no line end, written at `out` with a terminating
// zero and cut short to fit `room`: what happened to the colours, then what to do, as `advice`
// says for an error or a warning. Returns its length.
std::size_t write_sentence(const Finding& finding, char* out, std::size_t room,
                           FixAdvice advice = FixAdvice::by_hand);

// One sentence on the whole file, for the page's list: how many findings of each severity, or
// that the colours were read as written. Written as write_sentence writes.
std::size_t write_summary(const Findings& findings, char* out, std::size_t room);

// Room for any sentence.
inline constexpr std::size_t kSentenceRoom = 400;
