#pragma once

// Palette files written as the programs and the people that make them write them, from a list
// of colours: each variant of each format that huebridge-check --fix reads, and whether the
// colours are certain from its bytes alone or the fix must refuse it. For the property test
// and the fuzz target; written from the formats themselves, not from the fix's readings.

#include <array>
#include <string>
#include <vector>

namespace palette_formats {

using Rgb = std::array<unsigned char, 3>;

enum class Variant : unsigned char {
    // GIMP
    gimp_as_saved,      // Name:, Columns:, a '#' line, "%3d %3d %3d\tUntitled"
    gimp_bare,          // the signature, then colours alone
    gimp_comments,      // '#' comments before and between the colours
    gimp_tabs,          // tabs between the numbers, names after them
    gimp_crlf,          // as saved, with CR LF
    gimp_names,         // names of several words, one not ASCII, one starting with a digit
    // Paint.NET
    paint_net_as_saved,  // its comment header, AARRGGBB with alpha FF, CR LF
    paint_net_lower,     // the first comment alone, lower case digits
    paint_net_comments,  // ';' comments between the colours, blank lines
    // Lists of hexadecimal colours
    hex_hash_upper,    // #RRGGBB
    hex_hash_lower,    // #rrggbb
    hex_bare,          // RRGGBB
    hex_bare_lower,    // rrggbb
    hex_0x,            // 0xRRGGBB
    hex_0x_upper,      // 0XRRGGBB
    hex_comments,      // '#', ';' and "//" comments, blank lines and indentation
    // Adobe colour tables
    table_768,              // 256 colours, the list's last repeated to fill them
    table_772,              // a count and no transparent entry
    table_772_transparent,  // a count and a transparent entry
    // RIFF palettes
    riff_as_written,      // as huebridge writes them: 256 entries, the last carried over
    riff_counted,         // as many entries as colours
    riff_chunks_around,   // other chunks before and after the data
    riff_odd_chunks,      // odd-sized chunks before and after the data, each padded
    riff_flags,           // entries flagged reserved and no-collapse
    riff_explicit,        // entries flagged explicit (0x02): indexes into the system palette
    riff_explicit_reserved,  // entries flagged explicit and reserved (0x03)
    // JASC-PAL written by hand
    jasc_as_written,      // as Paint Shop Pro writes it
    jasc_lower,           // a lower case signature
    jasc_run_together,    // "JASC PAL" and "JASCPAL0100" on one line
    jasc_commas,          // "R, G, B"
    jasc_semicolons,      // "R;G;B"
    jasc_alpha_255,       // "R G B 255"
    jasc_alpha_first,     // "255 R G B"
    jasc_index_first,     // "I R G B", I counting up from 0
    jasc_no_count,        // the version, no count
    jasc_no_version,      // the count, no version
    jasc_wrong_count,     // a count that is not the colours'
    jasc_no_header,       // colours alone
    jasc_comments,        // '#', ';' and "//" lines, words, comments after the numbers
    jasc_names,           // a name after each colour
    jasc_zero_padded,     // "%03d"
    jasc_hexadecimal,     // 0x numbers
    jasc_cr,              // CR line ends
    jasc_crlf_by_hand,    // CR LF, lower case, commas
    jasc_ctrl_z,          // Ctrl-Z bytes to the end of a 128-byte record
    jasc_everything,      // lower case, commas, comments, names, CR LF and Ctrl-Z at once
    count,
};

// How a text variant's characters are stored; binary variants take as_written alone.
enum class Encoding : unsigned char {
    as_written,  // ASCII, or UTF-8 where a name is not ASCII
    utf8_mark,
    utf16_le,
    utf16_le_mark,
    utf16_be,
    utf16_be_mark,
    utf32_le,
    utf32_le_mark,
    utf32_be,
    utf32_be_mark,
    count,
};

inline constexpr int kVariants = static_cast<int>(Variant::count);
inline constexpr int kEncodings = static_cast<int>(Encoding::count);

struct Written {
    std::string bytes;
    std::vector<Rgb> meant;  // the colours the file means, in order
    bool certain = true;     // whether its bytes tell those colours and no others
    std::string doubt;       // where not, why
    // Its bytes may read as a text palette too, so the fix may refuse them as ambiguous, or the
    // checker find a clean palette in them; where they are text alone, and so not certain, the
    // fix may read the text in them instead.
    bool also_text = false;
};

const char* variant_name(Variant variant);
const char* encoding_name(Encoding encoding);
bool is_text(Variant variant);

// The file of `colours` (1 to 256 of them) in `variant`, its characters in `encoding`.
Written write_palette(const std::vector<Rgb>& colours, Variant variant, Encoding encoding = Encoding::as_written);

// The parts behind write_palette, one for each kind of file.
std::string write_text_palette(const std::vector<Rgb>& colours, Variant variant, Written& written);
std::string write_binary_palette(const std::vector<Rgb>& colours, Variant variant, Written& written);
std::string encode_text(const std::string& utf8, Encoding encoding);

}  // namespace palette_formats
