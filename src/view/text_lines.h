#pragma once

// The text of a file's view as lines: characters decoded from the encoding the view decided,
// cut at LF, CR LF or CR, a no-break space read as a blank. The kind of a text and the fixes'
// text readings see it so; nothing else of theirs touches the raw bytes.

#include <cstddef>
#include <cstdint>

#include "core/text_bytes.h"
#include "file_view.h"

// A character that is not ASCII, as a line keeps it: a name or a comment may hold one, nothing
// else may, and which character it was never matters.
inline constexpr unsigned char kNotAscii = 0x80;

// What a line keeps of its characters; a colour, a header or the start of a comment fits well
// within it, and only names and comments go on past it.
inline constexpr std::size_t kLineRoom = 256;

struct TextLines {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;  // the next byte
    TextEncoding encoding = TextEncoding::ascii;
    std::uint32_t line = 0;  // of the line read last, counted from 1
    bool padding = false;    // NUL or 0x1A bytes ended the text
    bool nul = false;        // among them a NUL
    bool no_break_space = false;  // one was read as a blank
};

// Its characters end with a zero, and none of them is one: a test for any other byte stops
// there, so a reading may look at the place just past them without a bound.
struct Line {
    unsigned char text[kLineRoom + 1];
    std::size_t length = 0;
    bool cut = false;  // the line goes on past what is kept, with more than white space
};

enum class LineRead : unsigned char { line, end, bad_encoding, control_character, text_after_padding };

// The lines of the view's text, as far as the view holds it; with `head_only`, of the bytes
// that decide its kind.
void begin_lines(TextLines& lines, const FileView& view, bool head_only = false);

// The next line, without its line end. A NUL or 0x1A byte ends the text where only such bytes
// and white space follow it; where anything else does, the line so far comes with
// text_after_padding.
LineRead next_line(TextLines& lines, Line& line);

// The next character of the text, for a reading whose tokens may run on past a line's room
// (JSON): ASCII as it is, a line end of any kind as one LF, a no-break space as a blank, any
// other character above 0x7F as kNotAscii. `lines.line` counts the lines as they pass. Ends as
// next_line does, with `line` for a character.
LineRead next_text_character(TextLines& lines, unsigned char& c);

// The place of the first character of `line` from `from` on that is not a space or tab.
std::size_t skip_spaces(const Line& line, std::size_t from);

// Whether the line from `from` on holds only spaces and tabs (and nothing was cut).
bool rest_is_blank(const Line& line, std::size_t from);

// Whether the line starts with `text`, letters compared without case where `any_case`.
bool line_starts_with(const Line& line, std::size_t from, const char* text, bool any_case = false);

// What a line says of its file: the first line of a GIMP palette, Paint.NET's signature comment,
// and a colour written as hexadecimal digits: #RRGGBB (or #RGB, #RRGGBBAA and the like), RRGGBB
// or 0xRRGGBB, and where `alpha_first`, Paint.NET's AARRGGBB.
bool is_gimp_signature_line(const Line& line);
bool is_paint_net_signature_line(const Line& line);
bool is_hex_colour_line(const Line& line, bool alpha_first);

// The end of a '#' and 3, 4, 6 or 8 hexadecimal digits at `at`, or 0 where there is none.
std::size_t hash_colour_end(const Line& line, std::size_t at);

// The length of a colour written #RGB, #RGBA, #RRGGBB or #RRGGBBAA at `at`, ended by a blank, a
// comma or the line's end; 0 where none stands there.
std::size_t hex_colour_at(const Line& line, std::size_t at);

// How many such colours the line holds, separated by blanks or commas (a comma may end it);
// 0 where it holds anything else. Of a line longer than it keeps, those it keeps, where they are
// two or more.
int hex_colours_on_line(const Line& line);
