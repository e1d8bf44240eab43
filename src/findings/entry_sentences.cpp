// The sentences of the numbers of the entries: one cut short by a sign standing alone, a line
// that is not one colour, a minus between numbers, a value out of range, octal and hexadecimal;
// what happened to the colours, then what to do.

#include "sentences.h"

namespace {

// "and 12 more" of a kind, where there are more.
void and_more(Sentence& s, long long more, const char* what) {
    // f.more is the number of cases besides the one named, so a lone case adds nothing. The caller
    // picks the singular or plural wording, and the text before this call has to be a finished
    // clause.
    if (more > 0) {
        s.add(", and %lld more %s", more, what);
    }
}

// An entry that a sign or 0x standing alone ended early.
void short_of_numbers(Sentence& s, const Finding& f) {
    // f.value is the 0 to 2 numbers read before the lone sign. In "10 - 20 30 40" the entry keeps
    // only 10, and 20 starts the next entry.
    if (f.value == 0) {
        s.add("entry %d got none of its 3 numbers, since ", f.first_entry);
        quote(s, f.quoted);
        s.add(" stood with no digits after it: it keeps the values before");
        if (f.first_entry < kPaletteEntries) {
            s.add(", and the next number starts entry %d", f.first_entry + 1);
        }
    } else {
        s.add("entry %d got only %lld of its 3 numbers, since ", f.first_entry, f.value);
        quote(s, f.quoted);
        s.add(" stood with no digits after it: its %s kept the value%s before", f.value == 1 ? "green and blue" : "blue",
              f.value == 1 ? "s" : "");
        if (f.first_entry < kPaletteEntries) {
            s.add(", and the next number starts entry %d", f.first_entry + 1);
        }
    }
    // Entry 256 has no colours after it, so the remark about shifting is left out for it.
    s.add(f.first_entry < kPaletteEntries ? ", so every colour after it is shifted; write its digits right after it, "
                                            "or remove it"
                                          : "; write its digits right after it, or remove it");
}

}  // namespace

// A kind without a case adds nothing and, unlike in write_end_sentence, the caller is not told.
void write_entry_sentence(Sentence& s, const Finding& f) {
    switch (f.kind) {
    case FindingKind::entry_short_of_numbers:
        short_of_numbers(s, f);
        return;
    case FindingKind::line_not_three_numbers:
        // f.value is the line number and f.count the numbers on that line. If each line holds
        // four, entry 2 starts with the fourth number of the first line and takes the rest from
        // the second.
        s.add("line %lld holds %lld number%s, but a colour takes three, so entry %d starts on it and takes %s from the "
              "next line: every colour after it is shifted; write one colour of three numbers to a line",
              f.value, f.count, f.count == 1 ? "" : "s", f.first_entry, f.count > 3 ? "the rest" : "its last numbers");
        return;
    case FindingKind::minus_between_numbers:
        s.add("entry %d: the '-' in ", f.first_entry);
        // For 10-20, f.beside is 10 and f.quoted is -20, which is written as 236, its low 8 bits.
        quote_joined(s, f.beside, f.quoted);
        s.add(" is read as a minus sign, so ");
        quote(s, f.quoted);
        s.add(" is written as %d", f.byte);
        and_more(s, f.more, f.more == 1 ? "number like it" : "numbers like it");
        s.add("; separate the numbers with spaces");
        return;
    case FindingKind::value_out_of_range:
        s.add("entry %d: ", f.first_entry);
        quote(s, f.quoted);
        // The entry named is the one whose byte lies furthest from the nearest allowed value: 256
        // becomes 0, which is 255 away, so it is chosen over 300, which becomes 44 and is 211
        // away.
        s.add(" is outside 0 to 255 and is written as %d, its low 8 bits (256 becomes 0, -1 becomes 255)", f.byte);
        and_more(s, f.more, f.more == 1 ? "value is outside that range" : "values are outside that range");
        s.add("; write values from 0 to 255");
        return;
    case FindingKind::octal_number:
        s.add("entry %d: ", f.first_entry);
        quote(s, f.quoted);
        // The value is the magnitude alone, so the sign is added from f.negative: 017 gives 15 and
        // -017 gives -15.
        s.add(" is read as octal, %s%llu", f.negative ? "-" : "", f.value);
        and_more(s, f.more, f.more == 1 ? "number with a leading 0" : "numbers with a leading 0");
        s.add("; write numbers without leading zeros");
        return;
    case FindingKind::zero_padded_eight_or_nine:
        s.add("entry %d: ", f.first_entry);
        // Here f.quoted comes first and f.beside second, the reverse of the minus case: 018 is cut
        // into 01 and 8.
        quote_joined(s, f.quoted, f.beside);
        s.add(" is read as ");
        quote(s, f.quoted);
        // find_shift sets the value to 1 when the cut number is the last of entry 256, where the
        // leftover digits have no entry to go into and no colour shifts.
        if (f.value == 1) {
            s.add(", since a leading 0 makes a number octal, which has no digit 8 or 9, and the ");
            quote(s, f.beside);
            s.add(" after it is never read; write numbers without leading zeros");
            return;
        }
        s.add(" and then ");
        quote(s, f.beside);
        s.add(", since a leading 0 makes a number octal, which has no digit 8 or 9: every colour after it is shifted; "
              "write numbers without leading zeros");
        return;
    case FindingKind::hexadecimal_number:
        s.add("entry %d: ", f.first_entry);
        quote(s, f.quoted);
        s.add(" is read as hexadecimal, %s%llu", f.negative ? "-" : "", f.value);
        and_more(s, f.more, f.more == 1 ? "hexadecimal number" : "hexadecimal numbers");
        s.add("; other programs may expect decimal numbers");
        return;
    default:
        return;
    }
}
