// The view of a file: its encoding and its kind, decided once from its first bytes, whole or
// however they arrive; and the bytes it keeps for whatever must look again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_check_support.h"
#include "view/file_view.h"

namespace {

using namespace std::string_literals;

// ASCII text as UTF-16 or UTF-32 writes it, each character's byte first (little-endian) or last.
std::string wide(const std::string& text, std::size_t width, bool little_endian) {
    // Each character becomes one unit of `width` bytes, zero but for the character's own byte: 'J'
    // (0x4A) is 4A 00 with width 2 and little-endian, 00 4A big-endian, and 4A 00 00 00 with width
    // 4 and little-endian. No mark is added, so a case that wants one puts it in front itself.
    std::string out;
    for (const char c : text) {
        std::string unit(width, '\0');
        // The low byte goes first or last in the unit. With ASCII text every other byte is zero,
        // and those zeros are all that tells the encoding of a case without a mark.
        unit[little_endian ? 0 : width - 1] = c;
        out += unit;
    }
    return out;
}

// `text`, then `fill` up to `size` bytes.
std::string sized(std::string text, std::size_t size, char fill) {
    // resize() also cuts a text that is longer than `size`, so a case must start from a shorter
    // one for its text to survive. The longest one padded here, kJasc in UTF-16 with its mark, is
    // 82 bytes before it grows to 768.
    text.resize(size, fill);
    return text;
}

// `text` `count` times.
std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // Appending a std::string keeps the zeros inside it, which the swatch entries given to
        // this function contain. A count of zero gives an empty string.
        out += text;
    }
    return out;
}

// A CSV header of red, green and blue and columns of another name after them, to `columns`.
std::string csv_header_of(int columns) {
    // The three colour columns are there whatever `columns` says, so a number below 3 still gives
    // three of them.
    std::string header = "r,g,b";
    // Counting starts at 3 because r, g and b are already written: 16 columns are those three and
    // 13 times ",x", and 17 columns have one more. The pair stands on the two sides of the most
    // columns a CSV header may have.
    for (int i = 3; i < columns; ++i) {
        header += ",x";
    }
    return header + "\n";
}

// One input and what the view must say of it. The last two members have defaults, so a case that
// names only a kind also demands plain ASCII that starts at byte 0; the order of the members
// matters, as the table fills them by position.
struct KindCase {
    const char* name;
    // A std::string and not a pointer, since many inputs hold zeros that count towards their
    // length.
    std::string bytes;
    // jasc_text is also the answer for whatever matches no other kind, so a case that expects it
    // often shows a near miss, such as "BMW 1 2 3" beside a bitmap.
    FileKind kind;
    TextEncoding encoding = TextEncoding::ascii;
    // Where the text begins, which is the length of the mark before it: 3 for UTF-8, 2 for UTF-16,
    // 4 for UTF-32, and 0 without a mark, even when the encoding is a wide one.
    std::size_t text_from = 0;
};

// A small palette of 40 bytes, all ASCII, so that wide() can spell it in any width: 80 bytes in
// UTF-16 and 160 in UTF-32. It is well short of 768 bytes, which lets sized() pad it to a colour
// table's length.
const std::string kJasc = "JASC-PAL\r\n0100\r\n2\r\n12 34 56\r\n78 90 123\r\n";

// Literals with zeros inside carry the s suffix, because a plain literal turned into a std::string
// would end at its first zero. Some are split in two, as "\x7f" "ELF", because a hex escape takes
// in every hex digit after it and would swallow the E. Keep to both when adding a case.
std::vector<KindCase> kind_cases() {
    using E = TextEncoding;
    // Many cases come in pairs about a limit, so check the bytes before changing one. "MZ" is
    // padded to 60 because the four bytes there give the PE header's place: 40 00 00 00 is 64,
    // right after them, while 40 00 01 00 is 65600, past 64 KiB. Swatches take 4 bytes and 10 for
    // each colour, so 256 colours make 2564 bytes, and a count of 0x5555 asks for far more than
    // the 768 there are. The 32 comment lines of 34 bytes put the first hex colour at byte 1088.
    return {
        // Text, and its encodings: a mark first, then the zeros of wide text.
        {"JASC-PAL", kJasc, FileKind::jasc_text},
        {"UTF-8 with its mark", "\xef\xbb\xbf" + kJasc, FileKind::jasc_text, E::utf8_byte_order_mark, 3},
        {"UTF-16 LE with its mark", "\xff\xfe"s + wide(kJasc, 2, true), FileKind::jasc_text, E::utf16_le, 2},
        {"UTF-16 BE with its mark", "\xfe\xff"s + wide(kJasc, 2, false), FileKind::jasc_text, E::utf16_be, 2},
        {"UTF-32 LE's mark begins as UTF-16 LE's", "\xff\xfe\0\0"s + wide(kJasc, 4, true), FileKind::jasc_text,
         E::utf32_le, 4},
        {"UTF-32 BE with its mark", "\0\0\xfe\xff"s + wide(kJasc, 4, false), FileKind::jasc_text, E::utf32_be, 4},
        {"UTF-16 LE without a mark", wide(kJasc, 2, true), FileKind::jasc_text, E::utf16_le},
        {"UTF-16 BE without a mark", wide(kJasc, 2, false), FileKind::jasc_text, E::utf16_be},
        {"UTF-32 LE without a mark", wide(kJasc, 4, true), FileKind::jasc_text, E::utf32_le},
        {"UTF-32 BE without a mark", wide(kJasc, 4, false), FileKind::jasc_text, E::utf32_be},
        {"a wide GIMP palette", wide("GIMP Palette\n12 34 56 x\n", 2, true), FileKind::gimp, E::utf16_le},
        // Colour tables: 768 or 772 bytes of the whole file, with a byte text never holds.
        {"a colour table", sized("\x01\x02\x03", 768, 'a'), FileKind::adobe_table},
        {"a colour table with its count", sized("\x01\x02\x03", 772, 'a'), FileKind::adobe_table},
        {"a control byte late in it", sized("abc", 767, ' ') + "\x7f", FileKind::adobe_table},
        {"a control byte first in it alone", sized("\x01", 768, 'a'), FileKind::adobe_table},
        {"768 bytes of printable text", sized(kJasc, 768, ' '), FileKind::jasc_text},
        {"768 bright bytes and no line", std::string(768, '\xc8'), FileKind::adobe_table},
        {"768 bytes of 0x80, the first past ASCII, and no line", std::string(768, '\x80'), FileKind::adobe_table},
        {"768 bytes of UTF-8 text with a name", sized("JASC-PAL\n0100\n1\n1 2 3 caf\xc3\xa9\n", 768, ' '),
         FileKind::jasc_text},
        {"768 bytes of text and NUL padding", sized(kJasc, 768, '\0'), FileKind::jasc_text},
        {"768 bytes of nothing but NUL", std::string(768, '\0'), FileKind::adobe_table},
        {"a blank, then NUL: padding ends no text", sized(" ", 768, '\0'), FileKind::adobe_table},
        {"a letter, then NUL padding at once", sized("a", 768, '\0'), FileKind::jasc_text},
        {"769 bytes are no table", sized("\x01\x02\x03", 769, 'a'), FileKind::jasc_text},
        {"767 bytes are no table", sized("\x01\x02\x03", 767, 'a'), FileKind::jasc_text},
        {"768 bytes of UTF-16 text, no mark", sized(wide(kJasc, 2, true), 768, '\0'), FileKind::jasc_text, E::utf16_le},
        {"a table whose first colour begins as UTF-16's mark", "\xfe\xff"s + std::string(766, '\xff'), FileKind::adobe_table},
        {"a table whose first colour begins as UTF-8's mark", "\xef\xbb\xbf\x01"s + std::string(764, '\x02'), FileKind::adobe_table},
        {"768 bytes of UTF-16 text after its mark", sized("\xff\xfe"s + wide(kJasc, 2, true), 768, '\0'), FileKind::jasc_text,
         E::utf16_le, 2},
        {"768 bytes wide at first only", sized(wide("JASC-PAL", 2, true), 768, '\x01'), FileKind::adobe_table},
        // The text formats, by their first lines.
        {"GIMP", "GIMP Palette\nName: x\n12 34 56 a\n", FileKind::gimp},
        {"GIMP with blanks after its signature", "GIMP Palette \t\r\n12 34 56\r\n", FileKind::gimp},
        {"GIMP's signature is the whole line", "GIMP Palette v2\n12 34 56\n", FileKind::jasc_text},
        {"GIMP's signature is the first line", "\nGIMP Palette\n12 34 56\n", FileKind::jasc_text},
        {"Paint.NET as it saves", "; paint.net Palette File\n; Colors: 1\nFF102030\n", FileKind::paint_net},
        {"Paint.NET's signature without the blank", ";paint.net palette file\n", FileKind::paint_net},
        {"Paint.NET's colours without its signature", "; my colours\nFF102030\n80405060\n", FileKind::paint_net},
        {"0x and eight digits are no Paint.NET colour", "0xFF102030\n", FileKind::jasc_text},
        {"hex colours", "#102030\n#405060\n#708090\n#A0B0C0\n", FileKind::hex_list},
        {"hex colours after comments", "; from a site\n// more\n# and more\n#102030\n405060\n", FileKind::hex_list},
        {"hex colours with an alpha", "#FF000080\n#00FF0080\n", FileKind::hex_list},
        {"hex shorthand", "#FFF\n#000\n", FileKind::hex_list},
        {"two digits after a '#' are a comment's", "#12\n#34\n#56\n", FileKind::jasc_text},
        {"nine digits after a '#' are no colour", "#123456789\n#123456789\n", FileKind::jasc_text},
        {"bare hex colours", "102030\n405060\n", FileKind::hex_list},
        {"0x hex colours", "0x102030\n0X405060\n", FileKind::hex_list},
        {"a hex colour, then numbers", "#102030\n12 34 56\n", FileKind::jasc_text},
        {"two hex colours, then numbers", "#102030\n#405060\n12 34 56\n", FileKind::jasc_text},
        {"two hex colours on a line, then numbers", "#102030 #405060\n12 34 56\n", FileKind::jasc_text},
        {"three hex colours, then numbers", "#102030\n#405060\n#708090\n12 34 56\n", FileKind::hex_list},
        {"hex colours past the head's 1024 bytes", repeated("; a comment line of the hex lists\n", 32) + "#102030\n#405060\n",
         FileKind::jasc_text},
        {"comments alone", "; nothing here\n# nor here\n", FileKind::jasc_text},
        {"JASC-PAL, then hex colours", "JASC-PAL\n0100\n2\n#102030\n#405060\n", FileKind::jasc_text},
        {"hex colours several to a line", "#102030, #405060 #abc,\n", FileKind::hex_list},
        {"a comment before hex colours on a line", "# from a site\n#102030, #405060\n", FileKind::hex_list},
        {"a hex colour, then a word", "#102030, word\n", FileKind::jasc_text},
        {"two hex colours on a line that goes on past the room it keeps", "#102030 #405060" + std::string(250, ' ') + "x\n",
         FileKind::hex_list},
        {"one hex colour on a line that goes on past the room it keeps", "#102030" + std::string(250, ' ') + "x\n",
         FileKind::jasc_text},
        {"hex colours on a line past the room a line keeps, the last kept cut to #1", [] {
             // The two blanks set where the cut falls. Each colour takes 9 characters, so the 29th
             // has its '#' at index 254, and a room of 256 characters ends right after "#1".
             // Without the blanks the cut would leave "#102", which passes for a shorthand colour
             // and would test nothing about a broken one.
             std::string line = "  ";
             for (int i = 0; i < 40; ++i) {
                 // Forty of them make 362 characters, well past the cut, with whole colours before
                 // it that should decide the kind in spite of the broken last one.
                 line += "#102030, ";
             }
             return line + "\n";
         }(), FileKind::hex_list},
        {"one hex colour, then one cut short where the line's room ends", "#102030 #" + std::string(300, 'a') + "\n",
         FileKind::jasc_text},
        // The formats copied from web pages, by their first line that is not blank.
        {"a JSON array of strings", "\n  [\"#102030\", \"#405060\"]\n", FileKind::json_colours},
        {"a JSON array of objects", "[\n  {\"r\": 1, \"g\": 2, \"b\": 3}\n]\n", FileKind::json_colours},
        {"a JSON object", "{\"colors\": [\"#102030\"]}\n", FileKind::json_colours},
        {"a bracket before words is no JSON", "[Palette]\n12 34 56\n", FileKind::jasc_text},
        {"an empty JSON array", "[ ]\n", FileKind::json_colours},
        {"a bracket alone on its line", "[\n\"#102030\"\n]\n", FileKind::json_colours},
        {"arrays in a JSON array", "[[1, 2, 3]]\n", FileKind::json_colours},
        {"a bracket before a number is no JSON", "[1, 2, 3]\n", FileKind::jasc_text},
        {"a brace before a bracket is no JSON", "{[\"#102030\"]}\n", FileKind::jasc_text},
        {"a CSV header of r, g and b", "r,g,b\n12,34,56\n", FileKind::csv_table},
        {"a CSV header, quoted, with semicolons", "\"Name\"; \"Red\"; \"Green\"; \"Blue\"\n", FileKind::csv_table},
        {"a CSV header of hex alone", "HEX\n#102030\n", FileKind::csv_table},
        {"a colour alone is no CSV header", "Colour\n1 2 3\n", FileKind::jasc_text},
        {"a CSV header needs all of r, g and b", "r,g,x\n1,2,3\n", FileKind::jasc_text},
        {"a CSV column's name may hold blanks, '_' and '-'", "r,g,b,colour_name - 2\n1,2,3,x\n", FileKind::csv_table},
        {"a CSV column's name of another character is none", "r,g,b,x.y\n1,2,3,4\n", FileKind::jasc_text},
        {"a CSV header with blanks around its fields", "r , g\t, b \n1,2,3\n", FileKind::csv_table},
        {"a CSV header of hex and a name", "hex,name\n#102030,a\n", FileKind::csv_table},
        {"a CSV header that names red twice", "r,g,b,red\n1,2,3,4\n", FileKind::jasc_text},
        {"a CSV header of hex that names red twice", "hex,r,red\n#102030,1,2\n", FileKind::jasc_text},
        {"a CSV header of red and blue is none", "r,b,x\n1,2,3\n", FileKind::jasc_text},
        {"a CSV header of green and blue is none", "x,g,b\n1,2,3\n", FileKind::jasc_text},
        {"a CSV header of red, green and blue that names hex twice", "r,g,b,hex,colour\n1,2,3,#102030,#102030\n",
         FileKind::jasc_text},
        {"an empty field in a CSV header", "r,g,b,\n1,2,3\n", FileKind::jasc_text},
        {"a CSV header of commas and semicolons", "r;g;b,x\n1;2;3\n", FileKind::jasc_text},
        {"a CSV header of 16 columns", csv_header_of(16), FileKind::csv_table},
        {"a CSV header of 17 columns is none", csv_header_of(17), FileKind::jasc_text},
        {"CSS colours", "rgb(12, 34, 56);\nrgba(1 2 3 / 50%)\n", FileKind::css_colours},
        {"CSS colours in a block, after a comment", "/* mine */\n:root {\n  --c1: RGB(1,2,3);\n}\n",
         FileKind::css_colours},
        {"a block's brace alone on its line, after a comment", "/* mine */\n{\n  --c1: #102030;\n}\n",
         FileKind::css_colours},
        {"a block's brace with blanks after it", ":root { \n  --c1: #102030;\n}\n", FileKind::css_colours},
        {"a colour right after a block's brace", ".a {rgb(1, 2, 3)}\n", FileKind::css_colours},
        {"a CSS property's name of '_', '-' and digits", "--my_colour-2: #102030;\n", FileKind::css_colours},
        {"CSS hex colours as values", "--c1: #102030;\n--c2:#abc;\n", FileKind::css_colours},
        {"a block on one line", ".a { color: #102030; }\n", FileKind::css_colours},
        {"numbers named rgb() are no CSS", "12 34 56 rgb(12,34,56)\n", FileKind::jasc_text},
        {"CSS after a comment of several lines", "/* Sunset\n * from a site\n */\nrgb(1, 2, 3)\n",
         FileKind::css_colours},
        {"a comment of CSS alone", "/* rgb(1, 2, 3) */\n", FileKind::jasc_text},
        {"a comment opened by '/*/' is still open", "/*/\n12 34 56\n*/\nrgb(1, 2, 3)\n", FileKind::css_colours},
        {"rgb() in a '#' comment is no CSS", "# rgb(1, 2, 3)\n1 2 3\n", FileKind::jasc_text},
        {"a GIMP palette with an alpha channel", "GIMP Palette\nChannels: RGBA\n1 2 3 255\n", FileKind::gimp},
        // Binary formats, by their first bytes.
        {"PNG", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, FileKind::png_image},
        {"GIF", "GIF89a\x01\0\x01\0"s, FileKind::gif_image},
        {"JPEG", "\xff\xd8\xff\xe0"s, FileKind::jpeg_image},
        {"BMP", "BM\x36\0\0\0\0\0\0\0\x36\0"s, FileKind::bmp_image},
        {"text that begins with BM", "BMW 1 2 3\n", FileKind::jasc_text},
        {"BM and its reserved fields alone", "BM\x36\0\0\0\0\0\0\0"s, FileKind::bmp_image},
        {"BM whose first reserved byte is set", "BM\x36\0\0\0\x01\0\0\0\x36\0 1 2 3\n"s, FileKind::jasc_text},
        {"BM whose third reserved byte is set", "BM\x36\0\0\0\0\0\x01\0\x36\0 1 2 3\n"s, FileKind::jasc_text},
        {"TIFF", "II*\0\x08\0\0\0"s, FileKind::tiff_image},
        {"WebP", "RIFF\x10\0\0\0WEBPVP8 "s, FileKind::webp_image},
        {"a RIFF palette", "RIFF\x14\x04\0\0PAL data"s, FileKind::riff_palette},
        {"zip", "PK\x03\x04\x14\0"s, FileKind::zip_archive},
        {"gzip", "\x1f\x8b\x08\0"s, FileKind::gzip_archive},
        {"xz", "\xfd" "7zXZ\0\0"s, FileKind::other_archive},
        {"ELF", "\x7f" "ELF\x02\x01\x01\0"s, FileKind::executable},
        {"WebAssembly", "\0asm\x01\0\0\0"s, FileKind::executable},
        {"a Windows program", sized("MZ", 60, '\0') + "\x40\0\0\0PE\0\0"s, FileKind::executable},
        {"MZ whose header would lie past 64 KiB", sized("MZ", 60, '\0') + "\x40\0\x01\0PE\0\0"s, FileKind::jasc_text},
        {"MZ that points to no PE header", sized("MZ", 60, '\0') + "\x40\0\0\0NE\0\0"s, FileKind::jasc_text},
        {"Adobe swatch exchange", "ASEF\0\x01\0\0"s, FileKind::adobe_swatch_exchange},
        {"Adobe swatches", "\0\x01\0\x02\0\0\xff\xff"s + std::string(16, '\0'), FileKind::adobe_swatches},
        {"Adobe swatches, then the same in version 2", "\0\x01\0\x01\0\0\xff\xff"s + std::string(6, '\0') +
         "\0\x02\0\x01"s + std::string(30, 'a'), FileKind::adobe_swatches},
        {"swatches whose colour space is the last of 0 to 15", "\0\x01\0\x01\0\x0f\xff\xff"s + std::string(6, '\0'),
         FileKind::adobe_swatches},
        {"a colour space past 15 is no swatch", "\0\x01\0\x01\0\x10\xff\xff"s + std::string(6, '\0'), FileKind::jasc_text},
        {"swatches, then version 2's count alone", "\0\x01\0\x01\0\0\xff\xff"s + std::string(6, '\0') + "\0\x02\0\x01"s,
         FileKind::adobe_swatches},
        {"swatches, then a version 2 of another count", "\0\x01\0\x01\0\0\xff\xff"s + std::string(6, '\0') +
         "\0\x02\0\x02"s + std::string(30, 'a'), FileKind::jasc_text},
        {"swatches of version 2 alone, each colour named", "\0\x02\0\x01\0\0\xff\xff"s + std::string(6, '\0') +
         "\0\0\0\x01\0\0"s, FileKind::adobe_swatches},
        {"version 2 alone, too short for its names", "\0\x02\0\x01\0\0\xff\xff"s + std::string(6, '\0') + "\0\0"s,
         FileKind::jasc_text},
        {"version 2 alone, a byte short of its name's length", "\0\x02\0\x01\0\0\xff\xff"s + std::string(6, '\0') +
         "\0\0\0"s, FileKind::jasc_text},
        {"swatches of 256 colours, the count's high byte set", "\0\x01\x01\0"s + repeated("\0\0\x12\x34\x56\x78\x9a\xbc\0\0"s, 256),
         FileKind::adobe_swatches},
        {"a table that begins as swatches", "\0\x01\0\x01\0\0"s + std::string(762, '\x01'), FileKind::adobe_table},
        {"swatches whose count runs past the file", "\0\x01\x55\x55\0\0\xff\xff"s + std::string(760, '\x01'),
         FileKind::adobe_table},
        {"a mark comes before the marks of binary formats", "\xef\xbb\xbf" "GIF89a"s, FileKind::jasc_text,
         E::utf8_byte_order_mark, 3},
    };
}

TEST(FileView, KindAndEncodingWholeOrInPieces) {
    for (const KindCase& c : kind_cases()) {
        // The answer must not depend on where a piece ends. In pieces of one byte every signature
        // arrives split: UTF-32 LE's mark FF FE 00 00 shows only FF FE at first, which is UTF-16
        // LE's whole mark, so deciding at that point would give the wrong encoding. Pieces of 5
        // split at other places.
        for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            // `view` is used only until the next call of check_of, so the loop does not lean on an
            // earlier result staying as it was.
            const FileView& view = test_support::check_of(c.bytes, piece).view;
            // A kind or encoding means nothing before the view has decided. As an ASSERT it ends
            // the whole test, so the cases after a failing one are not run.
            ASSERT_TRUE(view.decided);
            // Compared as ints, so that a failure prints two numbers to look up in the enum.
            EXPECT_EQ(static_cast<int>(view.kind), static_cast<int>(c.kind));
            EXPECT_EQ(static_cast<int>(view.encoding), static_cast<int>(c.encoding));
            // This holds for tables too: one whose first colour looks like a mark must give 0,
            // since those bytes are colours and not a mark to skip.
            EXPECT_EQ(view.text_from, c.text_from);
        }
    }
}

// A file cut short of what tells a kind is told by its own bytes, whatever the file checked
// before it held past them: the eight bytes of wide text, a mark.
TEST(FileView, AFileCutShortIsToldByItsOwnBytes) {
    // 60 bytes, the four that point to 64, and the four of the PE signature make 68. The case
    // below drops the last, so the signature lacks one zero.
    const std::string program = sized("MZ", 60, '\0') + "\x40\0\0\0PE\0\0"s;
    // Each `cut` is the beginning of its `before`. Bytes left over from the first check would
    // therefore lie exactly where they complete what the second lacks: after "GIF89" would come
    // the 'a', and after the bitmap's 9 bytes the last reserved zero.
    const struct {
        const char* name;
        std::string before;
        std::string cut;
    } cases[] = {
        {"UTF-16", wide(kJasc, 2, true), wide("J", 2, true)},
        {"UTF-32", wide(kJasc, 4, true), wide("J", 4, true)},
        {"GIF's mark", "GIF89a\x01\0"s, "GIF89"},
        {"ELF's mark", "\x7f" "ELF\x02"s, "\x7f" "EL"},
        {"a bitmap's reserved fields", "BM\x36\0\0\0\0\0\0\0"s, "BM\x36\0\0\0\0\0\0"s},
        {"a RIFF palette's form", "RIFF\x14\x04\0\0PAL data"s, "RIFF\x14\x04\0\0PAL"s},
        {"a Windows program's PE header", program, program.substr(0, program.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result is dropped; the call is there for what it may leave behind. It must come
        // right before the check of `cut`, or the case proves nothing.
        test_support::check_of(c.before);
        const FileView& view = test_support::check_of(c.cut).view;
        // Every cut file falls back to the same answer, plain ASCII and the text kind, so the
        // cases need no expected values of their own. A wide encoding here would mean that zeros
        // past the file's end were looked at.
        EXPECT_EQ(static_cast<int>(view.encoding), static_cast<int>(TextEncoding::ascii));
        EXPECT_EQ(static_cast<int>(view.kind), static_cast<int>(FileKind::jasc_text));
    }
}

// The view keeps the file's first bytes, one past the most a fix reads; it reads past the
// reading only as far as the check wants: the head for the kind, and the whole where a fix
// is called for.
TEST(FileView, KeepsWhatTheCheckWants) {
    // The header takes 18 bytes and the 256 entries 1938, so the last entry ends at byte 1956,
    // past a head of 1024.
    std::string clean = "JASC-PAL\n0100\n256\n";
    for (int i = 0; i < 256; ++i) {
        clean += std::to_string(i) + " 7 9\n";
    }
    // The long tail brings the file to 5966 bytes and leaves ample room between the last entry and
    // the end, so a check that stops early can be told from one that reads on, even in pieces of
    // 100 bytes.
    clean += "# the end\n" + std::string(4000, ' ');
    const FileCheck& nothing_to_fix = test_support::check_of(clean, 100);
    EXPECT_EQ(nothing_to_fix.plan, FixPlan::nothing_to_fix);
    EXPECT_LT(nothing_to_fix.view.passed, clean.size()) << "no fix: nothing more is read than the head";
    // The entries run on past the head, so the bytes kept must as well: the view stores what the
    // reading went through, not the head alone.
    EXPECT_GT(nothing_to_fix.view.size, kHeadBytes);

    // Commas between the components call for a fix. The palette itself ends at byte 35 and the
    // blanks bring the file to 3035, so the view has to go on far beyond both the entries and the
    // head to hold it whole.
    const std::string commas = "JASC-PAL\n0100\n2\n12,34,56\n78,90,123\n" + std::string(3000, ' ');
    const FileCheck& fixed = test_support::check_of(commas, 100);
    EXPECT_EQ(fixed.plan, FixPlan::fixed);
    // The size must be that of the file to the byte, since a fix made from a shorter view would
    // lose the rest.
    EXPECT_EQ(fixed.view.size, commas.size());
    EXPECT_TRUE(holds_whole_file(fixed.view));

    // 25 bytes of palette and then kMostFixBytes blanks: 25 bytes more than a fix may read, though
    // the entry that needs fixing stands at the very start.
    const std::string large = "JASC-PAL\n0100\n2\n12,34,56\n" + std::string(kMostFixBytes, ' ');
    const FileCheck& too_large = test_support::check_of(large, 1 << 16);
    // The view stops at its own room instead of growing with the file. That room has one byte
    // beyond the fix's limit, and this byte is what tells a file that is too long from one that
    // just fits.
    EXPECT_EQ(too_large.view.size, kViewBytes);
    EXPECT_FALSE(holds_whole_file(too_large.view));
    // The same commas as before, but now the plan is a refusal with its reason, and not a fix of
    // the part that was kept.
    EXPECT_EQ(too_large.plan, FixPlan::refused);
    EXPECT_EQ(too_large.why.reason, Refusal::too_large);

    // The file is as long as the most a fix reads: it is whole, and not too large.
    const std::string start = "JASC-PAL\n0100\n2\n12,34,56\n";
    // The blanks fill what the palette's text leaves of the limit, so the total is exact whatever
    // `start` holds, as long as it is shorter than the limit.
    const std::string largest = start + std::string(kMostFixBytes - start.size(), ' ');
    // Guards the arithmetic above: a file one byte off would put the checks below on the wrong
    // side of the limit or away from it.
    ASSERT_EQ(largest.size(), kMostFixBytes);
    const FileCheck& at_the_limit = test_support::check_of(largest, 1 << 16);
    // At exactly kMostFixBytes the view still has its one spare byte unfilled, which is how it
    // knows that nothing was left out.
    EXPECT_TRUE(holds_whole_file(at_the_limit.view));
    EXPECT_EQ(at_the_limit.plan, FixPlan::fixed);
}

}  // namespace
