// The text palettes: GIMP, Paint.NET, lists of hex colours and JASC-PAL as people write it.
#include <cstdio>
#include <string>

#include "palette_formats.h"

namespace palette_formats {

namespace {

using Colours = std::vector<Rgb>;

// One function serves patterns of one to four numbers, because snprintf ignores arguments that the
// pattern does not use. The pattern may hold int conversions only.
std::string format(const char* pattern, int a, int b = 0, int c = 0, int d = 0) {
    // Longer output would be cut off without notice, so names are appended by the callers and do
    // not pass through here.
    char text[64];
    (void)std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

int red(const Rgb& c) {
    return c[0];
}
int green(const Rgb& c) {
    return c[1];
}
int blue(const Rgb& c) {
    return c[2];
}

// Six digits without a prefix, which the callers add: {255, 0, 128} gives FF0080 or ff0080.
std::string rgb_hex(const Rgb& c, bool upper) {
    return format(upper ? "%02X%02X%02X" : "%02x%02x%02x", red(c), green(c), blue(c));
}

// Names as people give them; the one not ASCII is written in UTF-8.
const char* name_of(std::size_t i, bool may_start_with_digit) {
    static const char* const kNames[] = {"Sky blue", "Rouge fonc\xC3\xA9", "dark-red", "Grey 50%", "x", "3rd red"};
    // The name that starts with a digit has to stay last in the list, since a count of 5 is what
    // leaves it out.
    const std::size_t kinds = may_start_with_digit ? 6 : 5;
    return kNames[i % kinds];
}

struct Text {
    // Must be set before the first line is added, as lines already in the text keep the end they
    // were given.
    const char* end = "\n";
    std::string text;
    void line(const std::string& line) {
        text += line;
        text += end;
    }
};

// Writes the signature, the variant's own header lines, then one line for each colour. The bare
// and names variants have no header lines, so their colours follow the signature at once.
std::string gimp(const Colours& colours, Variant variant) {
    Text t;
    t.end = variant == Variant::gimp_crlf ? "\r\n" : "\n";
    t.line("GIMP Palette");
    switch (variant) {
    case Variant::gimp_as_saved:
    case Variant::gimp_crlf:
        t.line("Name: Drawn by hand");
        t.line("Columns: 16");
        t.line("#");
        break;
    case Variant::gimp_comments:
        t.line("# Drawn for the title screen");
        t.line("Name: Title");
        t.line("#");
        break;
    case Variant::gimp_tabs:
        t.line("Name: Tabs");
        t.line("Columns: 4");
        break;
    default:
        break;
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = colours[i];
        switch (variant) {
        case Variant::gimp_bare:
            t.line(format("%d %d %d", red(c), green(c), blue(c)));
            break;
        case Variant::gimp_comments:
            // Row comments fall before colours 0, 5, 10 and so on, so "# row 1" stands between the
            // fifth colour and the sixth.
            if (i % 5 == 0) {
                t.line(format("# row %d", static_cast<int>(i / 5)));
            }
            t.line(format("%3d %3d %3d", red(c), green(c), blue(c)));
            break;
        case Variant::gimp_tabs:
            t.line(format("%d\t%d\t%d\t", red(c), green(c), blue(c)) + name_of(i, true));
            break;
        case Variant::gimp_names:
            t.line(format("%3d %3d %3d  ", red(c), green(c), blue(c)) + name_of(i, true));
            break;
        // Both as-saved variants end up here and differ only in the line end chosen above.
        default:
            t.line(format("%3d %3d %3d\tUntitled", red(c), green(c), blue(c)));
            break;
        }
    }
    return t.text;
}

std::string paint_net(const Colours& colours, Variant variant) {
    Text t;
    t.end = variant == Variant::paint_net_as_saved ? "\r\n" : "\n";
    t.line("; paint.net Palette File");
    if (variant == Variant::paint_net_as_saved) {
        t.line("; Lines that start with a semicolon are comments.");
        t.line("; Colors are written as 8-digit hexadecimal numbers: aarrggbb.");
        // The digits in this comment form a complete AARRGGBB number that is not one of the
        // palette's colours.
        t.line("; For example, this would specify green: FF00FF00");
        t.line("; The palette can have a maximum of 96 colors.");
        t.line("; Any colors past 96 will be ignored.");
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        if (variant == Variant::paint_net_comments && i % 4 == 0) {
            t.line("");
            t.line(format("; row %d", static_cast<int>(i / 4)));
        }
        const bool lower = variant == Variant::paint_net_lower;
        // Alpha comes first and is always opaque, in the same case as the colour's digits: {1, 2,
        // 3} gives FF010203.
        std::string line = lower ? "ff" : "FF";
        line += rgb_hex(colours[i], !lower);
        t.line(line);
    }
    return t.text;
}

std::string hex_list(const Colours& colours, Variant variant) {
    Text t;
    if (variant == Variant::hex_comments) {
        t.line("// Palette from the colour site");
        t.line("; exported as hex");
        t.line("# Eight colours a row");
        t.line("");
    }
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgb& c = colours[i];
        switch (variant) {
        case Variant::hex_hash_upper:
            t.line("#" + rgb_hex(c, true));
            break;
        case Variant::hex_hash_lower:
            t.line("#" + rgb_hex(c, false));
            break;
        case Variant::hex_bare:
            t.line(rgb_hex(c, true));
            break;
        case Variant::hex_bare_lower:
            t.line(rgb_hex(c, false));
            break;
        case Variant::hex_0x:
            t.line("0x" + rgb_hex(c, true));
            break;
        case Variant::hex_0x_upper:
            t.line("0X" + rgb_hex(c, true));
            break;
        // Only hex_comments gets here, and it mixes the forms within one file.
        default: {
            static const char* const kForms[] = {"  #", "\t0x", "", "#"};
            // The prefix repeats every four colours and the upper case every three, so twelve
            // colours show each prefix in both cases. Colour 0 is indented with '#' in upper case,
            // colour 1 has a tab and 0x in lower case.
            t.line(kForms[i % 4] + rgb_hex(c, i % 3 == 0));
            if (i % 8 == 7) {
                t.line("; next row");
            }
            break;
        }
        }
    }
    return t.text;
}

// Zero-padded numbers read as decimal unless the file could be written in octal: some padded
// number differs read as octal, none holds an 8 or a 9, and no number of the column's three
// digits shows that it is a column of decimals.
bool octal_doubt(const Colours& colours) {
    bool differs = false;
    bool eight_or_nine = false;
    bool column = false;
    for (const Rgb& c : colours) {
        for (const unsigned char value : c) {
            const std::string digits = format("%03d", value);
            if (value >= 100) {
                column = true;
            } else if (digits.find_first_of("89") != std::string::npos) {
                eight_or_nine = true;
            } else if (value >= 8) {
                // Below 8 the two readings agree, as in 007; from 10 on they part, as 010 is 8 in
                // octal.
                differs = true;
            }
        }
    }
    // 10 20 7 is in doubt: 010 and 020 differ and nothing rules octal out. 10 20 9 is not, because
    // of 009, and 1 2 3 is not, because it reads the same either way.
    return differs && !eight_or_nine && !column;
}

// Gives the lines before the first colour, with their line ends. A variant that uses one line end
// throughout needs the same one here and in jasc_line.
std::string header(Variant variant, std::size_t count) {
    const std::string n = std::to_string(count);
    switch (variant) {
    case Variant::jasc_lower:
        return "jasc-pal\n0100\n" + n + "\n";
    case Variant::jasc_run_together:
        return "JASCPAL0100\n" + n + "\n";
    case Variant::jasc_no_count:
        return "JASC-PAL\n0100\n";
    case Variant::jasc_no_version:
        return "JASC-PAL\n" + n + "\n";
    case Variant::jasc_wrong_count:
        // Three more than the colours that follow, so a reader that trusts the count runs past the
        // end of the list.
        return "JASC-PAL\n0100\n" + std::to_string(count + 3) + "\n";
    case Variant::jasc_no_header:
        return "";
    case Variant::jasc_comments:
        return "; Palette made by hand\nJASC-PAL\n0100\n" + n + "\n# reds first\n";
    case Variant::jasc_cr:
        return "JASC-PAL\r0100\r" + n + "\r";
    case Variant::jasc_crlf_by_hand:
        return "jasc-pal\r\n0100\r\n" + n + "\r\n";
    case Variant::jasc_everything:
        return "# by hand\r\njasc-pal\r\n0100\r\n" + n + "\r\n";
    // Some variants that take this CR LF header have colour lines ending in LF alone, such as
    // jasc_alpha_255, so their files mix line ends.
    default:
        return "JASC-PAL\r\n0100\r\n" + n + "\r\n";
    }
}

std::string jasc_line(const Rgb& c, std::size_t i, Variant variant) {
    const int r = red(c);
    const int g = green(c);
    const int b = blue(c);
    switch (variant) {
    case Variant::jasc_as_written:
        return format("%d %d %d\r\n", r, g, b);
    case Variant::jasc_commas:
        return format("%d, %d, %d\n", r, g, b);
    case Variant::jasc_semicolons:
        return format("%d;%d;%d\n", r, g, b);
    case Variant::jasc_alpha_255:
        return format("%d %d %d 255\n", r, g, b);
    case Variant::jasc_alpha_first:
        return format("255 %d %d %d\n", r, g, b);
    case Variant::jasc_index_first:
        // The index starts at 0, so a first colour of {1, 2, 3} is written "0 1 2 3".
        return format("%d %d %d %d\n", static_cast<int>(i), r, g, b);
    case Variant::jasc_comments: {
        static const char* const kAfter[] = {"", "  # a comment", " // another", ""};
        std::string line = format("%d %d %d", r, g, b) + kAfter[i % 4] + "\n";
        // Colours 2, 5, 8 and so on are followed by a line that is no colour: a // comment after
        // an even index, plain words after an odd one.
        if (i % 3 == 2) {
            line += i % 2 == 0 ? "// a line comment\n" : "Made for the title screen\n";
        }
        return line;
    }
    case Variant::jasc_names:
        // Names that start with a digit are left out, as "3rd red" would put a fourth number after
        // the three of the colour.
        return format("%d %d %d ", r, g, b) + name_of(i, false) + "\n";
    case Variant::jasc_zero_padded:
        return format("%03d %03d %03d\r\n", r, g, b);
    case Variant::jasc_hexadecimal:
        // Green alone has upper case digits, so one line can mix cases: {10, 171, 255} gives 0x0a
        // 0xAB 0xff.
        return format("0x%02x 0x%02X 0x%02x\r\n", r, g, b);
    case Variant::jasc_cr:
        return format("%d %d %d\r", r, g, b);
    case Variant::jasc_crlf_by_hand:
        return format("%d,%d,%d\r\n", r, g, b);
    case Variant::jasc_everything:
        return format("%d, %d, %d ", r, g, b) + name_of(i, false) + (i % 2 == 0 ? "\r\n" : "\r\n; row\r\n");
    default:
        return format("%d %d %d\n", r, g, b);
    }
}

// Joins the header, the colour lines and any padding, then records in `written` whether the
// variant, or for zero-padded numbers the colours themselves, leave the meaning in doubt.
std::string jasc(const Colours& colours, Variant variant, Written& written) {
    std::string text = header(variant, colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        text += jasc_line(colours[i], i, variant);
    }
    if (variant == Variant::jasc_ctrl_z || variant == Variant::jasc_everything) {
        // As a record-based editor pads the last record.
        text += std::string(128 - text.size() % 128, '\x1A');
    }
    const bool four = variant == Variant::jasc_alpha_255 || variant == Variant::jasc_alpha_first ||
                      variant == Variant::jasc_index_first;
    // Nothing in these files says which of the four numbers is not a colour's.
    if (four) {
        written.certain = false;
        written.doubt = "four numbers whose fourth could be an alpha, or whose first an index";
    }
    if (variant == Variant::jasc_zero_padded && octal_doubt(colours)) {
        written.certain = false;
        written.doubt = "zero-padded numbers that could be octal";
    }
    return text;
}

}  // namespace

// The comparisons rely on the order of Variant: a new variant must be placed inside its group,
// before the last name tested here, or that name must change. Whatever comes after hex_comments
// goes to jasc, the binary variants too, so callers must pass text variants only.
std::string write_text_palette(const Colours& colours, Variant variant, Written& written) {
    if (variant <= Variant::gimp_names) {
        return gimp(colours, variant);
    }
    if (variant <= Variant::paint_net_comments) {
        return paint_net(colours, variant);
    }
    if (variant <= Variant::hex_comments) {
        return hex_list(colours, variant);
    }
    // Only this writer takes `written`, since the other three kinds raise no doubts of their own.
    return jasc(colours, variant, written);
}

}  // namespace palette_formats
