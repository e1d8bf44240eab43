// What the end of the reading shows: the byte that held it, the end of the text, what follows a
// palette that is complete, and the colours against the count the header declares.
#include "core/text_bytes.h"
#include "judging.h"

namespace {

// Hexadecimal digits written without 0x: at least one digit among letters A to F, or two
// letters, which no word of a name is likely to be.
bool looks_hexadecimal(const TextNote& token) {
    if (!all_hex_digits(token, 0)) {
        return false;
    }
    for (std::size_t i = 0; i < token.length; ++i) {
        if (is_digit(token.first[i])) {
            return true;
        }
    }
    return token.length == 2;
}

// What the byte that held the reading most likely is, from it and the text that it starts.
FindingKind held_kind(unsigned char byte, const TextNote& token) {
    const bool digit_after = kept(token) > 1 && is_digit(token.first[1]);
    if (byte == ',' || byte == ';' || ((byte == '/' || byte == '|' || byte == ':') && digit_after)) {
        return FindingKind::held_at_separator;
    }
    if (byte == '.') {
        return FindingKind::held_at_fraction;
    }
    if (byte == '%') {
        return FindingKind::held_at_percent;
    }
    if (byte == '#') {
        const bool colour = (token.length == 7 || token.length == 9) && all_hex_digits(token, 1);
        return colour ? FindingKind::held_at_hex_colour : FindingKind::held_at_comment;
    }
    if (is_letter(byte)) {
        return looks_hexadecimal(token) ? FindingKind::held_at_hex_digits : FindingKind::held_at_letter;
    }
    if (byte == 0) {
        return FindingKind::held_at_nul;
    }
    if (byte >= 0x80) {
        return FindingKind::held_at_non_ascii;
    }
    return FindingKind::held_at_other;
}

// The number that ends right where `at` begins, if any: 127 of 127.5.
const NumberNote* number_ending_at(const ReadingRecord& record, int entry, const TextPlace& at) {
    for (int i = entry; i >= 0 && i >= entry - 1; --i) {
        const EntryNote& note = record.entries[i];
        for (int j = note.result - 1; j >= 0; --j) {
            const TextNote& text = note.numbers[j].text;
            if (text.at.offset + text.length == at.offset) {
                return &note.numbers[j];
            }
        }
    }
    return nullptr;
}

// Where the reading stopped: the byte that held it, whether the palette was complete before it,
// and what it holds. Returns whether its finding says why the entries after it repeat.
bool judge_held(const ReadingFacts& reading, Adding& add) {
    const ReadingRecord& record = reading.record;
    const EntryNote& last = record.entries[kPaletteEntries - 1];
    int first = kPaletteEntries - 1;
    while (first > 0 && record.entries[first - 1].held && record.entries[first - 1].held_at.offset == last.held_at.offset) {
        --first;
    }
    const int got = record.entries[first].result;
    const bool second = starts_palette(record.following);
    if (first >= reading.complete_at && got == 0) {
        if (second) {
            add(FindingKind::second_palette, Severity::warning, last.held_at);
        } else {
            Finding& finding = add(FindingKind::text_after_palette, Severity::note, last.held_at);
            finding.count = first;
            finding.quoted = record.following;
        }
        return false;
    }
    if (second) {
        Finding& finding = add(FindingKind::second_palette, Severity::warning, last.held_at, first + 1, kPaletteEntries);
        finding.count = reading.read;
        return true;
    }
    Finding& finding = add(held_kind(last.held_byte, record.following), Severity::warning, last.held_at, first + 1,
                           kPaletteEntries);
    finding.byte = last.held_byte;
    finding.count = reading.read;
    finding.value = got;
    finding.quoted = record.following;
    if (const NumberNote* before = number_ending_at(record, first, last.held_at)) {
        finding.beside = before->text;
    }
    return true;
}

// After all 256 entries: what follows them.
void judge_after_all(const ReadingFacts& reading, Adding& add) {
    const ReadingRecord& record = reading.record;
    const bool shifted = reading.shifted_from < kPaletteEntries;
    if (record.anything_follows) {
        if (starts_palette(record.following)) {
            add(FindingKind::second_palette, Severity::warning, record.following.at);
        } else if (!starts_number(record.following)) {
            Finding& finding = add(FindingKind::text_after_palette, Severity::note, record.following.at);
            finding.count = kPaletteEntries;
            finding.quoted = record.following;
        } else if (!shifted) {
            add(FindingKind::more_than_256_entries, Severity::warning, record.following.at);
        }
    }
    const int declared = reading.declared;
    if (declared > 0 && declared < kPaletteEntries && !shifted) {
        Finding& finding = add(FindingKind::more_entries_than_declared, Severity::warning,
                               record.entries[declared].numbers[0].text.at, declared + 1, kPaletteEntries);
        finding.count = declared;
    }
}

// Where the text ended before the 256th entry: at a 0x1A byte with colours after it, or with the
// last entry short. Returns whether its finding says why the entries after it repeat.
bool judge_ended(const ReadingFacts& reading, Adding& add, bool shifted) {
    const ReadingRecord& record = reading.record;
    const int read = reading.read;
    const bool partial = read > 0 && record.entries[read - 1].result < 3;
    const int complete = partial ? read - 1 : read;
    bool explained = false;
    if (record.ended_at_end_of_text && record.anything_follows) {
        if (starts_number(record.following)) {
            Finding& finding = add(FindingKind::text_after_end_of_text, Severity::warning, record.ended_at, complete + 1,
                                   kPaletteEntries);
            finding.count = read;
            explained = true;
        } else {
            Finding& finding = add(FindingKind::text_after_palette, Severity::note, record.ended_at);
            finding.count = complete;
            finding.value = 1;  // after a 0x1A byte
            finding.quoted = record.following;
        }
    }
    // Numbers shifted earlier leave the last entry short as a matter of course.
    if (partial && !shifted) {
        Finding& finding = add(FindingKind::last_entry_short_of_numbers, Severity::warning,
                               record.entries[read - 1].numbers[0].text.at, read, read);
        finding.value = record.entries[read - 1].result;
    }
    return explained;
}

}  // namespace

void judge_end(const ReadingFacts& reading, Adding& add) {
    const ReadingRecord& record = reading.record;
    const EntryNote* const entries = record.entries;
    const EntryNote& last = entries[kPaletteEntries - 1];
    // The 256th entry read whole, or ended by a sign that stood alone: the reading went through.
    const bool through = last.result == 3 || stood_alone(last);
    if (through) {
        judge_after_all(reading, add);
        return;
    }
    const bool shifted = reading.shifted_from < kPaletteEntries;
    const int read = reading.read;
    const bool partial = read > 0 && entries[read - 1].result < 3;
    const int complete = partial ? read - 1 : read;
    const TextPlace stop = last.held ? last.held_at : record.ended_at;
    const bool explained = last.held ? judge_held(reading, add) : judge_ended(reading, add, shifted);
    const int declared = reading.declared;
    if (!explained && !shifted && declared > 0 && read < declared) {
        Finding& finding = add(FindingKind::fewer_entries_than_declared, Severity::warning, stop, read + 1, kPaletteEntries);
        finding.count = declared;
        finding.value = read;
    } else if (!explained && read == 0) {
        add(FindingKind::no_colours, Severity::warning, stop, 1, kPaletteEntries);
    }
    if (shifted) {
        return;
    }
    if (declared > 0 && complete > declared) {
        Finding& finding = add(FindingKind::more_entries_than_declared, Severity::warning,
                               entries[declared].numbers[0].text.at, declared + 1, complete);
        finding.count = declared;
    }
    // A count of 0, or none (-1), is met by any colours.
    if (complete > 0 && !partial && complete >= declared) {
        Finding& finding = add(FindingKind::fewer_than_256_colours, Severity::note,
                               declared > 0 ? record.tokens[2].at : stop, complete + 1, kPaletteEntries);
        finding.count = complete;
    }
}
