// Findings judged from the record of a reading. The reading rules are the reader's alone: what
// is judged here is what the reader met and did, as the record keeps it.
#include "findings.h"

#include <algorithm>
#include <tuple>

#include "core/text_bytes.h"
#include "judging.h"
#include "view/signatures.h"

namespace {

// The colour count of a JASC-PAL header: a decimal number of at most four digits, or -1.
int declared_count(const TextNote& token) {
    if (token.length == 0 || token.length > 4) {
        return -1;
    }
    int count = 0;
    for (std::size_t i = 0; i < token.length; ++i) {
        if (!is_digit(token.first[i])) {
            return -1;
        }
        count = count * 10 + static_cast<int>(digit_value<10>(token.first[i]));
    }
    return count;
}

// The signature with the version run into it: JASC-PAL0100.
bool is_run_together(const TextNote& token) {
    const std::size_t from = byte_order_mark(token);
    return token.length > from + 8 && holds_at(token.first, kept(token), from, kJascSignature);
}

// The signature in other letters than capitals: jasc-pal.
bool is_folded_signature(const TextNote& token) {
    const std::size_t from = byte_order_mark(token);
    return token.length == from + 8 && holds_at(token.first, kept(token), from, kJascSignature, true);
}

// The header's third token shares a line with the first colour, whose numbers run on to the next
// line: the header took a number that was meant as the colour's.
bool header_took_a_colour(const ReadingRecord& record) {
    const EntryNote& first = record.entries[0];
    return first.result == 3 && record.tokens[2].at.line == first.numbers[0].text.at.line &&
           first.numbers[2].text.at.line > first.numbers[0].text.at.line;
}

// How many of the header's tokens look like numbers meant as a colour's components.
int numbers_in_header(const ReadingRecord& record) {
    int count = 0;
    while (count < 3 && starts_number(record.tokens[count])) {
        ++count;
    }
    return count;
}

// Where the palette's text is complete or has ended: the text's first bytes are judged up to
// there, and what follows may be padding of any kind.
std::uint64_t text_until(const ReadingFacts& reading) {
    const ReadingRecord& record = reading.record;
    std::uint64_t until = std::min(reading.view.size, kHeadBytes);
    if (record.ended_at_end_of_text) {
        until = std::min(until, record.ended_at.offset);
    }
    const EntryNote& completing = record.entries[reading.complete_at - 1];
    if (completing.result == 3) {
        const TextNote& last = completing.numbers[2].text;
        until = std::min(until, last.at.offset + last.length);
    }
    return until;
}

// A JASC-PAL line below the first, among the file's first bytes.
bool signature_below(const FileView& view) {
    const std::size_t head = std::min(view.size, kHeadBytes);
    for (std::size_t i = 1; i < head; ++i) {
        const unsigned char before = view.bytes[i - 1];
        if ((before == '\n' || before == '\r') && holds_at(view.bytes, head, i, kJascSignature)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool starts_number(const TextNote& note) {
    const std::size_t size = kept(note);
    const std::size_t sign = size > 0 && (note.first[0] == '+' || note.first[0] == '-') ? 1 : 0;
    return size > sign && is_digit(note.first[sign]);
}

bool is_signature(const TextNote& note) {
    const std::size_t from = byte_order_mark(note);
    return note.length == from + 8 && holds_at(note.first, kept(note), from, kJascSignature);
}

bool starts_palette(const TextNote& note) {
    // A token ends at the blank of "PAL ".
    return is_signature(note) || (holds_at(note.first, kept(note), 0, "RIFF") && holds_at(note.first, kept(note), 8, "PAL"));
}

bool judge_header(ReadingFacts& reading, Adding& add) {
    const ReadingRecord& record = reading.record;
    const TextNote* const tokens = record.tokens;
    const TextNote& signature = tokens[0];
    if (signature.length == 0) {
        add(FindingKind::empty_file, Severity::warning, record.ended_at, 1, kPaletteEntries);
        return false;
    }
    if (is_signature(signature) || is_folded_signature(signature)) {
        if (byte_order_mark(signature) != 0) {
            add(FindingKind::utf8_byte_order_mark, Severity::note, signature.at);
        }
        if (!header_took_a_colour(record)) {
            return true;
        }
        // A line of the header is missing: the version's, the count's, or both.
        const bool version_there = is(tokens[1], "0100");
        const bool count_there = !version_there && tokens[1].at.line < tokens[2].at.line;
        Finding& finding = add(FindingKind::header_line_missing, Severity::warning, tokens[version_there ? 2 : 1].at);
        finding.value = version_there ? 2 : count_there ? 1 : 3;  // what is missing: 1 version, 2 count, 3 both
        finding.quoted = tokens[1];
        finding.beside = tokens[2];
        reading.shifted_from = 0;
        return true;
    }
    if (is_run_together(signature) && !header_took_a_colour(record)) {
        // JASC-PALX, JASC-PAL: or JASC-PAL1 is still one word of the header's three.
        Finding& finding = add(FindingKind::signature_run_on, Severity::note, signature.at);
        finding.quoted = signature;
        return true;
    }
    if (is_run_together(signature)) {
        Finding& finding = add(FindingKind::header_run_together, Severity::warning, signature.at);
        finding.quoted = tokens[1];
        finding.beside = tokens[2];
        reading.shifted_from = header_took_a_colour(record) ? 0 : kPaletteEntries;
        return true;
    }
    // A signature below the first words: those were taken for the header in its place.
    if (signature_below(reading.view)) {
        // All that goes wrong after it follows from it.
        Finding& finding = add(FindingKind::text_before_signature, Severity::warning, signature.at);
        finding.quoted = signature;
        return false;
    }
    // Numbers that open the file were meant as colours; a word first makes the three tokens a
    // header of some other kind.
    Finding& finding = add(FindingKind::no_signature, Severity::warning, signature.at);
    finding.count = numbers_in_header(record);
    if (finding.count == 1 || finding.count == 2) {
        reading.shifted_from = 0;
    }
    return true;
}

void list_findings(const FileView& view, Findings& findings) {
    findings = Findings{};
    Adding add{findings};
    const ReadingRecord& record = view.run.record;
    ReadingFacts reading{view, record};
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (record.entries[i].result > 0) {
            reading.read = i + 1;
        }
    }
    const TextNote* const tokens = record.tokens;
    if (is_signature(tokens[0]) || is_folded_signature(tokens[0])) {
        reading.declared = header_took_a_colour(record) ? -1 : declared_count(tokens[2]);
    } else if (is_run_together(tokens[0])) {
        reading.declared = declared_count(tokens[header_took_a_colour(record) ? 1 : 2]);
    }
    if (reading.declared > 0 && reading.declared < kPaletteEntries) {
        reading.complete_at = reading.declared;
    }

    Finding kind{};
    if (other_kind_of_file(reading, text_until(reading), kind)) {
        findings.items[findings.count++] = kind;
        return;
    }
    if (judge_header(reading, add)) {
        judge_entries(reading, add);
        judge_end(reading, add);
    }
    std::sort(findings.items, findings.items + findings.count, [](const Finding& a, const Finding& b) {
        return std::tie(a.at.offset, a.kind) < std::tie(b.at.offset, b.kind);
    });
}

const char* severity_name(Severity severity) {
    switch (severity) {
    case Severity::error:
        return "error";
    case Severity::warning:
        return "warning";
    case Severity::note:
        return "note";
    }
    return "";
}
