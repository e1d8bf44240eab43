// What the entries' numbers show: values out of range or parted by a minus sign, octal and
// hexadecimal numbers, and the first place where the numbers leave their lines.
#include "core/text_bytes.h"
#include "judging.h"

namespace {

// A number of the entries: entries[entry].numbers[component].
struct NumberAt {
    int entry;
    int component;
};

// The most harmful number of one sort, and how many there are. No harm is below 0, so the first
// number seen sets `at`.
struct Worst {
    NumberAt at{};
    long long harm = -1;
    long long count = 0;

    void see(NumberAt number, long long how_bad) {
        ++count;
        if (how_bad > harm) {
            at = number;
            harm = how_bad;
        }
    }
};

// A number's value as the palette holds it, its low 8 bits.
long long written(const NumberNote& number) {
    return number.written;
}

// How far the byte written is from the value meant, taken as the nearest of 0 to 255: 0 for a
// negative number, 255 for any other.
long long harm_of(const NumberNote& number) {
    const long long byte = written(number);
    return number.negative ? byte : 255 - byte;
}

bool out_of_range(const NumberNote& number) {
    return number.magnitude > (number.negative ? 0u : 255u);
}

// The number before, in the file's order.
const NumberNote* number_before(const ReadingRecord& record, int entry, int component) {
    if (component > 0) {
        return &record.entries[entry].numbers[component - 1];
    }
    return entry > 0 && record.entries[entry - 1].result == 3 ? &record.entries[entry - 1].numbers[2] : nullptr;
}

// The number after one cut at an 8 or 9: that digit starts it, so it is always read, unless the
// cut one was the 256th entry's last.
const NumberNote* number_after_cut(const ReadingRecord& record, int entry, int component) {
    if (component < 2) {
        return &record.entries[entry].numbers[component + 1];
    }
    return entry + 1 < kPaletteEntries ? &record.entries[entry + 1].numbers[0] : nullptr;
}

// How many numbers stand on `line`.
long long numbers_on_line(const ReadingFacts& reading, std::uint64_t line) {
    long long count = 0;
    for (int i = 0; i < reading.read; ++i) {
        const EntryNote& entry = reading.record.entries[i];
        for (int j = 0; j < entry.result; ++j) {
            count += entry.numbers[j].text.at.line == line ? 1 : 0;
        }
    }
    return count;
}

// The first place where the numbers leave their lines, if any, and its finding.
void find_shift(ReadingFacts& reading, Adding& add) {
    const ReadingRecord& record = reading.record;
    for (int i = 0; i < reading.read && i < reading.shifted_from; ++i) {
        const EntryNote& entry = record.entries[i];
        if (stood_alone(entry)) {
            Finding& finding = add(FindingKind::entry_short_of_numbers, Severity::warning, entry.attempt.at, i + 1, i + 1);
            finding.value = entry.result;
            finding.quoted = entry.attempt;
            reading.shifted_from = i;
            return;
        }
        for (int j = 0; j < entry.result; ++j) {
            if (entry.numbers[j].form == NumberForm::cut_at_eight_or_nine) {
                Finding& finding = add(FindingKind::zero_padded_eight_or_nine, Severity::warning, entry.numbers[j].text.at,
                                       i + 1, i + 1);
                finding.quoted = entry.numbers[j].text;
                if (const NumberNote* after = number_after_cut(record, i, j)) {
                    finding.beside = after->text;
                } else if (record.following.at.offset == entry.numbers[j].text.at.offset + entry.numbers[j].text.length) {
                    // The palette's last number: what it was cut from is never read, and nothing shifts.
                    finding.beside = record.following;
                    finding.value = 1;
                }
                reading.shifted_from = i;
                return;
            }
        }
        if (entry.result == 3 && entry.numbers[0].text.at.line != entry.numbers[2].text.at.line) {
            const std::uint64_t line = entry.numbers[0].text.at.line;
            Finding& finding = add(FindingKind::line_not_three_numbers, Severity::warning, entry.numbers[0].text.at, i + 1,
                                   i + 1);
            finding.value = static_cast<long long>(line);
            finding.count = numbers_on_line(reading, line);
            reading.shifted_from = i;
            return;
        }
    }
}

void add_worst(const ReadingFacts& reading, Adding& add, const Worst& worst, FindingKind kind, Severity severity) {
    if (worst.count == 0) {
        return;
    }
    const NumberNote& number = reading.record.entries[worst.at.entry].numbers[worst.at.component];
    Finding& finding = add(kind, severity, number.text.at, worst.at.entry + 1, worst.at.entry + 1);
    finding.quoted = number.text;
    finding.value = static_cast<long long>(number.magnitude);
    finding.negative = number.negative;
    finding.byte = static_cast<unsigned char>(written(number));
    finding.more = worst.count - 1;
    if (kind == FindingKind::minus_between_numbers) {
        finding.beside = number_before(reading.record, worst.at.entry, worst.at.component)->text;
    }
}

}  // namespace

void judge_entries(ReadingFacts& reading, Adding& add) {
    find_shift(reading, add);
    const ReadingRecord& record = reading.record;
    Worst range;
    Worst minus;
    Worst octal;
    Worst hexadecimal;
    for (int i = 0; i < reading.read; ++i) {
        const EntryNote& entry = record.entries[i];
        for (int j = 0; j < entry.result; ++j) {
            const NumberNote& number = entry.numbers[j];
            // A minus right after another number was meant to part the two.
            if (number.negative && !number.spaced && number.magnitude > 0 && number_before(record, i, j) != nullptr) {
                minus.see({i, j}, harm_of(number));
            } else if (out_of_range(number)) {
                range.see({i, j}, harm_of(number));
            }
            // 00 to 07 mean the same in octal.
            if (number.form == NumberForm::leading_zero && number.magnitude >= 8) {
                octal.see({i, j}, 0);
            } else if (number.form == NumberForm::hexadecimal) {
                hexadecimal.see({i, j}, 0);
            }
        }
    }
    add_worst(reading, add, minus, FindingKind::minus_between_numbers, Severity::warning);
    add_worst(reading, add, range, FindingKind::value_out_of_range, Severity::warning);
    add_worst(reading, add, octal, FindingKind::octal_number, Severity::warning);
    add_worst(reading, add, hexadecimal, FindingKind::hexadecimal_number, Severity::note);
}
