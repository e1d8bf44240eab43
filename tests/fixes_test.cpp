// What fixing a file comes to: the colours each palette of fixes/ means or why they cannot be
// known, the rules behind them on small inputs, and the fixed text, as Paint Shop Pro writes
// it and as the built huebridge converts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "file_check_support.h"
#include "findings/findings.h"
#include "fixes/fixed_text.h"
#include "fixes/meant_colours.h"
#include "fixes/plan_fix.h"
#include "fixes_cases.h"
#include "palette_test_support.h"
#include "process_support.h"
#include "view/text_lines.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path kFixtures = HUEBRIDGE_FIXES;
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

std::vector<Colour> colours_of(const MeantColours& meant) {
    std::vector<Colour> colours;
    for (int i = 0; i < meant.count; ++i) {
        colours.push_back({meant.rgb[i][0], meant.rgb[i][1], meant.rgb[i][2]});
    }
    return colours;
}

std::string fix_sentence(const MeantColours& meant) {
    char sentence[kFixSentenceRoom];
    write_fix_sentence(meant, sentence, sizeof sentence);
    return sentence;
}

std::string refusal_sentence(const Refused& why) {
    char sentence[kFixSentenceRoom];
    write_refusal_sentence(why, sentence, sizeof sentence);
    return sentence;
}

std::vector<fixes_table::Case> table() {
    return fixes_table::read_cases(kFixtures / "cases.txt");
}

MeantColours meant;
Refused why;

// The fix of `bytes`, as the checker and the page plan it: from the view, its findings, then
// the reading of its kind.
FixPlan plan_of(const std::string& bytes) {
    const FileCheck& check = test_support::check_of(bytes);
    meant = check.meant;
    why = check.why;
    return check.plan;
}

// The reading of its kind alone, whatever the findings say.
bool read_meant(const std::string& bytes, MeantColours& out) {
    return read_meant_colours(test_support::view_of(bytes), out, why);
}

TEST(FixesTable, CoversEveryFixture) {
    std::vector<std::string> listed;
    for (const auto& c : table()) {
        listed.push_back(c.file);
    }
    std::vector<std::string> fixtures;
    for (const auto& entry : fs::directory_iterator(kFixtures)) {
        if (entry.path().filename() != "cases.txt") {
            fixtures.push_back(entry.path().filename().string());
        }
    }
    std::sort(listed.begin(), listed.end());
    std::sort(fixtures.begin(), fixtures.end());
    EXPECT_EQ(listed, fixtures);
}

TEST(FixesTable, ColoursMeantOrWhyNot) {
    for (const auto& c : table()) {
        SCOPED_TRACE(c.file);
        const std::string bytes = read_file(kFixtures / c.file).value();
        const FixPlan expected = c.clean ? FixPlan::nothing_to_fix : c.fixed ? FixPlan::fixed : FixPlan::refused;
        ASSERT_EQ(plan_of(bytes), expected) << refusal_sentence(why);
        if (c.clean) {
            continue;
        }
        if (c.fixed) {
            EXPECT_EQ(fix_sentence(meant), c.sentence);
            EXPECT_EQ(colours_of(meant), c.colours);
        } else {
            EXPECT_EQ(refusal_sentence(why), c.sentence);
            EXPECT_EQ(why.line, c.line);
        }
    }
}

// Each reading alone, as the lead may call it: the one that names the colours' source gives
// the same colours and says the same of them.
TEST(FixesTable, TheSourcesOwnReadingAlone) {
    using Reading = bool (*)(const FileView&, MeantColours&, Refused&);
    const Reading by_source[] = {read_jasc_colours,     read_gimp_colours,        read_paint_net_colours,
                                 read_hex_list_colours, read_adobe_table_colours, read_riff_colours,
                                 read_css_colours,      read_csv_colours,         read_json_colours};
    MeantColours alone;
    for (const auto& c : table()) {
        if (!c.fixed) {
            continue;
        }
        SCOPED_TRACE(c.file);
        const std::string bytes = read_file(kFixtures / c.file).value();
        ASSERT_TRUE(read_meant(bytes, meant));
        ASSERT_TRUE(by_source[static_cast<int>(meant.source)](test_support::view_of(bytes), alone, why));
        EXPECT_EQ(colours_of(alone), c.colours);
        EXPECT_EQ(fix_sentence(alone), c.sentence);
    }
}

// Each reading alone, given a file of another format, says that it is not of its own, at no
// line, whatever an earlier reading said.
TEST(FixesTable, AReadingOfAnotherFormatSaysSo) {
    using Reading = bool (*)(const FileView&, MeantColours&, Refused&);
    const std::string jasc = read_file(kFixtures / "commas.pal").value();
    const std::string gimp = read_file(kFixtures / "gimp-plain.gpl").value();
    const struct {
        Reading reading;
        const std::string& bytes;
        const char* sentence;
    } cases[] = {
        {read_riff_colours, jasc, "this is not a RIFF palette"},
        {read_adobe_table_colours, jasc, "this is not an Adobe colour table"},
        {read_gimp_colours, jasc, "this is not a GIMP palette"},
        {read_paint_net_colours, jasc, "this is not a Paint.NET palette"},
        {read_jasc_colours, gimp, "this is not a JASC-PAL palette"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        why = Refused{Refusal::too_large, ColourSource::json, 9, 1, 2};
        EXPECT_FALSE(c.reading(test_support::view_of(c.bytes), meant, why));
        EXPECT_EQ(refusal_sentence(why), c.sentence);
        EXPECT_EQ(why.line, 0u);
    }
}

// What the fix writes converts to exactly the colours meant, the last carried over to the
// 256th; the checker finds nothing in it but the note on fewer than 256 colours; and fixing
// it again changes nothing.
TEST(FixesTable, FixedTextConvertsToTheColoursAndIsClean) {
    for (const auto& c : table()) {
        if (!c.fixed) {
            continue;
        }
        SCOPED_TRACE(c.file);
        const std::string bytes = read_file(kFixtures / c.file).value();
        ASSERT_EQ(plan_of(bytes), FixPlan::fixed);
        unsigned char text[kFixedTextRoom];
        const std::size_t length = write_fixed_text(meant, text, sizeof text);
        ASSERT_GT(length, 0u);
        const std::string fixed(reinterpret_cast<const char*>(text), length);

        const TempDir dir;
        write_file(dir.path() / "fixed.pal", fixed);
        std::vector<std::string> command = kEmulator;
        command.insert(command.end(), {HUEBRIDGE_EXE, "fixed.pal"});
        const test_support::Result result = test_support::run_program(command, dir.path());
        EXPECT_EQ(result.status, 0) << result.out;
        const std::vector<unsigned char> expected = expected_palette(c.colours);
        EXPECT_EQ(read_file(dir.path() / "fixed.pal.ms"), std::string(expected.begin(), expected.end()));

        const FileCheck& again_check = test_support::check_of(text, length);
        const Findings& found = again_check.findings;
        if (meant.count < kPaletteEntries) {
            ASSERT_EQ(found.count, 1);
            EXPECT_EQ(found.items[0].kind, FindingKind::fewer_than_256_colours);
        } else {
            EXPECT_EQ(found.count, 0);
        }

        MeantColours again;
        ASSERT_TRUE(read_meant_colours(again_check.view, again, why));
        EXPECT_EQ(colours_of(again), c.colours);
        EXPECT_EQ(again.changes, 0u) << fix_sentence(again);
        EXPECT_EQ(again.source, ColourSource::jasc_pal);
        EXPECT_EQ(again_check.plan, FixPlan::nothing_to_fix) << "a second run writes nothing";
    }
}

TEST(FixedText, AsPaintShopProWritesIt) {
    MeantColours colours;
    colours.count = 3;
    const unsigned char rgb[3][3] = {{0, 9, 10}, {99, 100, 255}, {7, 80, 201}};
    std::copy(&rgb[0][0], &rgb[0][0] + 9, &colours.rgb[0][0]);
    unsigned char text[kFixedTextRoom];
    const std::size_t length = write_fixed_text(colours, text, sizeof text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length),
              "JASC-PAL\r\n0100\r\n3\r\n0 9 10\r\n99 100 255\r\n7 80 201\r\n");
}

TEST(FixedText, TheLongestFillsItsRoomExactly) {
    MeantColours colours;
    colours.count = kMostMeantColours;
    std::fill(&colours.rgb[0][0], &colours.rgb[0][0] + sizeof colours.rgb, 255);
    unsigned char text[kFixedTextRoom];
    EXPECT_EQ(write_fixed_text(colours, text, sizeof text), kFixedTextRoom);
    EXPECT_EQ(write_fixed_text(colours, text, sizeof text - 1), 0u) << "it says where it does not fit";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text) + kFixedTextRoom - 13, 13), "255 255 255\r\n");
}

// A sentence cut short at its room is still one string, its zero within the room, and nothing
// past it is written.
TEST(FixSentences, CutShortAtTheirRoom) {
    MeantColours colours;
    colours.count = 2;
    colours.source = ColourSource::gimp;
    Refused refusal;
    refusal.reason = Refusal::empty;
    const std::string fix = fix_sentence(colours);
    const std::string refusal_said = refusal_sentence(refusal);
    EXPECT_EQ(fix, "2 colours of a GIMP palette");
    EXPECT_EQ(refusal_said, "the file is empty");
    for (const std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{9}}) {
        SCOPED_TRACE(room);
        const std::size_t kept = room > 0 ? room - 1 : 0;
        char out[16];
        std::fill(std::begin(out), std::end(out), '#');
        EXPECT_EQ(write_fix_sentence(colours, out, room), kept);
        EXPECT_EQ(std::string(out, room), room > 0 ? fix.substr(0, kept) + '\0' : "");
        EXPECT_EQ(out[room], '#');
        std::fill(std::begin(out), std::end(out), '#');
        EXPECT_EQ(write_refusal_sentence(refusal, out, room), kept);
        EXPECT_EQ(std::string(out, room), room > 0 ? refusal_said.substr(0, kept) + '\0' : "");
        EXPECT_EQ(out[room], '#');
    }
}

// No fix's sentence is cut short: every change said at once, with the widest numbers, for each
// source and encoding, still fits the room the checker gives it.
TEST(FixSentences, TheLongestFitsItsRoom) {
    MeantColours colours;
    colours.count = kMostMeantColours;
    colours.changes = ~0u;
    colours.declared = std::numeric_limits<long long>::min();
    colours.not_opaque = std::numeric_limits<int>::min();
    colours.transparent = std::numeric_limits<int>::min();
    std::size_t longest = 0;
    for (int source = 0; source <= static_cast<int>(ColourSource::json); ++source) {
        for (const TextEncoding encoding : {TextEncoding::ascii, TextEncoding::utf8_byte_order_mark,
                                            TextEncoding::utf16_le, TextEncoding::utf32_be}) {
            colours.source = static_cast<ColourSource>(source);
            colours.encoding = encoding;
            char whole[4 * kFixSentenceRoom];
            longest = std::max(longest, write_fix_sentence(colours, whole, sizeof whole));
        }
    }
    EXPECT_LT(longest, kFixSentenceRoom);
    EXPECT_GT(longest, std::size_t{900}) << "every change is said";
}

// The rules on inputs too small to be worth a fixture, and those that cross the room a line
// keeps. No colours expected means a refusal.
struct RuleCase {
    const char* name;
    std::string bytes;
    std::vector<Colour> colours;
    Refusal reason;
    std::uint32_t line;
};

RuleCase taken(const char* name, std::string bytes, std::vector<Colour> colours) {
    return {name, std::move(bytes), std::move(colours), Refusal::other_format, 0};
}

RuleCase refused(const char* name, std::string bytes, Refusal reason, std::uint32_t line = 0) {
    return {name, std::move(bytes), {}, reason, line};
}

std::string riff(unsigned version, unsigned count, std::size_t entries, std::uint32_t data_size) {
    std::string data = {static_cast<char>(version & 0xFF), static_cast<char>(version >> 8),
                        static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (std::size_t i = 0; i < entries; ++i) {
        data += {static_cast<char>(i), static_cast<char>(i * 3), static_cast<char>(i * 7), '\0'};
    }
    auto le32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    return "RIFF" + le32(static_cast<std::uint32_t>(12 + data.size())) + "PAL data" + le32(data_size) + data;
}

std::string of_size(std::string text, std::size_t size, char fill) {
    text.resize(size, fill);
    return text;
}

std::string table_declaring(unsigned count, unsigned transparent) {
    std::string table(768, '\0');
    table[0] = '\x10';
    table += {static_cast<char>(count >> 8), static_cast<char>(count), static_cast<char>(transparent >> 8),
              static_cast<char>(transparent)};
    return table;
}

// ASCII text as UTF-16 LE writes it, with `wide` standing for U+00A0.
std::string utf16le(const std::string& text, char wide = '~') {
    std::string out;
    for (const char c : text) {
        out += c == wide ? std::string("\xa0\0", 2) : std::string{c, '\0'};
    }
    return out;
}

// ASCII text as UTF-32 LE writes it.
std::string utf32le(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += std::string{c, '\0', '\0', '\0'};
    }
    return out;
}

// ASCII text in `width` bytes to a character, big-endian.
std::string big_endian(const std::string& text, std::size_t width) {
    std::string out;
    for (const char c : text) {
        out += std::string(width - 1, '\0') + c;
    }
    return out;
}

// `count` hex colours on one line, "#RRGGBB, " apart, each of its index thrice, and the colours.
std::string hex_line(int count, std::vector<Colour>& colours) {
    std::string line;
    for (int i = 0; i < count; ++i) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%02X%02X%02X", i, i + 1, i + 2);
        line += (i > 0 ? ", " : "") + std::string(colour);
        colours.push_back({static_cast<unsigned char>(i), static_cast<unsigned char>(i + 1),
                           static_cast<unsigned char>(i + 2)});
    }
    return line;
}

TEST(FixRules, SmallInputs) {
    const std::string signature = "JASC-PAL\n0100\n1\n";
    // The sentence of a file too large says 1 MiB.
    const std::size_t mebibyte = std::size_t{1} << 20;
    std::string a_mebibyte = signature + "12 34 56\n";
    while (a_mebibyte.size() < mebibyte) {
        a_mebibyte += "# " + std::string(std::min<std::size_t>(70, mebibyte - a_mebibyte.size()), '=') + "\n";
    }
    a_mebibyte.resize(mebibyte);
    std::vector<Colour> forty;
    const std::string forty_on_a_line = hex_line(40, forty);
    std::vector<Colour> ignored;
    // A data chunk of 13 bytes, so that both it and the RIFF chunk end on a pad byte.
    std::string odd_riff = riff(0x300, 2, 2, 13) + '\x01' + '\0';
    odd_riff[4] = 25;
    std::string explicit_second = riff(0x300, 2, 2, 12);
    explicit_second[31] = '\x02';  // the second entry's flags
    // Only the chunks within the RIFF chunk's size are its own: here the form alone.
    std::string riff_data_outside = riff(0x300, 0, 0, 4);
    riff_data_outside[4] = 4;
    const RuleCase cases[] = {
        // Lines longer than a line keeps.
        taken("hex colours on a line past the room", forty_on_a_line + ",\r\n#ABCDEF\n", [&] {
            std::vector<Colour> all = forty;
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
        // CSS.
        taken("percentages as CSS reads them", "rgb(100%, 50%, 0%)\nrgb(1% 49% 99%)\n", {{255, 128, 0}, {3, 125, 252}}),
        taken("a point and zeros", "rgb(12.0, 34, 56.00)\n", {{12, 34, 56}}),
        refused("a fraction of a percent", "rgb(12.5%, 0%, 0%)\n", Refusal::fraction, 1),
        refused("past 255", "rgb(1, 2, 3)\nrgb(256, 0, 0)\n", Refusal::value_out_of_range, 2),
        refused("past 100%", "rgb(101%, 0%, 0%)\n", Refusal::value_out_of_range, 1),
        taken("names and colours several to a line", "--a: rgb(1,2,3); --b: rgb(4 5 6);\n", {{1, 2, 3}, {4, 5, 6}}),
        taken("a comment over two lines", "rgb(1,2,3) /* one\ntwo */ rgb(4,5,6)\n", {{1, 2, 3}, {4, 5, 6}}),
        refused("a colour past the room a CSS line keeps", "rgb(1, 2, 3)" + std::string(300, ' ') + "rgb(4, 5, 6)\n",
                Refusal::line_too_long, 1),
        refused("a comment past the room a CSS line keeps",
                "rgb(1, 2, 3)\n/* " + std::string(300, 'x') + " */\nrgb(4, 5, 6)\n", Refusal::line_too_long, 2),
        refused("rgb() cut by the room a CSS line keeps", "rgb(1, 2, 3)\nrgb(1, 2, 3" + std::string(300, ' ') + ")\n",
                Refusal::line_too_long, 2),
        refused("a CSS number cut by the room", "rgb(1, 2, 3)\nrgb(1, 2," + std::string(300, ' ') + "3)\n",
                Refusal::line_too_long, 2),
        taken("white space past the room a CSS line keeps", "rgb(1, 2, 3)" + std::string(300, ' ') + "\n", {{1, 2, 3}}),
        taken("a property's name of '_', '-' and digits", "--my_colour-2: #102030;\n", {{16, 32, 48}}),
        refused("a brace that closes no block", "rgb(1, 2, 3) }\n", Refusal::not_a_colour_line, 1),
        refused("a block inside a block", "rgb(1, 2, 3)\n.a { .b { color: #102030; }\n", Refusal::not_a_colour_line, 2),
        refused("a word and a semicolon before a block", "rgb(1, 2, 3)\nabc; .a { color: #102030; }\n",
                Refusal::not_a_colour_line, 2),
        refused("a function before a block", "rgb(1, 2, 3)\nurl(x) .a { color: #102030; }\n", Refusal::not_a_colour_line, 2),
        refused("a brace before a block", "rgb(1, 2, 3)\nx } .a { color: #102030; }\n", Refusal::not_a_colour_line, 2),
        taken("a comment that opens \"/*/\"", "/*/ rgb(1, 2, 3) */\nrgb(4, 5, 6)\n", {{4, 5, 6}}),
        taken("alphas of 1, 100% and less", "rgba(1,2,3,1) rgb(4 5 6 / 100%) rgba(7,8,9,.5)\n",
              {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
        refused("an alpha over 1", "rgba(1, 2, 3, 2)\n", Refusal::not_a_colour_line, 1),
        refused("an alpha past 1 by a fraction", "rgba(1, 2, 3, 1.5)\n", Refusal::not_a_colour_line, 1),
        refused("an alpha past 100%", "rgb(1 2 3 / 101%)\n", Refusal::not_a_colour_line, 1),
        refused("an alpha below 0", "rgba(1, 2, 3, -0.5)\n", Refusal::not_a_colour_line, 1),
        refused("an alpha after a word", "rgba(1, 2, 3, x)\n", Refusal::not_a_colour_line, 1),
        taken("signs before CSS numbers, and -0", "rgb(+1, +2, -0)\n", {{1, 2, 0}}),
        refused("a sign alone in rgb()", "rgb(1, -, 3)\n", Refusal::not_a_colour_line, 1),
        refused("a comma before rgb()'s first number", "rgb(,1, 2, 3)\n", Refusal::not_a_colour_line, 1),
        refused("a point without digits after it in rgb()", "rgb(1., 2, 3)\n", Refusal::not_a_colour_line, 1),
        refused("another colour function", "rgb(1,2,3)\nhsl(1, 2%, 3%)\n", Refusal::not_a_colour_line, 2),
        refused("an unclosed rgb()", "rgb(1,2,3\n", Refusal::not_a_colour_line, 1),
        taken("hex colours as CSS values", "--a: #102030;\n--b: #abc;\n", {{16, 32, 48}, {170, 187, 204}}),
        taken("a block on one line", ".a { color: #102030; } .b {color:rgb(1,2,3)}\n", {{16, 32, 48}, {1, 2, 3}}),
        taken("#RRGGBBAA and #RGBA in CSS, the alpha last", "--a: #10203040;\n--b: #abcd;\n",
              {{16, 32, 48}, {170, 187, 204}}),
        // CSV.
        taken("hex and red, green and blue that agree", "hex,r,g,b\n#102030,16,32,48\n", {{16, 32, 48}}),
        refused("hex and red, green and blue that differ", "hex,r,g,b\n#102030,16,32,49\n", Refusal::columns_disagree, 2),
        refused("a decimal comma", "r;g;b\n12,5;1;2\n", Refusal::fraction, 2),
        refused("a row short of a field", "r,g,b\n1,2\n", Refusal::not_a_colour_line, 2),
        refused("a row of a field too many", "r,g,b\n1,2,3,4\n", Refusal::not_a_colour_line, 2),
        refused("#RRGGBBAA in a CSV table", "hex\n#10203040\n", Refusal::alpha_place, 2),
        taken("#RRGGBBAA whose alpha is FF throughout", "hex;name\n#102030FF;a\n#405060FF;b\n",
              {{16, 32, 48}, {64, 80, 96}}),
        taken("red, green and blue that tell the alpha's place", "hex,r,g,b\n#80102030,16,32,48\n", {{16, 32, 48}}),
        taken("red, green and blue that tell the alpha is last", "hex,r,g,b\n#10203080,16,32,48\n", {{16, 32, 48}}),
        taken("blank lines in a CSV table", "\nr,g,b\n\n1,2,3\n  \n4,5,6\n", {{1, 2, 3}, {4, 5, 6}}),
        refused("red, green and blue that are neither end's", "hex,r,g,b\n#80102030,128,16,33\n",
                Refusal::columns_disagree, 2),
        refused("a column of something else", "name,r,g,b,a\nx,1,2,3,4\n", Refusal::unknown_column, 1),
        taken("blanks around CSV fields", "r,g,b\n 1 , 2\t,3 \n", {{1, 2, 3}}),
        taken("an empty name at a CSV row's end", "r,g,b,name\n1,2,3,\n", {{1, 2, 3}}),
        refused("a CSV row that ends with a separator", "r,g,b\n1,2,3,\n", Refusal::not_a_colour_line, 2),
        taken("a quote doubled in a quoted CSV field", "name,r,g,b\n\"a \"\"big\"\" red\",1,2,3\n", {{1, 2, 3}}),
        refused("a letter after a CSV component", "r,g,b\n12x,34,56\n", Refusal::not_a_colour_line, 2),
        refused("a CSV component of a minus sign alone", "r,g,b\n-,34,56\n", Refusal::not_a_colour_line, 2),
        refused("a negative CSV component", "r,g,b\n-12,34,56\n", Refusal::value_out_of_range, 2),
        refused("a percentage in a CSV table", "r,g,b\n50%,0,0\n", Refusal::percentage, 2),
        refused("a letter past F in a CSV hex field", "hex\n#10203G\n", Refusal::not_a_colour_line, 2),
        refused("eight digits without a '#' in a CSV table", "hex\n10203040\n", Refusal::not_a_colour_line, 2),
        refused("three digits without a '#' in a CSV table", "hex\nabc\n", Refusal::not_a_colour_line, 2),
        refused("five digits in a CSV hex field", "hex\n#10203\n", Refusal::not_a_colour_line, 2),
        // JSON.
        taken("keys in any order, others beside them", "[{\"b\":3,\"id\":7,\"g\":2,\"r\":1}, \"#abc\"]",
              {{1, 2, 3}, {170, 187, 204}}),
        taken("JSON in UTF-16", utf16le("[\"#102030\"]\n"), {{16, 32, 48}}),
        taken("JSON, then NUL padding", "[\"#102030\"]\n\0\0"s, {{16, 32, 48}}),
        taken("JSON, then a Ctrl-Z", "[\"#102030\"]\n\x1a"s, {{16, 32, 48}}),
        refused("JSON with a control character", "[\"#102030\"]\n\x01"s, Refusal::control_character, 2),
        refused("arrays of numbers", "[[1, 2, 3]]\n", Refusal::nested, 1),
        refused("a key's value nested", "[\n{\"r\":1,\"g\":2,\"b\":3,\"tags\":[\"a\"]}]", Refusal::nested, 2),
        refused("a fraction in JSON", "[{\"r\":0.5,\"g\":0,\"b\":0}]", Refusal::fraction, 1),
        taken("keys red, green and blue, and keys that begin as they do",
              "[{\"reds\":9,\"red\":1,\"greenish\":9,\"green\":2,\"blue\":3}]", {{1, 2, 3}}),
        refused("a component in quotes", "[{\"r\":\"1\",\"g\":2,\"b\":3}]", Refusal::not_a_json_colour, 1),
        taken("-0 in JSON", "[{\"r\": -0, \"g\": 1, \"b\": 2}]", {{0, 1, 2}}),
        refused("-1 in JSON", "[{\"r\": 0, \"g\": -1, \"b\": 2}]", Refusal::value_out_of_range, 1),
        refused("a minus sign alone in JSON", "[{\"r\":-,\"g\":2,\"b\":3}]", Refusal::not_a_json_colour, 1),
        taken("an escaped key is another key", "[{\"\\r\":9,\"r\":1,\"g\":2,\"b\":3}]", {{1, 2, 3}}),
        refused("an escape in a JSON hex string", "[\"\\#102030\"]", Refusal::not_a_json_colour, 1),
        taken("a name with escaped quotes, tabs and line ends in JSON",
              "[\t{\"name\": \"a \\\"b\\\"\",\r\n\t\"r\": 1, \"g\": 2, \"b\": 3}\r\n]\r\n", {{1, 2, 3}}),
        refused("a JSON string over two lines", "[{\"name\": \"a\nb\", \"r\": 1, \"g\": 2, \"b\": 3}]",
                Refusal::not_a_json_colour, 2),
        refused("a JSON string's escape at its line's end", "[{\"name\": \"a\\\nb\", \"r\": 1, \"g\": 2, \"b\": 3}]",
                Refusal::not_a_json_colour, 2),
        taken("other keys of every kind of value",
              "[{\"a\": true, \"b2\": null, \"c\": -1.5e+3, \"d\": \"x\", \"r\": 1, \"g\": 2, \"b\": 3}]", {{1, 2, 3}}),
        refused("a key without a value", "[{\"id\": , \"r\": 1, \"g\": 2, \"b\": 3}]", Refusal::not_a_json_colour, 1),
        refused("a key not in quotes", "[{r: 1, \"g\": 2, \"b\": 3}]", Refusal::not_a_json_colour, 1),
        refused("a key without its colon", "[{\"r\" 1, \"g\": 2, \"b\": 3}]", Refusal::not_a_json_colour, 1),
        refused("keys without a comma between them", "[{\"r\": 1 \"g\": 2, \"b\": 3}]", Refusal::not_a_json_colour, 1),
        refused("a comma before the brace", "[{\"r\": 1, \"g\": 2, \"b\": 3,}]", Refusal::not_a_json_colour, 1),
        refused("colours without a comma between them", "[\"#102030\" \"#405060\"]", Refusal::not_a_json_colour, 1),
        refused("a number among JSON colours", "[\"#102030\", 7]", Refusal::not_a_json_colour, 1),
        refused("a key missing", "[{\"r\":1,\"g\":2}]", Refusal::not_a_json_colour, 1),
        refused("a key twice", "[{\"r\":1,\"g\":2,\"b\":3,\"r\":4}]", Refusal::not_a_json_colour, 1),
        refused("a comma before the bracket", "[\"#102030\",\n]", Refusal::not_a_json_colour, 2),
        refused("an array left open", "[\"#102030\"\n", Refusal::not_a_json_colour, 2),
        refused("text after the array", "[\"#102030\"] x\n", Refusal::not_a_json_colour, 1),
        refused("an empty array", "[]\n", Refusal::no_colours),
        refused("#RRGGBBAA in JSON", "[\"#10203040\"]", Refusal::alpha_place, 1),
        refused("a letter past F in a JSON hex string", "[\"#10203G\"]", Refusal::not_a_json_colour, 1),
        refused("eight digits without a '#' in JSON", "[\"10203040\"]", Refusal::not_a_json_colour, 1),
        refused("three digits without a '#' in JSON", "[\"abc\"]", Refusal::not_a_json_colour, 1),
        taken("#RGBA in JSON whose alpha is F throughout", "[\"#F80F\", \"#0CAF\"]", {{255, 136, 0}, {0, 204, 170}}),
        taken("#AARRGGBB in JSON whose alpha is FF throughout", "[\"#FF102030\", \"#FF405060\", \"#abc\"]",
              {{16, 32, 48}, {64, 80, 96}, {170, 187, 204}}),
        // Each rule's own refusal, which another would not give.
        refused("an alpha past 255, said to be one", signature + "# r g b a\n1 2 3 300\n", Refusal::value_out_of_range, 5),
        refused("a fraction on the signature's line", "JASC-PAL 1.5\n1 2 3\n", Refusal::fraction, 1),
        refused("a character past ASCII right after a number", "GIMP Palette\n12 34 56\xc3\xa9\n", Refusal::non_ascii, 2),
        refused("a negative CSS component", "rgb(-1, 0, 0)\nrgb(1, 2, 3)\n", Refusal::value_out_of_range, 1),
        refused("a CSV field of a quote never closed", "r,g,b\n\"12,34,56\n", Refusal::not_a_colour_line, 2),
        refused("a CSV field with more after its quotes", "r,g,b\n\"12\"x,34,56\n", Refusal::not_a_colour_line, 2),
        taken("an empty // comment among hex colours says nothing", "#102030\n//\n#405060\n", {{16, 32, 48}, {64, 80, 96}}),
        // Binary palettes.
        refused("RIFF whose size cannot hold its form", std::string("RIFF\x03\0\0\0PAL data", 16) + std::string(20, '\0'), Refusal::bad_riff),
        refused("RIFF of 257 entries", riff(0x300, 257, 257, 4 + 257 * 4), Refusal::too_many_colours),
        refused("RIFF of another version", riff(0x301, 2, 2, 12), Refusal::bad_riff),
        refused("RIFF data past its chunk", riff(0x300, 3, 2, 12), Refusal::bad_riff),
        refused("RIFF chunk past the file", riff(0x300, 2, 2, 13), Refusal::bad_riff),
        refused("RIFF of no entries", riff(0x300, 0, 0, 4), Refusal::no_colours),
        refused("RIFF whose size leaves its data chunk out", riff_data_outside, Refusal::bad_riff),
        taken("RIFF of two entries", riff(0x300, 2, 2, 12), {{0, 0, 0}, {1, 3, 7}}),
        refused("RIFF whose second entry is explicit", explicit_second, Refusal::explicit_entries),
        refused("RIFF of an odd size, its pad byte, then another", odd_riff + riff(0x300, 2, 2, 12), Refusal::second_palette),
        refused("a table that declares no colour", table_declaring(0, 0xFFFF), Refusal::bad_table_count),
        refused("a transparent entry past the count", table_declaring(2, 2), Refusal::bad_table_count),
        taken("a table of one colour", table_declaring(1, 0xFFFF), {{16, 0, 0}}),
        taken("a table that declares 256 colours", table_declaring(256, 0xFFFF), [] {
            std::vector<Colour> all(256, Colour{0, 0, 0});
            all[0] = {16, 0, 0};
            return all;
        }()),
        refused("a table of printable bytes is text", of_size("", 768, 'q'), Refusal::not_a_palette),
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const bool taken = read_meant(c.bytes, meant);
        EXPECT_EQ(taken, !c.colours.empty()) << refusal_sentence(why);
        if (taken) {
            EXPECT_EQ(colours_of(meant), c.colours);
        } else {
            EXPECT_EQ(why.reason, c.reason) << refusal_sentence(why);
            EXPECT_EQ(why.line, c.line);
        }
    }
}

// What the fix says of inputs too small to be worth a fixture, as the fixtures' table says it:
// "fixed: SENTENCE", or "refused: LINE: SENTENCE".
TEST(FixRules, WhatItSaysOfSmallInputs) {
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
        SCOPED_TRACE(bytes);
        const std::string said = read_meant(bytes, meant)
                                     ? "fixed: " + fix_sentence(meant)
                                     : "refused: " + std::to_string(why.line) + ": " + refusal_sentence(why);
        EXPECT_EQ(said, expected);
    }
}

// A table whose every value is at most 63 is fixed only as the user says: 6-bit VGA values
// scaled to 8 bits, or the 8-bit values it holds. One value above 63 says it is 8 bits.
TEST(FixRules, TableBitsAsTheUserSays) {
    const std::string vga = read_file(kFixtures / "vga-table.act").value();
    const auto fix_with = [](const std::string& bytes, TableBits bits) -> const FileCheck& {
        FileCheck& check = test_support::check_storage(0);
        begin_file_check(check, FixChoices{bits});
        check_file_piece(check, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true);
        return check;
    };
    const FileCheck& unsaid = fix_with(vga, TableBits::unknown);
    ASSERT_EQ(unsaid.plan, FixPlan::refused);
    EXPECT_EQ(unsaid.why.reason, Refusal::six_or_eight_bits);

    const FileCheck& six = fix_with(vga, TableBits::six);
    ASSERT_EQ(six.plan, FixPlan::fixed);
    ASSERT_EQ(six.meant.count, 256) << "every colour of the table, and no more";
    const std::vector<Colour> scaled = colours_of(six.meant);
    EXPECT_EQ(std::vector<Colour>(scaled.begin(), scaled.begin() + 3), (std::vector<Colour>{{0, 0, 0}, {0, 0, 170}, {0, 170, 0}}));
    EXPECT_EQ(scaled[9], (Colour{85, 85, 255}));
    for (std::size_t i = 0; i < scaled.size(); ++i) {
        const auto value = [&](std::size_t c) {
            return static_cast<std::int32_t>(scaled_from_six_bits(static_cast<unsigned char>(vga[3 * i + c])));
        };
        EXPECT_EQ(scaled[i], (Colour{value(0), value(1), value(2)})) << "colour " << i;
    }
    EXPECT_EQ(fix_sentence(six.meant), "256 colours of an Adobe colour table; its 6-bit values are scaled to 8 bits");

    const FileCheck& eight = fix_with(vga, TableBits::eight);
    ASSERT_EQ(eight.plan, FixPlan::fixed);
    EXPECT_EQ(colours_of(eight.meant)[1], (Colour{0, 0, 42}));

    for (const std::size_t at : {765u, 766u, 767u}) {
        std::string bright = vga;
        bright[at] = 64;
        EXPECT_EQ(fix_with(bright, TableBits::unknown).plan, FixPlan::fixed) << "a value above 63 is 8 bits: " << at;
    }
    for (unsigned v = 0; v <= 63; ++v) {
        EXPECT_EQ(scaled_from_six_bits(static_cast<unsigned char>(v)), static_cast<unsigned char>((v * 255 + 31) / 63));
    }
}

}  // namespace
