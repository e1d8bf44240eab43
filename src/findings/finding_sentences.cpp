// Every sentence that a finding says about the kind of file and its header, in one place for
// the checker and the page alike: what happened to the colours, then what to do. The sentences
// of the numbers are in entry_sentences.cpp, those of the end of the reading in end_sentences.cpp.

#include <string_view>

#include "sentences.h"

namespace {

// The text is cut by write_sentence at its last "; " when a fix replaces the advice, so to_do must
// not hold that pair itself. The what argument brings its own article.
void not_a_palette(Sentence& s, const char* what, const char* to_do) {
    s.add("this is %s, not a text palette, so its colours are meaningless; %s", what, to_do);
}

// Where the fix reads the file's colours, its advice takes the place of this one (FixAdvice).
void other_palette(Sentence& s, const char* what) {
    s.add("this is %s, not a JASC-PAL file, so its colours are lost; save it as a JASC-PAL palette first", what);
}

// Adds nothing for a kind that does not concern the header, which lets the caller pass any kind it
// has not handled itself.
void write_header_sentence(Sentence& s, const Finding& f) {
    switch (f.kind) {
    case FindingKind::utf8_byte_order_mark:
        // What follows this "; " is a fact, not advice. It stays whole because the finding is a
        // note, and write_sentence returns notes unchanged; as a warning it would lose this half
        // to a fix.
        s.add("a UTF-8 byte order mark comes before JASC-PAL; it is skipped with the signature and changes nothing");
        return;
    case FindingKind::empty_file:
        // With no "; " in it, this sentence is kept whole and a fix's advice is appended at its
        // end.
        s.add("the file holds no text, so every entry is black");
        return;
    case FindingKind::no_signature:
        // The count is the run of number-like words that open the file, 0 to 3. Three make one
        // whole colour, as in 255 0 0, so the later colours stay intact and move by one entry. One
        // or two break the grouping by threes, which is why judge_header sets shifted_from just
        // for those.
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
        return;
    case FindingKind::text_before_signature:
        s.add("the JASC-PAL line is not the first: the text above it, from ");
        quote(s, f.quoted);
        s.add(" on, was taken for the header, so the colours are not read from their lines; remove the lines above "
              "JASC-PAL");
        return;
    case FindingKind::signature_run_on:
        s.add("the signature is written ");
        quote(s, f.quoted);
        s.add(", not JASC-PAL, but it is one word, the header's first of three, so the colours are read as the "
              "file means; write JASC-PAL alone on the first line");
        return;
    case FindingKind::header_run_together:
        // For JASC-PAL0100, then 16, then 255 0 0, the header's second and third words are 16 and
        // 255. So quoted is 16, beside is 255, and the first colour starts at its green.
        s.add("JASC-PAL and the version run together as one word, so ");
        quote(s, f.quoted);
        s.add(" was skipped as the version and ");
        quote(s, f.beside);
        s.add(", the first colour's red, as the colour count: every colour after it is shifted; put the version "
              "0100 on a line of its own");
        return;
    case FindingKind::header_line_missing:
        // The value tells what is missing: 1 the version, 2 the count, 3 both. JASC-PAL, 16, 255 0
        // 0 gives 1, with 16 quoted and 255 beside it.
        if (f.value == 1) {
            s.add("the header has no version line: ");
            quote(s, f.quoted);
            s.add(" was skipped as the version and ");
            quote(s, f.beside);
            s.add(", the first colour's red, as the colour count, so every colour after it is shifted; add the line "
                  "0100 after JASC-PAL");
        } else if (f.value == 2) {
            // Here the version 0100 was read rightly, so quoted, which holds it, is left out and
            // just the red taken as the count is named.
            s.add("the header has no colour count line: ");
            quote(s, f.beside);
            s.add(", the first colour's red, was skipped as the count, so every colour after it is shifted; add the "
                  "number of colours on a line after 0100");
        } else {
            // JASC-PAL followed at once by 255 0 0 puts the red 255 in quoted and the green 0 in
            // beside.
            s.add("the header has neither a version nor a colour count line: ");
            quote(s, f.quoted);
            s.add(" and ");
            quote(s, f.beside);
            s.add(", the first colour's red and green, were skipped as the version and the count, so every colour "
                  "after it is shifted; add the lines 0100 and the number of colours after JASC-PAL");
        }
        return;
    default:
        return;
    }
}

}  // namespace

// Keeps the sentence plain ASCII on one line, whatever the file holds: copying stops at the first
// blank, control or non-ASCII byte.
void quote(Sentence& s, const TextNote& text) {
    s.put('\'');
    const std::size_t size = kept(text);
    std::size_t i = 0;
    for (; i < size && text.first[i] > 0x20 && text.first[i] < 0x7f; ++i) {
        s.put(static_cast<char>(text.first[i]));
    }
    // Compared with the full length, not the kept size, so the dots stand both for a byte that
    // stopped the copy and for an end that was not kept. The word caf followed by a two-byte
    // accented letter gives 'caf...'.
    if (i < text.length) {
        s.add("...");
    }
    s.put('\'');
}

void quote_joined(Sentence& s, const TextNote& first, const TextNote& second) {
    TextNote joined;
    note_bytes(joined, first.first, first.first + kept(first));
    // When the first note was not kept whole, adding the second would hide the gap between them
    // and quote text the file does not hold.
    if (kept(first) == first.length) {
        note_bytes(joined, second.first, second.first + kept(second));
    }
    // Set last, to the true total, so that quote sees when bytes were left out and writes its
    // dots.
    joined.length = first.length + second.length;
    quote(s, joined);
}

// Blank, DEL, control and non-ASCII bytes are given as numbers, since they would be unseen or
// break the plain ASCII: 0x23 gives '#', 0x20 gives the byte 0x20.
void quote_byte(Sentence& s, unsigned char byte) {
    if (byte > 0x20 && byte < 0x7f) {
        s.add("'%c'", byte);
    } else {
        s.add("the byte 0x%02X", byte);
    }
}

// Writes a closing clause for a sentence already begun. A count of 0 is tested first, as there are
// then no last values to repeat. The texts spell out 256, so they hold only while kPaletteEntries
// is 256.
void repeat_from(Sentence& s, const Finding& f) {
    if (f.count == 0) {
        s.add("so every entry is black");
    } else if (f.first_entry == kPaletteEntries) {
        s.add("so entry 256 holds the values read last");
    } else {
        s.add("so entries %d to 256 all hold the values read last", f.first_entry);
    }
}

namespace {

std::size_t write_what_happened_and_what_to_do(const Finding& f, char* out, std::size_t room);

}  // namespace

// The advice of every sentence follows its last "; ", where it has one: a fix takes its place.
std::size_t write_sentence(const Finding& f, char* out, std::size_t room, FixAdvice advice) {
    const std::size_t length = write_what_happened_and_what_to_do(f, out, room);
    // Notes keep their text as written. A room of 0 must leave here too, because the cut below
    // writes a zero into out even at position 0.
    if (advice == FixAdvice::by_hand || f.severity == Severity::note || room == 0) {
        return length;
    }
    // The length has to be that of the text really in out, not what an uncut sentence would need,
    // or the search would run past the buffer. A sentence shortened before its "; " has no match
    // and is extended at its end.
    const std::size_t advice_at = std::string_view(out, length).rfind("; ");
    const std::size_t cut = advice_at == std::string_view::npos ? length : advice_at;
    // Ends the text at the cut before writing resumes there, so none of the old advice is left
    // behind should the new one not fit.
    out[cut] = '\0';
    Sentence s{out, room, cut};
    // Both texts bring back the "; " that was cut away, keeping the form of fact, then advice.
    s.add(advice == FixAdvice::checker_fix ? "; huebridge-check --fix writes the colours it means as a JASC-PAL palette"
                                           : "; the fix below gives the colours it means");
    return s.length;
}

namespace {

std::size_t write_what_happened_and_what_to_do(const Finding& f, char* out, std::size_t room) {
    Sentence s{out, room};
    // Makes out an empty string first, so a kind for which nothing is added does not leave the
    // buffer's old bytes to be read.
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
    case FindingKind::tiff_image:
        not_a_palette(s, "a TIFF image", "export the palette from your editor as a JASC-PAL file");
        break;
    case FindingKind::webp_image:
        not_a_palette(s, "a WebP image", "export the palette from your editor as a JASC-PAL file");
        break;
    case FindingKind::zip_archive:
        not_a_palette(s, "a ZIP archive", "unpack it and convert the palette inside");
        break;
    case FindingKind::gzip_archive:
        not_a_palette(s, "a gzip-compressed file", "unpack it and convert the palette inside");
        break;
    case FindingKind::other_archive:
        not_a_palette(s, "an archive (7-Zip, RAR or xz)", "unpack it and convert the palette inside");
        break;
    case FindingKind::executable:
        not_a_palette(s, "a program", "choose the palette file itself");
        break;
    case FindingKind::riff_palette:
        // Has its own wording because the file already is a palette: there is nothing to export or
        // save anew.
        s.add("this is a RIFF palette already, so converting it again gives meaningless colours; use it as it is");
        break;
    case FindingKind::adobe_colour_table:
        not_a_palette(s, "a table of colours as bytes, as Photoshop (.act) and DOS programs save them",
                      "save the palette as a JASC-PAL file");
        break;
    case FindingKind::adobe_swatches:
        not_a_palette(s, "an Adobe swatches file (.aco)", "export the swatches as a JASC-PAL palette");
        break;
    case FindingKind::adobe_swatch_exchange:
        not_a_palette(s, "an Adobe swatch exchange file (.ase)", "export the swatches as a JASC-PAL palette");
        break;
    case FindingKind::gimp_palette:
        other_palette(s, "a GIMP palette");
        break;
    case FindingKind::paint_net_palette:
        other_palette(s, "a Paint.NET palette");
        break;
    case FindingKind::hex_colour_list:
        other_palette(s, "a list of hexadecimal colours");
        break;
    case FindingKind::css_colour_list:
        other_palette(s, "a list of CSS colours");
        break;
    case FindingKind::csv_colour_table:
        other_palette(s, "a CSV table of colours");
        break;
    case FindingKind::json_colour_list:
        other_palette(s, "a JSON list of colours");
        break;
    case FindingKind::utf16_text:
        s.add("this text is UTF-16, two bytes to a character, so its colours are lost; save it as ASCII or "
              "UTF-8 text");
        break;
    case FindingKind::utf32_text:
        s.add("this text is UTF-32, four bytes to a character, so its colours are lost; save it as ASCII or "
              "UTF-8 text");
        break;
    case FindingKind::not_text:
        // The byte and offset come from other_kind_of_file, counted from 0: a NUL at offset 6
        // reads as 0x00 at offset 6. The format needs value to stay a long long.
        s.add("this is not a text file: it holds the control byte 0x%02X at offset %lld, which no text holds, so "
              "what it converts to is no palette's colours; choose the palette's text file, or if this is one, "
              "remove its control bytes",
              f.byte, f.value);
        break;
    default:
        // The three writers run in turn with no test of the kind, so a kind must have its sentence
        // in just one of them, or two sentences would run together.
        write_header_sentence(s, f);
        write_entry_sentence(s, f);
        write_end_sentence(s, f);
        break;
    }
    return s.length;
}

}  // namespace

std::size_t write_summary(const Findings& findings, char* out, std::size_t room) {
    Sentence s{out, room};
    if (room > 0) {
        out[0] = '\0';
    }
    long long counts[3] = {};
    for (int i = 0; i < findings.count; ++i) {
        // Severity serves as the index, so its order of error, warning, note must match both this
        // array and the words below.
        ++counts[static_cast<int>(findings.items[i].severity)];
    }
    // Notes are left out of the sum, as they lose nothing: a file with notes alone is still said
    // to be read as written.
    if (counts[0] + counts[1] == 0) {
        s.add("The colours are read as the file writes them.");
        return s.length;
    }
    const char* const words[] = {"error", "warning"};
    for (int i = 0; i < 2; ++i) {
        if (counts[i] > 0) {
            // The text written so far decides on the " and ": no errors and 2 warnings start
            // directly with "2 warnings", and a count of 1 drops the s.
            s.add("%s%lld %s%s", s.length > 0 ? " and " : "", counts[i], words[i], counts[i] == 1 ? "" : "s");
        }
    }
    // At least one count is above zero here, so the colon has a number and a word before it.
    s.add(": the colours are not all those the file means.");
    return s.length;
}
