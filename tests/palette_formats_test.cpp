// The generator of palette files itself, on lists small enough to spell out: the bytes of a
// few variants and the doubts it finds, so that the property test rests on files as the
// formats have them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette_formats.h"

namespace {

namespace pf = palette_formats;
using pf::Rgb;
using pf::Variant;

// One row of the table: what goes into write_palette, then the exact bytes and the certainty it
// must give. The colours meant have no field, because the loop expects them to equal the input
// list; a variant that fills its list to 256 entries does not fit here.
struct WrittenCase {
    Variant variant;
    pf::Encoding encoding;
    std::vector<Rgb> colours;
    std::string bytes;
    bool certain;
};

// The explicit length keeps the NULs inside the literal, which would otherwise end the string
// early. The RIFF size counts what follows it: 0x2E is 46, made of 4 for "PAL ", 14 for note, 16
// for data and 12 for tail. The odd-sized note and tail each include a pad byte.
std::string riff_bytes() {
    return std::string("RIFF\x2E\0\0\0PAL note\5\0\0\0hello\0data\x08\0\0\0\0\x03\x01\0\x01\x02\x03\0"
                       "tail\3\0\0\0abc\0",
                       54);
}

TEST(PaletteFormats, WritesTheFormatsAsTheyAre) {
    const std::vector<Rgb> two = {{1, 2, 3}, {255, 0, 128}};
    // A \0 before a digit is written as two literals, since "\01" would be a single octal escape.
    // The rows for 10 20 7 and 10 20 9 differ in one digit: a 9 cannot be octal, so the doubt
    // goes.
    const WrittenCase cases[] = {
        {Variant::gimp_as_saved, pf::Encoding::as_written, two,
         "GIMP Palette\nName: Drawn by hand\nColumns: 16\n#\n  1   2   3\tUntitled\n255   0 128\tUntitled\n", true},
        {Variant::paint_net_lower, pf::Encoding::as_written, two, "; paint.net Palette File\nff010203\nffff0080\n", true},
        {Variant::hex_0x_upper, pf::Encoding::as_written, two, "0X010203\n0XFF0080\n", true},
        {Variant::jasc_zero_padded, pf::Encoding::as_written, two, "JASC-PAL\r\n0100\r\n2\r\n001 002 003\r\n255 000 128\r\n",
         true},
        {Variant::jasc_zero_padded, pf::Encoding::as_written, {{10, 20, 7}}, "JASC-PAL\r\n0100\r\n1\r\n010 020 007\r\n", false},
        {Variant::jasc_zero_padded, pf::Encoding::as_written, {{10, 20, 9}}, "JASC-PAL\r\n0100\r\n1\r\n010 020 009\r\n", true},
        {Variant::jasc_alpha_255, pf::Encoding::as_written, {{1, 2, 3}}, "JASC-PAL\r\n0100\r\n1\r\n1 2 3 255\n", false},
        {Variant::jasc_no_header, pf::Encoding::utf16_be_mark, {{1, 2, 3}}, std::string("\xFE\xFF\0" "1\0 \0" "2\0 \0" "3\0\n", 14),
         true},
        {Variant::jasc_no_header, pf::Encoding::utf32_le, {{1, 2, 3}},
         std::string("1\0\0\0 \0\0\0" "2\0\0\0 \0\0\0" "3\0\0\0\n\0\0\0", 24), true},
        {Variant::riff_odd_chunks, pf::Encoding::as_written, {{1, 2, 3}}, riff_bytes(), true},
        {Variant::riff_explicit_reserved, pf::Encoding::as_written, {{1, 2, 3}},
         std::string("RIFF\x14\0\0\0PAL data\x08\0\0\0\0\x03\x01\0\x01\x02\x03\x03", 28), false},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(pf::variant_name(c.variant));
        const pf::Written written = pf::write_palette(c.colours, c.variant, c.encoding);
        EXPECT_EQ(written.bytes, c.bytes);
        EXPECT_EQ(written.certain, c.certain) << written.doubt;
        EXPECT_EQ(written.meant, c.colours);
    }
    // U+1F3A8 less 0x10000 is 0xF3A8; its upper ten bits give D83C and its lower ten DFA8, each
    // stored low byte first.
    const std::string utf16 = pf::encode_text("A\xC3\xA9\xF0\x9F\x8E\xA8", pf::Encoding::utf16_le);
    EXPECT_EQ(utf16, std::string("A\0\xE9\0\x3C\xD8\xA8\xDF", 8)) << "a character past FFFF is a surrogate pair";
}

// Files of 256 entries mean 256 colours, the list's last repeated; a table of 772 bytes holds
// its count and transparent entry after them.
TEST(PaletteFormats, FilesOfAllTheirEntries) {
    const std::vector<Rgb> two = {{1, 2, 3}, {4, 5, 6}};
    std::vector<Rgb> filled(256, Rgb{4, 5, 6});
    filled[0] = {1, 2, 3};
    for (const Variant variant : {Variant::table_768, Variant::riff_as_written}) {
        const pf::Written written = pf::write_palette(two, variant);
        EXPECT_EQ(written.meant, filled) << pf::variant_name(variant);
        // 1052 is 12 bytes of RIFF header, 8 of chunk header, 4 of version and count, 1024 of
        // entries and 4 of closing zeros.
        EXPECT_EQ(written.bytes.size(), variant == Variant::table_768 ? 768u : 1052u);
    }
    const pf::Written table = pf::write_palette(two, Variant::table_772_transparent);
    EXPECT_EQ(table.bytes.substr(0, 6), std::string("\1\2\3\4\5\6"));
    EXPECT_EQ(table.bytes.substr(6, 762), std::string(762, '\0'));
    // The count 2, then the transparent index 2 / 2 = 1, both high byte first.
    EXPECT_EQ(table.bytes.substr(768), std::string("\0\2\0\1", 4));
    // These bytes match none of the signatures of other files; the doubt expected is that all 768
    // are printable letters.
    const std::vector<Rgb> printable(256, Rgb{'J', 'A', 'S'});
    EXPECT_FALSE(pf::write_palette(printable, Variant::table_768).certain) << "its bytes are a text's";
    // Two colours are enough to spell GIF89a in the first six bytes.
    EXPECT_FALSE(pf::write_palette({{'G', 'I', 'F'}, {'8', '9', 'a'}}, Variant::table_772).certain) << "a GIF image";
    // Swatches of version 1 end after their colours, or go on to version 2 of them.
    EXPECT_TRUE(pf::write_palette({{0, 1, 0}, {1, 0, 200}}, Variant::table_768).certain);
}

}  // namespace
