// What fixing a file comes to: the colours each palette of fixes/ means or why they cannot be
// known, and the fixed text, as Paint Shop Pro writes it and as the built huebridge converts it.
// The rules behind them on small inputs are in fix_rules_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "file_check_support.h"
#include "findings/findings.h"
#include "fixes/fixed_text.h"
#include "fixes/meant_colours.h"
#include "fixes/plan_fix.h"
#include "fix_support.h"
#include "fixes_cases.h"
#include "palette_test_support.h"
#include "process_support.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const fs::path kFixtures = HUEBRIDGE_FIXES;
const std::vector<std::string> kEmulator = {HUEBRIDGE_EMULATOR};

using test_support::read_file;
using test_support::TempDir;
using test_support::write_file;

std::vector<fixes_table::Case> table() {
    return fixes_table::read_cases(kFixtures / "cases.txt");
}

MeantColours meant;
Refused why;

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
        ASSERT_EQ(plan_fix_of(bytes, meant, why), expected) << refusal_sentence(why);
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
        ASSERT_TRUE(read_meant(bytes, meant, why));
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
        ASSERT_EQ(plan_fix_of(bytes, meant, why), FixPlan::fixed);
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

}  // namespace
