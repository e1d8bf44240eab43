// Every sentence that the fixes say, in one place for the checker and the page alike: what a
// fix does, or why there is none. A refusal's line, where it has one, is told apart, as a
// finding's place is.
#include "findings/sentence_format.h"
#include "meant_colours.h"

namespace {

// The phrase carries its own article, because it is set after "of" in write_fix_sentence and after
// "this is not" in write_refusal_sentence; a new phrase has to read well in both places. The
// return after the switch answers for a value that matches no case.
const char* source_name(ColourSource source) {
    switch (source) {
    case ColourSource::jasc_pal:
        return "a JASC-PAL palette";
    case ColourSource::gimp:
        return "a GIMP palette";
    case ColourSource::paint_net:
        return "a Paint.NET palette";
    case ColourSource::hex_list:
        return "a list of hex colours";
    case ColourSource::adobe_table:
        return "an Adobe colour table";
    case ColourSource::riff:
        return "a RIFF palette";
    case ColourSource::css:
        return "a list of CSS colours";
    case ColourSource::csv:
        return "a CSV table of colours";
    case ColourSource::json:
        return "a JSON list of colours";
    }
    return "a palette";
}

// The phrase brings its own leading space, since the caller's "%s%s" puts none between the source
// and the encoding: "a GIMP palette" and " saved as UTF-16" join cleanly, and the empty text
// leaves nothing behind. Both byte orders read alike. A UTF-8 byte order mark gives no phrase here
// because write_fix_sentence tells it as a dropped part.
const char* encoding_name(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::utf16_le:
    case TextEncoding::utf16_be:
        return " saved as UTF-16";
    case TextEncoding::utf32_le:
    case TextEncoding::utf32_be:
        return " saved as UTF-32";
    case TextEncoding::ascii:
    case TextEncoding::utf8_byte_order_mark:
        break;
    }
    return "";
}

// Each change as the fix says it, in the order it says them.
struct ChangeSentence {
    Change change;
    // A format for Sentence::add. Its placeholders have to match, in number, order and type, the
    // arguments that add_change passes for the same `change`.
    const char* text;
};

// The order of the rows is the order of the clauses, whatever order the changes were noted in.
// Each text opens with "; " because it is appended to a sentence already begun, and words such as
// "its", "them" and "their" lean on the palette and colours named there. A Change with no row is
// left unsaid, and a row with a placeholder needs its own case in add_change.
constexpr ChangeSentence kChanges[] = {
    {Change::header_added, "; the JASC-PAL header is added"},
    {Change::header_rewritten, "; its header is written in full"},
    {Change::declared_count, "; its header declared %lld"},
    {Change::palette_name, "; the palette's name is dropped"},
    {Change::columns, "; its column count is dropped"},
    {Change::channels, "; its Channels: line is dropped"},
    {Change::separators, "; the punctuation between the numbers is dropped"},
    {Change::no_break_spaces, "; its no-break spaces are read as blanks"},
    {Change::fourth_numbers, "; the fourth number of each colour, its alpha, is dropped"},
    {Change::index_column, "; the index before each colour is dropped"},
    {Change::hexadecimal, "; its 0x numbers are written in decimal"},
    {Change::zero_padding, "; its zero-padded numbers are read as decimal"},
    {Change::alpha, "; %d of them had an alpha other than %s, which is dropped"},
    {Change::trailing_alpha, "; the FF after each colour, its alpha as #RRGGBBAA writes it, is dropped"},
    {Change::leading_alpha, "; the FF before each colour, its alpha as #AARRGGBB writes it, is dropped"},
    {Change::transparency, "; entry %d, the transparent one, becomes opaque"},
    {Change::six_bit_scaled, "; its 6-bit values are scaled to 8 bits"},
    {Change::entry_flags, "; the entries' flags are dropped"},
    {Change::names, "; their names are dropped"},
    {Change::other_keys, "; their other keys are dropped"},
    {Change::comments, "; its comments are dropped"},
    {Change::padding, "; the NUL or Ctrl-Z bytes after the colours are dropped"},
};

// Supplies the arguments for the rows whose text has placeholders: the declared count, the alpha
// and the transparent entry. Every other row goes through the default with no argument at all, so
// a placeholder added to one of those texts would be formatted from nothing.
void add_change(Sentence& s, const MeantColours& colours, const ChangeSentence& change) {
    switch (change.change) {
    case Change::declared_count:
        s.add(change.text, colours.declared);
        return;
    case Change::alpha:
        // Each format writes an opaque alpha its own way.
        s.add(change.text, colours.not_opaque,
              colours.source == ColourSource::gimp ? "255" : colours.source == ColourSource::css ? "1" : "FF");
        return;
    case Change::transparency:
        // The index counts from 0 and the sentence from 1, so index 0 is told as entry 1.
        s.add(change.text, colours.transparent + 1);
        return;
    default:
        s.add(change.text);
        return;
    }
}

}  // namespace

// Builds one sentence: the count, source and encoding, then a clause for each noted change.
// Sixteen colours with names from a UTF-16 GIMP file give "16 colours of a GIMP palette saved as
// UTF-16; their names are dropped".
std::size_t write_fix_sentence(const MeantColours& colours, char* out, std::size_t room) {
    Sentence s{out, room};
    // The text is ended before anything is added, so `out` starts as an empty string. With a room
    // of 0 there is no byte to hold even the zero.
    if (room > 0) {
        out[0] = '\0';
    }
    s.add("%d colour%s of %s%s", colours.count, colours.count == 1 ? "" : "s", source_name(colours.source),
          encoding_name(colours.encoding));
    // The mark is known from the encoding and not from the set of changes, so it has no row in
    // kChanges and always comes before the clauses that do.
    if (colours.encoding == TextEncoding::utf8_byte_order_mark) {
        s.add("; its byte order mark is dropped");
    }
    for (const ChangeSentence& change : kChanges) {
        if (colours.has(change.change)) {
            add_change(s, colours, change);
        }
    }
    return s.length;
}

// One sentence for each reason. The meaning of `value`, `expected` and `source` depends on the
// reason, so the code that refuses and the case here have to agree on what each holds. The
// sentence does not give the line number.
std::size_t write_refusal_sentence(const Refused& why, char* out, std::size_t room) {
    Sentence s{out, room};
    if (room > 0) {
        out[0] = '\0';
    }
    // There is no default: a reason without a case adds no words, so each new Refusal needs one
    // here.
    switch (why.reason) {
    case Refusal::other_format:
        s.add("this is not %s", source_name(why.source));
        break;
    case Refusal::too_large:
        s.add("the file is over 1 MiB, larger than any palette");
        break;
    case Refusal::empty:
        s.add("the file is empty");
        break;
    case Refusal::image:
        s.add("this is an image, not a palette; export its palette from your editor");
        break;
    case Refusal::archive:
        s.add("this is an archive, not a palette; unpack it and fix the palette inside");
        break;
    case Refusal::executable:
        s.add("this is a program, not a palette");
        break;
    case Refusal::not_a_palette:
        s.add("no palette format reads this file, so its colours are not known");
        break;
    case Refusal::bad_encoding:
        s.add("the text does not decode as UTF-16 or UTF-32");
        break;
    case Refusal::non_ascii:
        s.add("a character that is not ASCII stands outside a name or a comment");
        break;
    case Refusal::control_character:
        s.add("a control character stands in the text");
        break;
    case Refusal::text_after_padding:
        s.add("text follows a NUL or Ctrl-Z byte, so where the palette ends is not known");
        break;
    case Refusal::value_out_of_range:
        // The value is signed, so this serves both ends of the range: a line with -5 gives "-5 is
        // outside 0 to 255", and a fourth number of 300 gives "300 is outside 0 to 255".
        s.add("%lld is outside 0 to 255, so the colour meant is not known", why.value);
        break;
    case Refusal::fraction:
        s.add("a fraction, whose scale (0 to 1, 0 to 100 or 0 to 255) is not known");
        break;
    case Refusal::percentage:
        s.add("a percentage, and how it maps onto 0 to 255 is not known");
        break;
    case Refusal::too_many_colours:
        // Only a value above 0 is quoted as the number of colours; otherwise the sentence does
        // without a number.
        if (why.value > 0) {
            s.add("%lld colours, more than the 256 a RIFF palette holds", why.value);
        } else {
            s.add("more than 256 colours, more than a RIFF palette holds");
        }
        break;
    case Refusal::second_palette:
        s.add("a second palette follows the first, so which one is meant is not known");
        break;
    case Refusal::no_colours:
        s.add("it holds no colour");
        break;
    case Refusal::mixed_lines:
        // `value` is the size of the colour on this line and `expected` that of the colours before
        // it. In a JASC-PAL file, four numbers after lines of three give "a colour of 4 numbers
        // after colours of 3"; for other sources the sizes are counted in digits.
        s.add("a colour of %lld %s after colours of %lld, so how to read them is not known", why.value,
              why.source == ColourSource::jasc_pal ? "numbers" : "digits", why.expected);
        break;
    case Refusal::not_a_colour_line:
        s.add("this line is neither a colour nor a comment");
        break;
    case Refusal::octal_or_decimal:
        // `value` is the decimal reading and `expected` the octal one: 010 is told as 10 in
        // decimal and 8 in octal. Swapping them would still format, but would tell the reader the
        // wrong thing.
        s.add("a zero-padded number reads as %lld in decimal and %lld in octal, and nothing in the file tells "
              "which is meant",
              why.value, why.expected);
        break;
    case Refusal::index_or_alpha:
        // The two comments suggested here are ones that columns_named in jasc_lines.cpp
        // recognises. If the words it accepts change, this advice has to change with them.
        s.add("each colour has four numbers: the fourth may be an alpha, or the first an index, and the file "
              "does not say which; write three numbers a colour, or say which in a comment above the colours "
              "(# r g b a, or # index r g b)");
        break;
    case Refusal::six_or_eight_bits:
        // 63 is the largest number that 6 bits hold, which is why values up to it fit both
        // readings.
        s.add("every value is at most 63, so it reads as 6-bit VGA values or as a very dark 8-bit table; "
              "say which with --table-bits=6 or --table-bits=8");
        break;
    case Refusal::line_too_long:
        s.add("this line is too long to be a colour");
        break;
    case Refusal::bad_riff:
        s.add("its RIFF sizes, version or chunks do not hold together");
        break;
    case Refusal::explicit_entries:
        s.add("its entries are indexes into the system palette, not colours");
        break;
    case Refusal::bad_table_count:
        s.add("its colour count or transparent index is out of range");
        break;
    case Refusal::alpha_place:
        s.add("a colour of 8 digits may be #RRGGBBAA or #AARRGGBB, and nothing in the file tells which end holds "
              "the alpha");
        break;
    case Refusal::unknown_column:
        s.add("a column that is none of red, green, blue, hex and name, so what it holds is not known");
        break;
    case Refusal::columns_disagree:
        s.add("its hex column and its red, green and blue columns give different colours");
        break;
    case Refusal::nested:
        s.add("its colours are nested deeper than one array of colours, so which of them are meant is not known");
        break;
    case Refusal::not_a_json_colour:
        s.add("this is neither a colour (\"#RRGGBB\" or {\"r\": R, \"g\": G, \"b\": B}) nor the JSON between "
              "colours");
        break;
    }
    return s.length;
}
