// The kind of a text, from its decoded first lines: GIMP's signature, the formats copied from
// web pages, Paint.NET's signature or colours, a list of hex colours, and JASC-PAL otherwise.
#include <cstring>

#include "text_kind.h"
#include "text_lines.h"
#include "web_lines.h"

namespace {

bool is_blank_line(const Line& line) {
    return rest_is_blank(line, 0);
}

// A comment line of the hex formats: ';', '//', or '#' before anything but hexadecimal digits
// and further colours.
bool is_comment_line(const Line& line) {
    const std::size_t at = skip_spaces(line, 0);
    return line.text[at] == ';' || line_starts_with(line, at, "//") ||
           (line.text[at] == '#' && !is_hex_colour_line(line, false) && hex_colours_on_line(line) == 0);
}

// How many hex colours a line holds: one alone, or several between blanks or commas.
int hex_colours_of(const Line& line) {
    return is_hex_colour_line(line, false) ? 1 : hex_colours_on_line(line);
}

// Whether a comment ends on the line after `from`: where it opens, or 0 where an earlier line
// opened it.
bool closes_css_comment(const Line& line, std::size_t from) {
    return std::strstr(reinterpret_cast<const char*>(line.text + from), "*/") != nullptr;
}

// CSS from `line` on: blank lines, comments (over several lines, too) and a block's selector may
// come before its first colour.
bool css_from(TextLines& lines, Line& line) {
    bool in_comment = false;
    do {
        const std::size_t at = skip_spaces(line, 0);
        if (in_comment || starts_css_comment(line, at)) {
            in_comment = !closes_css_comment(line, in_comment ? 0 : at + 2);
            continue;
        }
        if (at == line.length) {
            continue;
        }
        // A comment of the hex lists or of JASC-PAL says the file is not CSS.
        if (line.text[at] == '#' || line.text[at] == ';') {
            return false;
        }
        if (!is_css_block_line(line)) {
            return is_css_colour_line(line);
        }
    } while (next_line(lines, line) == LineRead::line);
    return false;
}

// The formats copied from web pages, by their first line that is not blank: JSON opens with its
// bracket, a CSV table with its header; CSS may first open a block or a comment.
bool web_kind(const FileView& view, FileKind& kind) {
    TextLines lines;
    begin_lines(lines, view, true);
    Line line;
    while (next_line(lines, line) == LineRead::line && is_blank_line(line)) {
    }
    CsvHeader header;
    if (opens_json(line)) {
        kind = FileKind::json_colours;
    } else if (read_csv_header(line, header)) {
        kind = FileKind::csv_table;
    } else if (css_from(lines, line)) {
        kind = FileKind::css_colours;
    } else {
        return false;
    }
    return true;
}

}  // namespace

FileKind text_kind(const FileView& view) {
    TextLines lines;
    begin_lines(lines, view, true);
    Line line;
    if (next_line(lines, line) != LineRead::line) {
        return FileKind::jasc_text;
    }
    if (is_gimp_signature_line(line)) {
        return FileKind::gimp;
    }
    FileKind web = FileKind::jasc_text;
    if (web_kind(view, web)) {
        return web;
    }
    int hex_colours = 0;
    for (;;) {
        if (is_paint_net_signature_line(line)) {
            return FileKind::paint_net;
        }
        if (!is_blank_line(line) && !is_comment_line(line)) {
            if (is_hex_colour_line(line, true)) {
                return FileKind::paint_net;
            }
            const int colours = hex_colours_of(line);
            if (colours == 0) {
                return FileKind::jasc_text;
            }
            hex_colours += colours;
            if (hex_colours >= 3) {
                return FileKind::hex_list;
            }
        }
        if (next_line(lines, line) != LineRead::line) {
            return hex_colours > 0 ? FileKind::hex_list : FileKind::jasc_text;
        }
    }
}
