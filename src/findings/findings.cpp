// Findings drawn from the report of a reading. The reading rules are the reader's alone: what is
// judged here is what the reader met and did, as the report kept it.
#include "findings.h"

#include <algorithm>
#include <cstring>

#include "file_kinds.h"
#include "core/text_bytes.h"

namespace {

std::size_t kept(const TokenNote& token) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(token.length, sizeof token.first));
}

bool is_digit(unsigned char byte) {
    return digit_value<10>(byte) < 10;
}

// Whether a header token looks like a number that was meant as a colour's component.
bool looks_like_number(const TokenNote& token) {
    const std::size_t size = kept(token);
    const std::size_t sign = size > 0 && (token.first[0] == '+' || token.first[0] == '-') ? 1 : 0;
    return size > sign && is_digit(token.first[sign]);
}

// The colour count of a JASC-PAL header: a decimal number of at most four digits, or -1.
int declared_count(const TokenNote& token) {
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

FindingKind held_kind(unsigned char byte) {
    if (byte == ',' || byte == ';') {
        return FindingKind::held_at_separator;
    }
    if (byte == '#') {
        return FindingKind::held_at_hash;
    }
    if ((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z') {
        return FindingKind::held_at_letter;
    }
    if (byte == 0) {
        return FindingKind::held_at_nul;
    }
    if (byte >= 0x80) {
        return FindingKind::held_at_non_ascii;
    }
    return FindingKind::held_at_other;
}

struct Adding {
    Findings& findings;

    Finding& operator()(FindingKind kind, Severity severity, const TextPosition& at, int first_entry = 0,
                        int last_entry = 0) {
        Finding& finding = findings.items[findings.count++];
        finding = Finding{kind, severity, at, first_entry, last_entry};
        return finding;
    }
};

// A number met in an entry, counted from 0.
struct Seen {
    int entry;
    long long value;
};

// The first of the entries' numbers of one sort, and how many there are.
struct FirstOf {
    Seen first{-1, 0};
    long long count = 0;

    void see(Seen seen) {
        if (count++ == 0) {
            first = seen;
        }
    }
};

// What the entries' numbers show: values out of range, octal and hexadecimal numbers, entries
// short of numbers in the midst of others, and entries spread over lines. `read` is how many
// entries got numbers. Returns whether the numbers were found shifted from their lines.
bool find_in_entries(const PaletteReport& report, int read, Adding& add) {
    const ReadingNotes& notes = report.notes;
    FirstOf out_of_range;
    FirstOf octal;
    FirstOf cut;
    FirstOf hexadecimal;
    FirstOf short_of_numbers;
    FirstOf over_lines;
    for (int i = 0; i < read; ++i) {
        const int assigned = std::max<int>(report.components[i], 0);
        // Once the numbers are shifted, lines no longer match entries: only the first shift says
        // anything.
        const bool shifted = short_of_numbers.count + over_lines.count + cut.count > 0;
        if (assigned < 3 && i < read - 1 && !shifted) {
            short_of_numbers.see({i, assigned});
        }
        if (assigned == 3 && notes.entry_at[i].line != notes.end_line[i] && !shifted) {
            over_lines.see({i, 0});
        }
        const PaletteEntry& entry = notes.values[i];
        const std::int32_t components[] = {entry.red, entry.green, entry.blue};
        for (int j = 0; j < assigned; ++j) {
            const long long value = components[j];
            if (value < 0 || value > 255) {
                out_of_range.see({i, value});
            }
            switch (number_form(notes.forms[i], j)) {
            case NumberForm::leading_zero:
                // 00 to 07 mean the same in octal.
                if (value >= 8 || value <= -8) {
                    octal.see({i, value});
                }
                break;
            case NumberForm::cut_at_eight_or_nine:
                cut.see({i, value});
                break;
            case NumberForm::hexadecimal:
                hexadecimal.see({i, value});
                break;
            case NumberForm::plain_decimal:
                break;
            }
        }
    }
    const auto add_first = [&](const FirstOf& first, FindingKind kind, Severity severity) {
        if (first.count > 0) {
            const int i = first.first.entry;
            Finding& finding = add(kind, severity, notes.entry_at[i], i + 1, i + 1);
            finding.value = first.first.value;
            finding.count = first.count;
        }
    };
    add_first(short_of_numbers, FindingKind::entry_short_of_numbers, Severity::warning);
    if (over_lines.count > 0) {
        const int i = over_lines.first.entry;
        Finding& finding = add(FindingKind::line_not_three_numbers, Severity::warning, notes.entry_at[i], i + 1, i + 1);
        finding.value = static_cast<std::int64_t>(notes.entry_at[i].line);
        finding.count = static_cast<std::int64_t>(notes.end_line[i]);
    }
    add_first(out_of_range, FindingKind::value_out_of_range, Severity::warning);
    add_first(octal, FindingKind::octal_number, Severity::warning);
    add_first(cut, FindingKind::zero_padded_eight_or_nine, Severity::warning);
    add_first(hexadecimal, FindingKind::hexadecimal_number, Severity::note);
    return short_of_numbers.count + over_lines.count + cut.count > 0;
}

// What a reading that stopped before the 256th entry shows: `read` entries got numbers, and
// `shifted` says whether the numbers were found shifted from their lines.
void find_before_256(const FindingsRun& run, int declared, int read, bool shifted, Adding& add) {
    const PaletteReport& report = run.report;
    const ReadingNotes& notes = report.notes;
    // The entry in which the reading stopped, counted from 0, and how many came whole before it.
    const bool partial = read > 0 && report.components[read - 1] < 3;
    const int complete = partial ? read - 1 : read;
    bool explained = false;
    if (report.stop == ReadingStop::stuck_at_byte) {
        const bool after_declared = declared > 0 && complete >= declared && !partial;
        Finding& finding = add(held_kind(report.stop_byte), after_declared ? Severity::note : Severity::warning,
                               report.stop_at, complete + 1, kPaletteEntries);
        finding.byte = report.stop_byte;
        finding.count = read;
        explained = true;
    } else {
        if (report.stop == ReadingStop::end_of_text && run.tail_found) {
            Finding& finding = add(FindingKind::text_after_end_of_text, Severity::warning, report.stop_at, complete + 1,
                                   kPaletteEntries);
            finding.count = read;
            explained = true;
        }
        // Numbers shifted earlier leave the last entry short as a matter of course.
        if (partial && !shifted) {
            Finding& finding = add(FindingKind::last_entry_short_of_numbers, Severity::warning, notes.entry_at[read - 1],
                                   read, read);
            finding.value = std::max<int>(report.components[read - 1], 0);
        }
    }
    // A last entry short of numbers is repeated whole by the entries after it.
    if (!explained && declared > 0 && read < declared) {
        Finding& finding = add(FindingKind::fewer_entries_than_declared, Severity::warning, report.stop_at, read + 1,
                               kPaletteEntries);
        finding.count = declared;
        finding.value = read;
    } else if (!explained && read == 0) {
        add(FindingKind::no_colours, Severity::warning, report.stop_at, 1, kPaletteEntries);
    }
    if (declared > 0 && complete > declared) {
        Finding& finding = add(FindingKind::more_entries_than_declared, Severity::warning, notes.entry_at[declared],
                               declared + 1, complete);
        finding.count = declared;
    }
    if (complete > 0 && !partial && (declared <= 0 || complete >= declared)) {
        Finding& finding = add(FindingKind::fewer_than_256_colours, Severity::note,
                               declared > 0 ? notes.tokens[2].at : report.stop_at, complete + 1, kPaletteEntries);
        finding.count = complete;
    }
}

// What the end of the reading shows, against the colour count that the header declares (-1
// for none).
void find_at_end(const FindingsRun& run, int declared, Adding& add) {
    const PaletteReport& report = run.report;
    const ReadingNotes& notes = report.notes;
    int read = 0;
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (report.components[i] > 0) {
            read = i + 1;
        }
    }
    const bool shifted = find_in_entries(report, read, add);

    if (report.stop == ReadingStop::all_entries) {
        if (run.tail_found) {
            add(FindingKind::more_than_256_entries, Severity::warning, run.tail_at);
        }
        if (declared > 0 && declared < kPaletteEntries) {
            Finding& finding = add(FindingKind::more_entries_than_declared, Severity::warning, notes.entry_at[declared],
                                   declared + 1, kPaletteEntries);
            finding.count = declared;
        }
    } else {
        find_before_256(run, declared, read, shifted, add);
    }
}

}  // namespace

void list_findings(const FindingsRun& run, Findings& findings) {
    findings = Findings{};
    Adding add{findings};
    const ReadingNotes& notes = run.report.notes;
    FindingKind kind{};
    if (other_kind_of_file(run.head, run.head_size, kind)) {
        add(kind, Severity::error, kTextStart);
        return;
    }
    const TokenNote& signature = notes.tokens[0];
    if (signature.length == 0) {
        add(FindingKind::empty_file, Severity::warning, run.report.stop_at, 1, kPaletteEntries);
        return;
    }
    const bool byte_order_mark = starts_with(signature.first, kept(signature), "\xef\xbb\xbf");
    const std::size_t skip = byte_order_mark ? 3 : 0;
    const bool jasc = signature.length == skip + 8 && std::memcmp(signature.first + skip, "JASC-PAL", 8) == 0;
    int declared = -1;
    if (jasc) {
        if (byte_order_mark) {
            add(FindingKind::utf8_byte_order_mark, Severity::note, signature.at);
        }
        declared = declared_count(notes.tokens[2]);
    } else {
        // Numbers that open the file were meant as colours; a word first makes the three tokens a
        // header of some other kind.
        Finding& finding = add(FindingKind::no_signature, Severity::warning, signature.at);
        while (finding.count < 3 && looks_like_number(notes.tokens[finding.count])) {
            ++finding.count;
        }
    }
    find_at_end(run, declared, add);
    std::sort(findings.items, findings.items + findings.count, [](const Finding& a, const Finding& b) {
        return a.at.offset != b.at.offset ? a.at.offset < b.at.offset : a.kind < b.kind;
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
