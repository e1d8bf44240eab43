#pragma once

// What a conversion did that its user may not have meant, said once for both front ends: the
// checker on the command line and the page. Findings are drawn from the report of the reading,
// never from a reading of their own, and leave the palette as it is.

#include <cstddef>
#include <cstdint>

#include "palette_report.h"

// An error: the file is not a text palette at all. A warning: colours were lost, shifted or
// changed from what the file appears to mean. A note: what the conversion did that a user may
// not expect.
enum class Severity : unsigned char { error, warning, note };

enum class FindingKind : unsigned char {
    // Other kinds of file, told by their first bytes.
    png_image,
    gif_image,
    jpeg_image,
    bmp_image,
    zip_archive,
    riff_palette,
    gimp_palette,
    utf16_text,
    utf32_text,
    utf8_byte_order_mark,
    empty_file,
    no_signature,
    // A byte that no number can start holds the reading; each names the likely cause.
    held_at_separator,
    held_at_hash,
    held_at_letter,
    held_at_nul,
    held_at_non_ascii,
    held_at_other,
    text_after_end_of_text,
    fewer_entries_than_declared,
    more_entries_than_declared,
    more_than_256_entries,
    no_colours,
    entry_short_of_numbers,
    last_entry_short_of_numbers,
    line_not_three_numbers,
    value_out_of_range,
    octal_number,
    zero_padded_eight_or_nine,
    hexadecimal_number,
    fewer_than_256_colours,
};

inline constexpr int kFindingKinds = static_cast<int>(FindingKind::fewer_than_256_colours) + 1;

struct Finding {
    FindingKind kind;
    Severity severity;
    TextPosition at;
    // The entries it concerns, counted from 1 and both included; 0 and 0 for none.
    int first_entry = 0;
    int last_entry = 0;
    // What its sentence names besides the entries: counts, a value, a byte.
    long long count = 0;
    long long value = 0;
    unsigned char byte = 0;
};

// At most one finding of each kind, in the order of their places in the file. An error is the
// only finding of its file.
struct Findings {
    Finding items[kFindingKinds];
    int count = 0;
};

// A conversion fed piece by piece for its findings: the report, and after it has stopped, a look
// at the text that follows, which the reading never takes.
struct FindingsRun {
    PaletteReport report;
    std::uint64_t offset = 0;  // of the next piece in the input
    // The file's first bytes, by which other kinds of file are told apart.
    unsigned char head[16] = {};
    unsigned head_size = 0;
    // The text after the reading: from which offset it is looked at, where the look stands, and
    // whether it has found a byte that is not white space (at `tail_at`) or the end.
    std::uint64_t tail_from = 0;
    TextPosition tail_at;
    bool tail_done = false;
    bool tail_found = false;
    bool done = false;
};

void begin_findings(FindingsRun& run);

// Reads `bytes`, the input's next piece; `last` says that nothing follows it. Returns whether
// more bytes are wanted: false once the findings are decided, though the file may go on.
bool findings_bytes(FindingsRun& run, const unsigned char* bytes, std::size_t size, bool last);

// The findings of a run that wants no more bytes.
void list_findings(const FindingsRun& run, Findings& findings);

// "error", "warning" or "note".
const char* severity_name(Severity severity);

// The finding's one sentence, plain ASCII with no line end, written at `out` with a terminating
// zero and cut short to fit `room`. Returns its length.
std::size_t write_sentence(const Finding& finding, char* out, std::size_t room);

// Room for any sentence.
inline constexpr std::size_t kSentenceRoom = 320;
