#pragma once

// What the judgements of the findings share: the facts of the reading worked out once, and the
// adding of a finding. Only the findings' own files include it.

#include <cstring>

#include "core/text_bytes.h"
#include "findings.h"
#include "view/signatures.h"

// What the findings work out once of the file's view: what the header declares and how far
// the numbers came, from the record of the reading.
struct ReadingFacts {
    const FileView& view;
    const ReadingRecord& record;
    // The colour count a JASC-PAL header declares, or -1.
    int declared = -1;
    // How many entries make the palette complete: every colour declared, or all 256.
    int complete_at = kPaletteEntries;
    // How many entries got numbers at all: the last of them is entries[read - 1].
    int read = 0;
    // The entry, counted from 0, from which the numbers are shifted off their lines (the
    // header took a colour's number, a sign stood alone, a line held more or fewer than three
    // numbers, 08 was cut), or 256 where they are not.
    int shifted_from = kPaletteEntries;
};

struct Adding {
    Findings& findings;

    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the entries in order, as a Finding holds them.
    Finding& operator()(FindingKind kind, Severity severity, const TextPlace& at, int first_entry = 0,
                        int last_entry = 0) {
        Finding& finding = findings.items[findings.count++];
        finding = Finding{};
        finding.kind = kind;
        finding.severity = severity;
        finding.at = at;
        finding.first_entry = first_entry;
        finding.last_entry = last_entry;
        return finding;
    }
};

// Whether the note's text is exactly `text`.
inline bool is(const TextNote& note, const char* text) {
    const std::size_t length = std::strlen(text);
    return note.length == length && std::memcmp(note.first, text, length) == 0;
}

// A UTF-8 byte order mark at the start of a note, which a signature may follow.
inline std::size_t byte_order_mark(const TextNote& note) {
    return holds_at(note.first, kept(note), 0, kUtf8ByteOrderMark) ? 3 : 0;
}

// An entry that a sign or 0x with no digit after it ended, after which the reading went on.
inline bool stood_alone(const EntryNote& entry) {
    const unsigned char next = entry.held_byte;
    return entry.attempt.length > 0 && entry.held && (is_white_space(next) || next == '+' || next == '-');
}

// Whether the note starts a number the reader would read: digits, after a sign if any.
bool starts_number(const TextNote& note);

// Whether the note is the signature JASC-PAL, after a byte order mark if any.
bool is_signature(const TextNote& note);

// Whether the note begins another palette: JASC-PAL, or a RIFF palette's RIFF and PAL.
bool starts_palette(const TextNote& note);

// Whether the note holds, from its byte `from` on, hexadecimal digits and nothing else, at least
// one of them.
bool all_hex_digits(const TextNote& note, std::size_t from);

// The finding of a file that is no text palette, or a palette of another format, where the view
// found it so or its text holds a control byte before `text_until`, where the palette was
// complete or the text ended. Sets `finding`'s kind and what its sentence needs.
bool other_kind_of_file(const ReadingFacts& reading, std::uint64_t text_until, Finding& finding);

// The header's findings. Returns false where nothing more is worth saying of the file.
bool judge_header(ReadingFacts& reading, Adding& add);

// The findings of the entries' numbers: values, octal and hexadecimal numbers, lines of more or
// fewer than three numbers, signs standing alone. Sets `reading.shifted_from`.
void judge_entries(ReadingFacts& reading, Adding& add);

// The findings of where the reading stopped and what follows it.
void judge_end(const ReadingFacts& reading, Adding& add);
