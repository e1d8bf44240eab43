#pragma once

// The colours a file means, read where they are certain, for a fix that writes them as a
// JASC-PAL palette; or why they cannot be known. Every reading works in the caller's storage
// and its own fixed-size records: nothing is allocated.

#include <cstddef>
#include <cstdint>

#include "view/file_view.h"

inline constexpr int kMostMeantColours = 256;

enum class ColourSource : unsigned char { jasc_pal, gimp, paint_net, hex_list, adobe_table, riff, css, csv, json };

// What a fix leaves out of, or changes in, the file it reads; a set of them is kept as bits.
enum class Change : unsigned char {
    header_added,      // there was no JASC-PAL signature
    header_rewritten,  // a signature in lower case or run together, or a missing line
    declared_count,    // the header's count differs from the colours: `declared`
    separators,        // punctuation between the numbers
    fourth_numbers,    // a fourth number on every colour line, an alpha as a comment says
    index_column,      // a first number on every colour line, an index as a comment says
    hexadecimal,       // numbers written with 0x
    zero_padding,      // decimal numbers written with leading zeros
    names,             // the colours' names
    comments,          // comment lines, or comments after the numbers
    palette_name,      // GIMP's Name: line
    columns,           // GIMP's Columns: line
    alpha,             // an alpha other than FF: `not_opaque` colours
    transparency,      // the transparent entry of a colour table: `transparent`
    entry_flags,       // a RIFF palette's flags other than 0
    padding,           // NUL or 0x1A bytes after the colours
    six_bit_scaled,    // a colour table's 6-bit VGA values, scaled to 8 bits as the user said
    channels,          // GIMP's Channels: line
    trailing_alpha,    // #RRGGBBAA whose alpha is FF throughout
    leading_alpha,     // #AARRGGBB whose alpha is FF throughout
    other_keys,        // keys of JSON objects beside the colour's and its name
    no_break_spaces,   // U+00A0 read as a blank
};

// How a colour table whose every value is at most 63 is to be read, as the user says: DOS and
// VGA programs save 6-bit values, 0 to 63, which the fix scales to 8 bits; an 8-bit table that
// dark is rare, but it is the user's to say.
enum class TableBits : unsigned char { unknown, six, eight };

struct FixChoices {
    TableBits table_bits = TableBits::unknown;
};

struct MeantColours {
    unsigned char rgb[kMostMeantColours][3];
    int count = 0;
    ColourSource source = ColourSource::jasc_pal;
    TextEncoding encoding = TextEncoding::ascii;
    unsigned changes = 0;
    long long declared = 0;  // the count the header declared, where declared_count says it differs
    int not_opaque = 0;      // colours whose alpha was not FF
    int transparent = -1;    // the transparent entry, counted from 0, where transparency says there is one
    // A colour table whose every value is at most 63, read as 8 bits until the user says.
    bool six_bit_values = false;
    // Whether the input reads as lines of text, so that a diff can show them; otherwise a diff
    // shows only the new text.
    bool shown_as_text = false;

    void add(Change change) { changes |= 1u << static_cast<unsigned>(change); }
    [[nodiscard]] bool has(Change change) const { return (changes >> static_cast<unsigned>(change) & 1u) != 0; }
};

enum class Refusal : unsigned char {
    other_format,         // this reading does not apply to the file at all
    too_large,            // more than kMostFixBytes
    empty,
    image,
    archive,
    executable,
    not_a_palette,        // no reading takes it
    bad_encoding,         // UTF-16 or UTF-32 that does not decode
    non_ascii,            // a character above 0x7F outside a name or comment
    control_character,
    text_after_padding,   // a NUL or 0x1A byte with text after it
    value_out_of_range,   // `value`
    fraction,
    percentage,
    too_many_colours,
    second_palette,
    no_colours,
    mixed_lines,          // colours of `value` numbers (or digits) after colours of `expected`
    not_a_colour_line,
    octal_or_decimal,     // `value` in decimal, `expected` in octal
    index_or_alpha,       // four numbers a colour: the fourth may be an alpha, or the first an index
    six_or_eight_bits,    // a colour table whose every byte is at most 63: 6-bit VGA values or dark
    line_too_long,
    bad_riff,             // sizes, version or chunks that do not hold together
    explicit_entries,     // RIFF entries that are indexes into the system palette
    bad_table_count,      // a colour table's count or transparent index out of range
    alpha_place,          // #RRGGBBAA or #AARRGGBB, and nothing tells which
    unknown_column,       // a CSV column that is no colour's and no name's
    columns_disagree,     // a CSV row whose hex and red, green and blue differ
    nested,               // JSON nested deeper than an array of colours
    not_a_json_colour,    // JSON that is neither a colour nor the punctuation between them
};

struct Refused {
    Refusal reason = Refusal::other_format;
    ColourSource source = ColourSource::jasc_pal;
    std::uint32_t line = 0;  // counted from 1; 0 where no line is concerned
    long long value = 0;
    long long expected = 0;
};

// Each reading returns true with the colours where they are certain; otherwise false, with why.
// The view decides which one reads a file; the text readings take its lines, decoded as the
// view decided.
bool read_jasc_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_gimp_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_paint_net_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_hex_list_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_adobe_table_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_riff_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_css_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_csv_colours(const FileView& view, MeantColours& out, Refused& why);
bool read_json_colours(const FileView& view, MeantColours& out, Refused& why);

// The reading of the file's kind, where there is one: the colours where they are certain. Files
// that are no palette at all are refused by their kind (see plan_fix.h).
bool read_meant_colours(const FileView& view, MeantColours& out, Refused& why);

// Room for any sentence below, even one that says every change at once with the widest numbers.
inline constexpr std::size_t kFixSentenceRoom = 1024;

// What the fix does, for example "16 colours of a GIMP palette; their names are dropped", and
// why there is none; plain ASCII with no line end, cut short at `room`. Return their length.
std::size_t write_fix_sentence(const MeantColours& colours, char* out, std::size_t room);
std::size_t write_refusal_sentence(const Refused& why, char* out, std::size_t room);
