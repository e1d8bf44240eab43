// The sentences of where the reading stopped and of what follows it: what happened to the
// colours, then what to do.

#include "sentences.h"

namespace {

// The separator's name, one and many.
const char* separator_name(unsigned char byte, bool many) {
    // held_kind gives held_at_separator to five bytes: ',', ';', ':', '/' and '|'. Four have a
    // case here, so the default stands for '|'. A separator added to held_kind needs its own case
    // too, or the sentence would call it a bar.
    switch (byte) {
    case ',':
        return many ? "commas" : "a comma";
    case ';':
        return many ? "semicolons" : "a semicolon";
    case ':':
        return many ? "colons" : "a colon";
    case '/':
        return many ? "slashes" : "a slash";
    default:
        return many ? "bars" : "a bar";
    }
}

// A letter typed for a digit: O for 0.
bool letter_for_zero(const TextNote& token) {
    // The token must be that single letter: "O" passes, while "Orange" is treated as a name and
    // gets the plain advice.
    return token.length == 1 && (token.first[0] == 'O' || token.first[0] == 'o');
}

// Where an entry got some of its numbers before the byte that held the reading.
void got_only(Sentence& s, const Finding& f) {
    // f.value is how many numbers the held entry had read: 2 when "10 20 # sky" stops at the '#'.
    // At 0 no colour was broken off, so nothing is added. The text ends with a colon, so the
    // caller has to carry on the same sentence.
    if (f.value > 0) {
        s.add("entry %d got only %lld of its 3 numbers: ", f.first_entry, f.value);
    }
}

// Reads what judge_held stored: the byte, the text it starts, the number touching it and how many
// numbers the entry got. Each case names the stop and its cause, lets repeat_from say what became
// of the entries, then adds the remedy after a semicolon. A new held_at kind needs a case both
// here and in write_end_sentence, since the default adds nothing while write_end_sentence would
// still return true.
void held(Sentence& s, const Finding& f) {
    switch (f.kind) {
    case FindingKind::held_at_separator:
        s.add("reading stopped at %s: numbers separated by %s are not read, ", separator_name(f.byte, false),
              separator_name(f.byte, true));
        repeat_from(s, f);
        s.add("; separate the numbers with spaces");
        return;
    case FindingKind::held_at_fraction:
        s.add("reading stopped at '.' in ");
        // For 127.5 the number read is 127 and the held text begins at the point, so the two are
        // joined to show what the file has. judge_held sets f.beside only when a number ends
        // exactly where the held text begins.
        quote_joined(s, f.beside, f.quoted);
        s.add(": fractions are not read, ");
        repeat_from(s, f);
        s.add("; write whole numbers from 0 to 255 (values from 0 to 1 multiplied by 255)");
        return;
    case FindingKind::held_at_percent:
        s.add("reading stopped at '");
        // The text given to add is a printf-style format, where a bare percent sign would begin a
        // conversion, so this one character goes in through put.
        s.put('%');
        s.add("' in ");
        quote_joined(s, f.beside, f.quoted);
        s.add(": percentages are not read, ");
        repeat_from(s, f);
        s.add("; write values from 0 to 255 (a percentage multiplied by 2.55)");
        return;
    case FindingKind::held_at_hex_colour:
        s.add("reading stopped at ");
        quote(s, f.quoted);
        s.add(": colours written as #RRGGBB are not read, ");
        repeat_from(s, f);
        s.add("; write each colour as three decimal numbers");
        return;
    case FindingKind::held_at_comment:
        got_only(s, f);
        s.add("reading stopped at a # comment, which is not read, ");
        repeat_from(s, f);
        s.add(f.value > 0 ? "; give each colour its three numbers before any comment" : "; remove the comments");
        return;
    case FindingKind::held_at_hex_digits:
        s.add("reading stopped at ");
        quote(s, f.quoted);
        s.add(", which reads as a word, not a number: hexadecimal numbers need 0x before them, ");
        repeat_from(s, f);
        s.add("; write 0x before each hexadecimal number, or write the colours in decimal");
        return;
    case FindingKind::held_at_letter:
        got_only(s, f);
        s.add("reading stopped at ");
        quote(s, f.quoted);
        // After "10 20 30 red" the held entry is the next one, with 0 numbers, so the word follows
        // a whole colour. After "10 20 red" the value is 2 and the word stands where blue should
        // be. The advice below splits the same way.
        s.add(f.value > 0 ? " where a number was expected, " : ": a name or a comment after a colour's numbers is not read, ");
        repeat_from(s, f);
        if (letter_for_zero(f.quoted)) {
            s.add("; if it is the letter O typed for 0, write 0 in its place, and if it is a name, %s",
                  f.value > 0 ? "give the colour its three numbers before it" : "remove the names");
        } else {
            s.add(f.value > 0 ? "; if it is a name or a comment, give the colour its three numbers before it"
                              : "; remove the names and comments");
        }
        return;
    case FindingKind::held_at_nul:
        s.add("reading stopped at a NUL byte, ");
        repeat_from(s, f);
        s.add("; remove the NUL bytes");
        return;
    case FindingKind::held_at_non_ascii:
        // 0xC2 0xA0 is the UTF-8 form of the no-break space, which looks like a plain space in an
        // editor, so it gets its own explanation. The test of kept has to come first, because the
        // second byte may be read only if the note holds it.
        if (f.byte == 0xC2 && kept(f.quoted) > 1 && f.quoted.first[1] == 0xA0) {
            s.add("reading stopped at a no-break space (the bytes 0xC2 0xA0), which is not white space here, ");
            repeat_from(s, f);
            s.add("; write plain spaces between the numbers");
            return;
        }
        s.add("reading stopped at the byte 0x%02X, which is not ASCII, ", f.byte);
        repeat_from(s, f);
        s.add("; if it belongs to a name, remove the names, or save the file as plain ASCII");
        return;
    case FindingKind::held_at_other:
        // A '/', '|' or ':' with no digit right after it also comes here, since held_kind takes
        // those three for separators only before a digit.
        got_only(s, f);
        s.add("reading stopped at ");
        quote_byte(s, f.byte);
        s.add(", which cannot start a number, ");
        repeat_from(s, f);
        s.add("; write each colour as three numbers parted by spaces, with nothing else among them");
        return;
    default:
        return;
    }
}

// Padding that old systems left after a text: NUL or 0x1A bytes, and nothing else. The text
// after a palette is never empty: it starts at a byte that is no white space.
const char* padding(const TextNote& token) {
    const unsigned char first = token.first[0];
    if (first != 0 && first != 0x1A) {
        return nullptr;
    }
    // Every byte compared must equal the first: NUL NUL is padding, but NUL followed by 0x1A or by
    // a letter is reported as text.
    for (std::size_t i = 1; i < kept(token); ++i) {
        if (token.first[i] != first) {
            return nullptr;
        }
    }
    return first == 0 ? "NUL bytes" : "0x1A bytes (Ctrl-Z)";
}

// Where the text that follows begins, or that it is padding.
void where_it_begins(Sentence& s, const Finding& f, const char* bytes) {
    const unsigned char first = f.quoted.first[0];
    // Padding is named here only after a 0x1A byte, where the sentence so far says just "what
    // follows it". After a complete palette, text_after has already written "the NUL bytes after",
    // and naming them again would repeat it.
    if (bytes != nullptr) {
        if (f.value == 1) {
            s.add(", %s,", bytes);
        }
    } else if (first == 0 || first == 0x1A) {
        s.add(first == 0 ? ", from a NUL byte on," : ", from a 0x1A byte (Ctrl-Z) on,");
    } else if (first > 0x20 && first < 0x7f) {
        // Quotes only when the text starts with a visible ASCII character. For another byte, such
        // as 0xC3, nothing is added and the sentence still joins up with what text_after writes
        // next.
        s.add(", from ");
        quote(s, f.quoted);
        s.add(" on,");
    }
}

// What follows a complete palette, or a 0x1A byte, and starts with no number.
void text_after(Sentence& s, const Finding& f) {
    const char* const bytes = padding(f.quoted);
    // judge_ended sets the value to 1 when a 0x1A byte ended the text; the other findings of this
    // kind come from a palette already complete, and their count says after how many colours.
    if (f.value == 1) {
        s.add("a 0x1A byte (Ctrl-Z) ends the text here, and what follows it");
    } else {
        s.add("the %s after ", bytes != nullptr ? bytes : "text");
        if (f.count == kPaletteEntries) {
            s.add("the 256th colour");
        } else {
            s.add("the %lld colour%s the header declares", f.count, f.count == 1 ? "" : "s");
        }
    }
    where_it_begins(s, f, bytes);
    if (f.value == 1) {
        s.add(" is never read; it begins with no number");
    } else {
        s.add(" %s not read; the palette is complete without %s", bytes != nullptr ? "are" : "is",
              bytes != nullptr ? "them" : "it");
    }
}

}  // namespace

// Returns false, with the sentence untouched, for a kind that is not handled here, so the caller
// can tell that nothing was written.
bool write_end_sentence(Sentence& s, const Finding& f) {
    switch (f.kind) {
    case FindingKind::held_at_separator:
    case FindingKind::held_at_fraction:
    case FindingKind::held_at_percent:
    case FindingKind::held_at_hex_colour:
    case FindingKind::held_at_comment:
    case FindingKind::held_at_hex_digits:
    case FindingKind::held_at_letter:
    case FindingKind::held_at_nul:
    case FindingKind::held_at_non_ascii:
    case FindingKind::held_at_other:
        held(s, f);
        return true;
    case FindingKind::text_after_end_of_text:
        s.add("a 0x1A byte (Ctrl-Z) ends the text here and the colours after it are never read, ");
        repeat_from(s, f);
        s.add("; remove the byte");
        return true;
    case FindingKind::second_palette:
        // Entry numbers in findings count from 1. A second palette found after a complete one is
        // added without any, while one that cuts the first short is given first + 1, so 0 tells
        // the two apart.
        if (f.first_entry == 0) {
            s.add("a second palette starts here, after the first is complete, and none of its colours is read; "
                  "convert each palette from a file of its own");
        } else {
            s.add("a second palette starts here and none of its colours is read, ");
            repeat_from(s, f);
            s.add("; convert each palette from a file of its own");
        }
        return true;
    // judge_after_all holds this back once the numbers have shifted, because a shift can itself
    // leave numbers over: 08 read as 0 and 8 makes one too many.
    case FindingKind::more_than_256_entries:
        s.add("more than 256 colours: the colours from here on are never read, since a RIFF palette holds 256");
        return true;
    case FindingKind::text_after_palette:
        text_after(s, f);
        return true;
    case FindingKind::fewer_entries_than_declared:
        // f.count is the declared count and f.value the entries read. With none read there is no
        // entry to repeat, hence black; with 255 read only entry 256 is left, so it is named alone
        // instead of as a range.
        if (f.value == 0) {
            s.add("the header declares %lld colour%s but none follows, so every entry is black", f.count,
                  f.count == 1 ? "" : "s");
        } else if (f.value == kPaletteEntries - 1) {
            s.add("the header declares %lld colours but the file ends after entry 255, so entry 256 repeats entry 255",
                  f.count);
        } else {
            // With 16 declared and 10 read, entries 11 to 256 repeat entry 10. At least one entry
            // was read and the count is higher, so the plural "colours" fits.
            s.add("the header declares %lld colours but the file ends after entry %lld"
                  ", so entries %lld to 256 repeat entry %lld",
                  f.count, f.value, f.value + 1, f.value);
        }
        return true;
    case FindingKind::more_entries_than_declared:
        // The extra entries run from the declared count + 1: with 16 declared and 17 complete,
        // both ends are 17 and one entry is named; with 20 complete it is 17 to 20.
        if (f.first_entry == f.last_entry) {
            s.add("the header declares %lld colours, but entry %d follows and is in the palette too; "
                  "correct the count or remove it",
                  f.count, f.first_entry);
        } else {
            s.add("the header declares %lld colours, but entries %d to %d follow and are in the palette "
                  "too; correct the count or remove them",
                  f.count, f.first_entry, f.last_entry);
        }
        return true;
    case FindingKind::no_colours:
        s.add("no colour was read, so every entry is black");
        return true;
    case FindingKind::last_entry_short_of_numbers:
        // Numbers fill red, green and blue in that order, so a value of 1 leaves green and blue
        // unset, and 2 leaves only blue.
        s.add("entry %d got only %lld of its 3 numbers before the end of the text: its %s kept the values before; "
              "give it all three",
              f.first_entry, f.value, f.value == 1 ? "green and blue" : "blue");
        return true;
    case FindingKind::fewer_than_256_colours:
        if (f.count == kPaletteEntries - 1) {
            s.add("255 colours; a RIFF palette always holds 256: entry 256 repeats entry 255");
        } else {
            // With 16 colours, entries 17 to 256 repeat entry 16. The count is above 0 here, so
            // there is an entry to repeat.
            s.add("%lld colour%s; a RIFF palette always holds 256: entries %lld to 256 repeat entry %lld",
                  f.count, f.count == 1 ? "" : "s", f.count + 1, f.count);
        }
        return true;
    default:
        return false;
    }
}
