// Every sentence that a finding says, in one place for the checker and the page alike: what
// happened to the colours, then what to do.

#include "findings.h"
#include "sentence_format.h"

namespace {

// What the entries from `first` on hold once the reading has stopped; `read` is how many got
// numbers at all.
void repeat_from(Sentence& s, const Finding& f) {
    if (f.count == 0) {
        s.add("so every entry is black");
    } else if (f.first_entry == kPaletteEntries) {
        s.add("so entry 256 holds the values read last");
    } else {
        s.add("so entries %d to 256 all hold the values read last", f.first_entry);
    }
}

void not_a_palette(Sentence& s, const char* what, const char* to_do) {
    s.add("this is %s, not a text palette, so its colours are meaningless; %s", what, to_do);
}

// The byte as a reader would type it: the character itself where it is printable ASCII.
void quote_byte(Sentence& s, unsigned char byte) {
    if (byte > 0x20 && byte < 0x7f) {
        s.add("'%c'", byte);
    } else {
        s.add("the byte 0x%02X", byte);
    }
}

void missing_components(Sentence& s, std::int64_t assigned) {
    s.add(assigned == 1 ? "green and blue" : "blue");
}

// A number's magnitude in the base it was read in, as it was written.
std::uint32_t magnitude(std::int64_t value) {
    return static_cast<std::uint32_t>(value < 0 ? -value : value);
}

const char* sign(std::int64_t value) {
    return value < 0 ? "-" : "";
}

// Where a byte held the reading: the byte, its likely cause, and what to do.
void held(Sentence& s, const Finding& f) {
    switch (f.kind) {
    case FindingKind::held_at_separator:
        s.add("reading stopped at %s: numbers separated by %s are not read, ",
              f.byte == ',' ? "a comma" : "a semicolon", f.byte == ',' ? "commas" : "semicolons");
        repeat_from(s, f);
        s.add("; separate the numbers with spaces");
        return;
    case FindingKind::held_at_hash:
        s.add("reading stopped at '#': a #RRGGBB colour or a # comment is not read, ");
        repeat_from(s, f);
        s.add("; write each colour as three decimal numbers");
        return;
    case FindingKind::held_at_letter:
        s.add("reading stopped at the letter '%c': a name or a comment after the numbers is not read, ", f.byte);
        repeat_from(s, f);
        s.add("; remove it");
        return;
    case FindingKind::held_at_nul:
        s.add("reading stopped at a NUL byte, ");
        repeat_from(s, f);
        s.add("; remove the NUL bytes");
        return;
    case FindingKind::held_at_non_ascii:
        s.add("reading stopped at the byte 0x%02X, which is not ASCII, ", f.byte);
        repeat_from(s, f);
        s.add("; remove it, or save the file as plain ASCII");
        return;
    case FindingKind::held_at_other:
        s.add("reading stopped at ");
        quote_byte(s, f.byte);
        s.add(", which cannot start a number, ");
        repeat_from(s, f);
        s.add("; remove it");
        return;
    default:
        return;
    }
}

}  // namespace

std::size_t write_sentence(const Finding& f, char* out, std::size_t room) {
    Sentence s{out, room};
    if (room > 0) {
        out[0] = '\0';
    }
    switch (f.kind) {
    case FindingKind::png_image:
        not_a_palette(s, "a PNG image", "export the palette from your editor as a JASC-PAL file");
        break;
    case FindingKind::gif_image:
        not_a_palette(s, "a GIF image", "export the palette from your editor as a JASC-PAL file");
        break;
    case FindingKind::jpeg_image:
        not_a_palette(s, "a JPEG image", "export the palette from your editor as a JASC-PAL file");
        break;
    case FindingKind::bmp_image:
        not_a_palette(s, "a BMP image", "export the palette from your editor as a JASC-PAL file");
        break;
    case FindingKind::zip_archive:
        not_a_palette(s, "a ZIP archive", "unpack it and convert the palette inside");
        break;
    case FindingKind::riff_palette:
        s.add("this is a RIFF palette already, so converting it again gives meaningless colours; use it as it is");
        break;
    case FindingKind::gimp_palette:
        s.add("this is a GIMP palette, not a JASC-PAL file, so its colours are lost; save it as a JASC-PAL "
              "palette first");
        break;
    case FindingKind::utf16_text:
        s.add("this text is UTF-16, two bytes to a character, so its colours are lost; save it as ASCII or "
              "UTF-8 text");
        break;
    case FindingKind::utf32_text:
        s.add("this text is UTF-32, four bytes to a character, so its colours are lost; save it as ASCII or "
              "UTF-8 text");
        break;
    case FindingKind::utf8_byte_order_mark:
        s.add("a UTF-8 byte order mark comes before JASC-PAL; it is skipped with the signature and changes nothing");
        break;
    case FindingKind::empty_file:
        s.add("the file holds no text, so every entry is black");
        break;
    case FindingKind::no_signature:
        if (f.count == 0) {
            s.add("no JASC-PAL signature: the first three words were skipped as the header, whatever they were; "
                  "check that this is a JASC-PAL palette");
        } else if (f.count == 3) {
            s.add("no JASC-PAL signature: the first three numbers were taken as the header, so the first colour "
                  "was lost and every colour after it moved up one entry; add the lines JASC-PAL, 0100 and the "
                  "colour count at the top");
        } else {
            s.add("no JASC-PAL signature: the header took %s, so every colour after it is shifted; add the lines "
                  "JASC-PAL, 0100 and the colour count at the top",
                  f.count == 1 ? "the first number" : "the first two numbers");
        }
        break;
    case FindingKind::held_at_separator:
    case FindingKind::held_at_hash:
    case FindingKind::held_at_letter:
    case FindingKind::held_at_nul:
    case FindingKind::held_at_non_ascii:
    case FindingKind::held_at_other:
        held(s, f);
        break;
    case FindingKind::text_after_end_of_text:
        s.add("a 0x1A byte (Ctrl-Z) ends the text here and what follows it is never read, ");
        repeat_from(s, f);
        s.add("; remove the byte");
        break;
    case FindingKind::fewer_entries_than_declared:
        if (f.value == 0) {
            s.add("the header declares %lld colours but none follows, so every entry is black", f.count);
        } else {
            s.add("the header declares %lld colours but the file ends after entry %lld"
                  ", so entries %lld to 256 repeat entry %lld",
                  f.count, f.value, f.value + 1, f.value);
        }
        break;
    case FindingKind::more_entries_than_declared:
        if (f.first_entry == f.last_entry) {
            s.add("the header declares %lld colours, but entry %d follows and is in the palette too; "
                  "correct the count or remove it",
                  f.count, f.first_entry);
        } else {
            s.add("the header declares %lld colours, but entries %d to %d follow and are in the palette "
                  "too; correct the count or remove them",
                  f.count, f.first_entry, f.last_entry);
        }
        break;
    case FindingKind::more_than_256_entries:
        s.add("more than 256 colours: the text from here on is never read, since a RIFF palette holds 256");
        break;
    case FindingKind::no_colours:
        s.add("no colour was read, so every entry is black");
        break;
    case FindingKind::entry_short_of_numbers:
        if (f.value == 0) {
            s.add("entry %d got none of its 3 numbers, since a sign or 0x stood with no digits after it: it keeps "
                  "the values before, and the next number starts entry %d",
                  f.first_entry, f.first_entry + 1);
        } else {
            s.add("entry %d got only %lld of its 3 numbers, since a sign or 0x stood with no digits after "
                  "it: its ",
                  f.first_entry, f.value);
            missing_components(s, f.value);
            s.add(" kept the values before, and the next number starts entry %d", f.first_entry + 1);
        }
        break;
    case FindingKind::last_entry_short_of_numbers:
        s.add("entry %d got only %lld of its 3 numbers before the end of the text: its ", f.first_entry, f.value);
        missing_components(s, f.value);
        s.add(" kept the values before; give it all three");
        break;
    case FindingKind::line_not_three_numbers:
        s.add("entry %d starts on line %lld and ends on line %lld"
              ": a line with more or fewer than three numbers shifts every colour after it; write one colour "
              "of three numbers to a line",
              f.first_entry, f.value, f.count);
        break;
    case FindingKind::value_out_of_range:
        s.add("entry %d: %lld is outside 0 to 255 and is written as %u, its low 8 bits (256 becomes 0, -1 "
              "becomes 255); write values from 0 to 255",
              f.first_entry, f.value, static_cast<unsigned>(f.value & 0xFF));
        break;
    case FindingKind::octal_number:
        s.add("entry %d: %s0%o is read as octal, %lld; write it without the leading 0", f.first_entry,
              sign(f.value), magnitude(f.value), f.value);
        break;
    case FindingKind::zero_padded_eight_or_nine:
        s.add("entry %d: a zero-padded number is cut where its 8 or 9 begins (08 reads as 0, then 8), so every "
              "colour after it is shifted; write numbers without leading zeros",
              f.first_entry);
        break;
    case FindingKind::hexadecimal_number:
        s.add("entry %d: %s0x%X is read as hexadecimal, %lld; other programs may expect decimal numbers",
              f.first_entry, sign(f.value), magnitude(f.value), f.value);
        break;
    case FindingKind::fewer_than_256_colours:
        if (f.count == kPaletteEntries - 1) {
            s.add("255 colours; a RIFF palette always holds 256: entry 256 repeats entry 255");
        } else {
            s.add("%lld colour%s; a RIFF palette always holds 256: entries %lld to 256 repeat entry %lld",
                  f.count, f.count == 1 ? "" : "s", f.count + 1, f.count);
        }
        break;
    }
    return s.length;
}
