// The rules of the fixes of text on inputs too small to be worth a fixture, and those that
// cross the room a line keeps: the colours each means or why they cannot be known, and what the
// fix says of some. Binary palettes' are in binary_fixes_test.cpp, web formats' in
// web_formats_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fix_rule_cases.h"
#include "fix_support.h"
#include "fixes/meant_colours.h"
#include "view/text_lines.h"

namespace {

using namespace std::string_literals;

// ASCII text as UTF-16 LE writes it, with `wide` standing for U+00A0.
std::string utf16le(const std::string& text, char wide = '~') {
    // No byte order mark is written here, so the caller decides whether the text has one. Most
    // callers put "\xff\xfe" in front, while the JSON case passes the bytes bare and still expects
    // its colour to be read.
    std::string out;
    // Each character becomes one two-byte unit whose high byte is zero, which is right for ASCII
    // alone. Callers that need other characters splice the raw bytes between two calls, as the
    // surrogate cases do.
    for (const char c : text) {
        // The length 2 is needed because a string built from the bare literal would stop at its
        // zero byte and lose half the unit. The braces matter too: they make a string of the two
        // characters listed, where parentheses would take `c` as a count of zero bytes. With the
        // default `wide`, "1~2" becomes 31 00 A0 00 32 00.
        out += c == wide ? std::string("\xa0\0", 2) : std::string{c, '\0'};
    }
    return out;
}

// ASCII text as UTF-32 LE writes it.
std::string utf32le(const std::string& text) {
    // As with the UTF-16 helper, the mark is left to the caller, which puts FF FE 00 00 before the
    // first piece only. Pieces can then be joined around hand-written units without a mark landing
    // in the middle.
    std::string out;
    for (const char c : text) {
        // The low byte comes first and three zero bytes follow, so "1" becomes 31 00 00 00. The
        // braces list four characters, and the zeros among them count towards the string's length.
        out += std::string{c, '\0', '\0', '\0'};
    }
    return out;
}

// ASCII text in `width` bytes to a character, big-endian.
std::string big_endian(const std::string& text, std::size_t width) {
    // Callers use a width of 2 for UTF-16 and 4 for UTF-32 and add the matching mark themselves.
    // The width must be at least 1, since `width - 1` is unsigned and would wrap round at 0.
    std::string out;
    for (const char c : text) {
        // The zeros go before the character because the high bytes come first: "4" is 00 34 at
        // width 2 and 00 00 00 34 at width 4. The cut-off cases append fewer bytes than that by
        // hand to end the text within a character.
        out += std::string(width - 1, '\0') + c;
    }
    return out;
}

// `count` hex colours on one line, "#RRGGBB, " apart, each of its index thrice, and the colours.
std::string hex_line(int count, std::vector<Colour>& colours) {
    // The line comes to 9 * count - 2 characters, seven to a colour and two to each separator: 358
    // for forty colours and 268 for thirty. These lengths are what carry the cases past the room,
    // so a smaller count could leave them testing an ordinary line.
    std::string line;
    // The index goes up by one in each channel, so colour 5 is #050607 and neighbours always
    // differ; a colour dropped, repeated or cut in two shows up in the comparison. The count must
    // not exceed 254, as index 254 would need 256 for its last channel.
    for (int i = 0; i < count; ++i) {
        // Eight bytes hold the '#', six digits and the closing zero exactly.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", i, i + 1, i + 2);
        // The separator goes before each colour but the first, so the line ends on a digit. The
        // conversion to a string is needed because two character pointers cannot be added.
        line += (i > 0 ? ", " : "") + std::string(colour);
        // The expected colour is built from the index itself and not parsed back out of the text,
        // so the test does not lean on a second reader of hex. Colours are appended to what the
        // vector already holds, so each list expected needs a vector of its own.
        colours.push_back({static_cast<unsigned char>(i), static_cast<unsigned char>(i + 1),
                           static_cast<unsigned char>(i + 2)});
    }
    // No line end or trailing comma is included: each case adds what should follow the last
    // colour, be it ",\r\n", " word\n" or ",, #102030\n".
    return line;
}

// Inputs that need computing are built first, then every case goes into one table that is checked
// in a single pass. A new rule usually needs only a new row.
TEST(FixRules, SmallInputs) {
    const std::string signature = "JASC-PAL\n0100\n1\n";
    // The sentence of a file too large says 1 MiB.
    const std::size_t mebibyte = std::size_t{1} << 20;
    // The only colour stands at the front, 25 bytes in all with the header, and the rest is filled
    // with comments. The size can then grow to the bound without changing the colours expected.
    std::string a_mebibyte = signature + "12 34 56\n";
    // Each full round adds 73 bytes: "# ", seventy '=' and a line end. Short lines keep this case
    // about the size of the input and not about the room of a line.
    while (a_mebibyte.size() < mebibyte) {
        // The type is spelled out for `min` because 70 is an int and the other argument is not.
        // With fewer than 70 bytes left, the round adds three more than are missing, so the loop
        // ends just over the bound and never under it.
        a_mebibyte += "# " + std::string(std::min<std::size_t>(70, mebibyte - a_mebibyte.size()), '=') + "\n";
    }
    // Cuts the overshoot, here three bytes: 52 are missing before the last round and 55 are added.
    // The text so ends within a comment, without a line end, at exactly 1048576 bytes; the case
    // after it appends one space to be a single byte over.
    a_mebibyte.resize(mebibyte);
    std::vector<Colour> forty;
    const std::string forty_on_a_line = hex_line(40, forty);
    // Takes the thirty colours of a line that is refused. A refusal expects no colours, so nothing
    // reads them.
    std::vector<Colour> ignored;
    const RuleCase cases[] = {
        // Lines longer than a line keeps.
        taken("hex colours on a line past the room", forty_on_a_line + ",\r\n#ABCDEF\n", [&] {
            // A copy, so that `forty` stays as the line's own colours. It has been filled by then,
            // because `hex_line` ran before the table is built.
            std::vector<Colour> all = forty;
            // #ABCDEF from the next line, in decimal. Finding it shows that reading goes on
            // properly after the long line, whose last comma has no colour behind it.
            all.push_back({171, 205, 239});
            return all;
        }()),
        refused("a word among them past the room", forty_on_a_line + " word\n", Refusal::not_a_colour_line, 1),
        refused("a token longer than a line keeps among them", forty_on_a_line + " #" + std::string(300, 'a') + "\n",
                Refusal::not_a_colour_line, 1),
        refused("two commas among them past the room", forty_on_a_line + ",, #102030\n", Refusal::not_a_colour_line, 1),
        refused("an 8-digit colour among them past the room", hex_line(30, ignored) + ", #10203040\n",
                Refusal::alpha_place, 1),
        taken("a name past the room", "GIMP Palette\n1 2 3 " + std::string(1000, 'x') + "\n4 5 6\n", {{1, 2, 3}, {4, 5, 6}}),
        taken("white space past the room", signature + "7 8 9" + std::string(1000, ' ') + "\n", {{7, 8, 9}}),
        refused("numbers past the room", signature + std::string(300, ' ') + "7 8 9\n", Refusal::line_too_long, 4),
        refused("one letter past the room", signature + "7 8 9" + std::string(kLineRoom - 5, ' ') + "x\n", Refusal::line_too_long, 4),
        taken("a letter at the room's end", signature + "7 8 9" + std::string(kLineRoom - 6, ' ') + "x\n", {{7, 8, 9}}),
        refused("a hex colour past the room", std::string(300, ' ') + "#102030\n", Refusal::line_too_long, 1),
        taken("CR line ends", "JASC-PAL\r0100\r2\r1,2,3\r4,5,6\r", {{1, 2, 3}, {4, 5, 6}}),
        // The bound on the input.
        taken("a mebibyte", a_mebibyte, {{12, 34, 56}}),
        refused("a byte over a mebibyte", a_mebibyte + " ", Refusal::too_large),
        // Header, lines and numbers.
        refused("a word after the signature", "JASC-PAL x\n0100\n1\n1 2 3\n", Refusal::not_a_colour_line, 1),
        refused("punctuation on the signature's line", "JASC-PAL 0100, 1\n1 2 3\n", Refusal::not_a_colour_line, 1),
        refused("GIMP's signature after the JASC-PAL header", signature + "GIMP Palette\n1 2 3\n", Refusal::not_a_colour_line, 4),
        refused("GIMP's signature after the colours", signature + "1 2 3\nGIMP Palette\n", Refusal::second_palette, 5),
        refused("Paint.NET's signature after the colours", signature + "1 2 3\n; paint.net Palette File\n",
                Refusal::second_palette, 5),
        refused("a signature after the version", "JASC-PAL\n0100\nJASC-PAL\n", Refusal::not_a_colour_line, 3),
        refused("three numbers alone before the colours", "JASC-PAL\n0100\n2\n5\n1 2 3\n", Refusal::not_a_colour_line, 4),
        refused("two numbers on a line", signature + "1 2\n", Refusal::not_a_colour_line, 4),
        refused("a number run into a word", signature + "12abc 3 4\n", Refusal::not_a_colour_line, 4),
        refused("a character past ASCII between numbers", signature + "1 2 \xc3\xa9 3\n", Refusal::non_ascii, 4),
        refused("a character past ASCII right after a number", signature + "1 2 3\xc3\xa9\n", Refusal::not_a_colour_line, 4),
        taken("an empty // comment after the numbers", signature + "1 2 3 //\n", {{1, 2, 3}}),
        refused("a control character", signature + "1 2 3\a\n", Refusal::control_character, 4),
        refused("words without a signature", "Colours\n1 2 3\n", Refusal::not_a_palette),
        refused("a fraction in a GIMP palette", "GIMP Palette\n1 2.5 3\n", Refusal::fraction, 2),
        refused("a GIMP channel line of RGBX", "GIMP Palette\nChannels: RGBX\n1 2 3 4\n", Refusal::not_a_colour_line, 2),
        taken("zero padding that reads the same in octal", signature + "007 05 00\n", {{7, 5, 0}}),
        taken("0x numbers of one digit", signature + "0x1,0x2,0xA\n", {{1, 2, 10}}),
        refused("010 beside 0x numbers", signature + "0x10 010 20\n", Refusal::octal_or_decimal, 4),
        refused("010 beside 0x numbers and a 09", signature + "0x10 010 09\n", Refusal::octal_or_decimal, 4),
        refused("a word that begins as the signature does", "JASC\n1 2 3\n", Refusal::not_a_palette),
        // Four numbers to a colour.
        refused("four numbers, unsaid", "10 20 30 0\n40 50 60 1\n", Refusal::index_or_alpha, 1),
        taken("four numbers, an alpha said", signature + "# R,G,B,A\n10 20 30 0\n40 50 60 1\n", {{10, 20, 30}, {40, 50, 60}}),
        taken("four numbers, an index said", signature + "// i r g b\n0 10 20 30\n1 40 50 60\n", {{10, 20, 30}, {40, 50, 60}}),
        refused("said after the colours", signature + "0 10 20 30\n# index r g b\n", Refusal::index_or_alpha, 4),
        taken("an alpha said in words", signature + "# Red Green Blue Alpha\n10 20 30 0\n", {{10, 20, 30}}),
        taken("an index said as index r g b", signature + "# index r g b\n0 10 20 30\n", {{10, 20, 30}}),
        refused("columns said in three words", signature + "# r g b\n10 20 30 0\n", Refusal::index_or_alpha, 5),
        refused("columns said in five words", signature + "# r g b a x\n10 20 30 0\n", Refusal::index_or_alpha, 5),
        refused("words that begin as the columns' names", signature + "# reds greens blues alphas\n10 20 30 0\n",
                Refusal::index_or_alpha, 5),
        refused("a comment that says other columns", signature + "# r g b x\n0 10 20 30\n", Refusal::index_or_alpha, 5),
        refused("a first that counts up from 0", "0 10 20 30\n1 40 50 60\n", Refusal::index_or_alpha, 1),
        refused("a first that counts up from 1", "1 10 20 30\n2 40 50 60\n", Refusal::index_or_alpha, 1),
        refused("a first that could be alpha", "255 10 20 30\n255 40 50 60\n", Refusal::index_or_alpha, 1),
        refused("one colour whose first could be an index", signature + "0 10 20 30\n", Refusal::index_or_alpha, 4),
        // Hexadecimal lines.
        refused("#RRGGBBAA, the alpha's end unknown", "#10203040\n", Refusal::alpha_place, 1),
        refused("AARRGGBB, then RRGGBB", "FF102030\n405060\n", Refusal::mixed_lines, 2),
        // Hex colours of other lengths, and several to a line.
        taken("#RGB, each digit doubled", "#F80\n#0cA\n", {{255, 136, 0}, {0, 204, 170}}),
        taken("#RGBA whose alpha is F throughout", "#F80F\n#0CAF\n", {{255, 136, 0}, {0, 204, 170}}),
        taken("#AARRGGBB whose alpha is FF throughout", "#FF102030\n#FF405060\n", {{16, 32, 48}, {64, 80, 96}}),
        refused("FF at both ends throughout", "#FF1020FF\n#FF3040FF\n", Refusal::alpha_place, 1),
        refused("an alpha of 00 throughout", "#10203000\n#40506000\n", Refusal::alpha_place, 1),
        taken("commas and blanks between hex colours", "#102030,#405060 ,  #708090\n",
              {{16, 32, 48}, {64, 80, 96}, {112, 128, 144}}),
        refused("one digit after a '#'", "#102030\n#5\n", Refusal::not_a_colour_line, 2),
        refused("a word after a hex colour and a comma", "#102030\n#405060, #zz\n", Refusal::not_a_colour_line, 2),
        refused("several hex colours in JASC-PAL", signature + "#102030 #405060\n", Refusal::not_a_colour_line, 4),
        // No-break spaces, in UTF-8 and in a wide text; a lone 0xA0 is no UTF-8.
        taken("no-break spaces between numbers", signature + "1\xc2\xa0" "2\xc2\xa0\xc2\xa0" "3\n", {{1, 2, 3}}),
        taken("a no-break space in UTF-16", "\xff\xfe" + utf16le("GIMP Palette\n1~2 3\n"), {{1, 2, 3}}),
        refused("a lone 0xA0 byte", signature + "1\xa0" "2 3\n", Refusal::not_a_colour_line, 4),
        // Characters past ASCII in a wide text: in a name at the edges of the surrogates and of
        // the range, and none where the text does not decode.
        taken("characters at the edges of UTF-16's surrogates in a name",
              "\xff\xfe" + utf16le("GIMP Palette\n1 2 3 ") + "\xff\xd7\x00\xe0\x00\xd8\x00\xdc\xff\xdb\xff\xdf"s +
                  utf16le("\n4 5 6\n"),
              {{1, 2, 3}, {4, 5, 6}}),
        refused("a low surrogate alone in UTF-16", "\xff\xfe" + utf16le("GIMP Palette\n1 2 3 ") + "\x00\xdc"s + utf16le("\n"),
                Refusal::bad_encoding, 2),
        refused("a high surrogate before no low one", "\xff\xfe" + utf16le("GIMP Palette\n1 2 3 ") + "\xff\xdb"s + utf16le("a\n"),
                Refusal::bad_encoding, 2),
        // Big-endian, so that a reading past the end would find a character there, whatever it is.
        refused("a high surrogate, then half a low one", "\xfe\xff" + big_endian("GIMP Palette\n1 2 3 ", 2) + "\xd8\x00\xdc"s,
                Refusal::bad_encoding, 2),
        refused("UTF-16 of an odd number of bytes", "\xfe\xff" + big_endian("GIMP Palette\n1 2 3\n", 2) + "4",
                Refusal::bad_encoding, 3),
        taken("characters at the edges of UTF-32's surrogates and range in a name",
              "\xff\xfe\0\0"s + utf32le("GIMP Palette\n1 2 3 ") + "\xff\xd7\0\0\x00\xe0\0\0\xff\xff\x10\0"s +
                  utf32le("\n4 5 6\n"),
              {{1, 2, 3}, {4, 5, 6}}),
        refused("the first surrogate in UTF-32", "\xff\xfe\0\0"s + utf32le("GIMP Palette\n1 2 3 ") + "\x00\xd8\0\0"s,
                Refusal::bad_encoding, 2),
        refused("the last surrogate in UTF-32", "\xff\xfe\0\0"s + utf32le("GIMP Palette\n1 2 3 ") + "\xff\xdf\0\0"s,
                Refusal::bad_encoding, 2),
        refused("past U+10FFFF in UTF-32", "\xff\xfe\0\0"s + utf32le("GIMP Palette\n1 2 3 ") + "\x00\x00\x11\0"s,
                Refusal::bad_encoding, 2),
        refused("UTF-32 cut within a character", "\0\0\xfe\xff"s + big_endian("GIMP Palette\n1 2 3\n", 4) + "\0\0" "4"s,
                Refusal::bad_encoding, 3),
        // A web format in a wide text.
        taken("JSON in UTF-16", utf16le("[\"#102030\"]\n"), {{16, 32, 48}}),
        // GIMP's channels.
        taken("an alpha after Channels: RGBA", "GIMP Palette\nChannels: RGBA\n1 2 3 4 5 x\n", {{1, 2, 3}}),
        taken("a fourth number without it is a name", "GIMP Palette\n1 2 3 255 x\n", {{1, 2, 3}}),
        refused("an alpha over 255", "GIMP Palette\nChannels: RGBA\n1 2 3 256\n", Refusal::value_out_of_range, 3),
        refused("an alpha missing", "GIMP Palette\nChannels: RGBA\n1 2 3\n", Refusal::not_a_colour_line, 3),
        taken("Channels: without a space", "GIMP Palette\nChannels:RGBA\n1 2 3 4\n", {{1, 2, 3}}),
        refused("GIMP's signature twice", "GIMP Palette\nGIMP Palette\n1 2 3\n", Refusal::not_a_colour_line, 2),
        refused("GIMP's signature after one colour", "GIMP Palette\n1 2 3\nGIMP Palette\n4 5 6\n",
                Refusal::second_palette, 3),
        refused("channels of another kind", "GIMP Palette\nChannels: CMYK\n1 2 3\n", Refusal::not_a_colour_line, 2),
        // Each rule's own refusal, which another would not give.
        refused("an alpha past 255, said to be one", signature + "# r g b a\n1 2 3 300\n", Refusal::value_out_of_range, 5),
        refused("a fraction on the signature's line", "JASC-PAL 1.5\n1 2 3\n", Refusal::fraction, 1),
        refused("a character past ASCII right after a number", "GIMP Palette\n12 34 56\xc3\xa9\n", Refusal::non_ascii, 2),
        refused("a negative CSS component", "rgb(-1, 0, 0)\nrgb(1, 2, 3)\n", Refusal::value_out_of_range, 1),
        refused("a CSV field of a quote never closed", "r,g,b\n\"12,34,56\n", Refusal::not_a_colour_line, 2),
        refused("a CSV field with more after its quotes", "r,g,b\n\"12\"x,34,56\n", Refusal::not_a_colour_line, 2),
        taken("an empty // comment among hex colours says nothing", "#102030\n//\n#405060\n", {{16, 32, 48}, {64, 80, 96}}),
    };
    // The same result objects serve all rows in turn, so a row is also read after whatever the row
    // before it left there. A row that fails does not stop the others, and its name is in the
    // trace.
    expect_rules(cases);
}

// What the fix says of inputs too small to be worth a fixture, as the fixtures' table says it.
TEST(FixRules, WhatItSaysOfSmallInputs) {
    // Each pair is an input and the whole sentence expected, so a change of wording has to be made
    // here too. The number after "refused:" is the line. The rows cover the singular "1 colour",
    // comments with nothing in them, and a signature that comes after colours, which is refused
    // even when no colour follows it. The row with 05 expects the note on zero padding although 05
    // is 5 in octal as well.
    const std::pair<std::string, std::string> cases[] = {
        {"FF102030\n;\nFF405060\n", "fixed: 2 colours of a Paint.NET palette"},
        {"JASC-PAL\n0100\n1\n#\n//\n;\n1 2 3\n", "fixed: 1 colour of a JASC-PAL palette"},
        {"#102030\n;\n#405060\n", "fixed: 2 colours of a list of hex colours"},
        {"#102030 #405060 #708090\n; paint.net Palette File\n",
         "refused: 2: a second palette follows the first, so which one is meant is not known"},
        {"FF102030\n; paint.net Palette File\nFF405060\n",
         "refused: 2: a second palette follows the first, so which one is meant is not known"},
        {"JASC-PAL\n0100\n2\n1 2 3 #\n4 5 6 //\n", "fixed: 2 colours of a JASC-PAL palette"},
        {"GIMP Palette\n#\n1 2 3\n", "fixed: 1 colour of a GIMP palette"},
        {"JASC-PAL\n0100\n1\n05 1 2\n", "fixed: 1 colour of a JASC-PAL palette; its zero-padded numbers are read as decimal"},
        {"GIMP Palette\nChannels: RGBA\n1 2 3 256\n", "refused: 3: 256 is outside 0 to 255, so the colour meant is not known"},
        {"FF102030\n405060\n", "refused: 2: a colour of 6 digits after colours of 8, so how to read them is not known"},
    };
    for (const auto& [bytes, expected] : cases) {
        // The input is printed on a failure because these rows have no names to tell them apart.
        EXPECT_EQ(what_the_reading_says(bytes), expected) << bytes;
    }
}


}  // namespace
