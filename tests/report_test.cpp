// The checker's lines in each form, and its read errors, over the fake file layer: check_file
// run on a file of the test's own text, with what it printed read back exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/check_file.h"
#include "fake_file_system.h"

namespace {

CheckOptions options_in(ReportFormat format) {
    CheckOptions options;
    options.format = format;
    return options;
}

struct Checked {
    std::string printed;
    CheckOutcome outcome;
};

// Checks the file over the fake system as it is set already.
Checked check_with(const std::string& name, const CheckOptions& options) {
    begin_report(options.format);
    const CheckOutcome outcome = check_file(name.c_str(), options);
    end_report();
    EXPECT_TRUE(fake.misuse.empty()) << fake.misuse.front();
    EXPECT_EQ(fake.open_files, 0);
    return {fake.printed, outcome};
}

Checked check(const std::string& name, const std::string& text, ReportFormat format, bool notes = false,
              FixMode fix = FixMode::none) {
    reset_fake_system();
    fake.input_text = text;
    CheckOptions options;
    options.notes = notes;
    options.format = format;
    options.fix = fix;
    return check_with(name, options);
}

const std::string kCommas = "JASC-PAL\n0100\n2\n1,2,3\n4,5,6\n";
const std::string kCommasSentence =
    "reading stopped at a comma: numbers separated by commas are not read, so entries 1 to 256 all hold the values "
    "read last; "
    "huebridge-check --fix writes the colours it means as a JASC-PAL palette";
// Two characters of two bytes each in the words skipped as the header, before the comma.
const std::string kWide = "\xc3\xbc\xc3\xbc 0100 2 1 2 3 4,5,6\n";
const std::string kPercent = "JASC-PAL\n0100\n1\n50% 20% 10%\n";

TEST(GithubEscapes, MessagesAndProperties) {
    struct Case {
        const char* in;
        bool property;
        const char* out;
    };
    const Case cases[] = {
        {"plain words", false, "plain words"},
        {"50% of it", false, "50%25 of it"},
        {"one\ntwo\r\nthree", false, "one%0Atwo%0D%0Athree"},
        {"a: b, c", false, "a: b, c"},
        {"a: b, c", true, "a%3A b%2C c"},
        {"C:\\pal\\x,y%.pal", true, "C%3A\\pal\\x%2Cy%25.pal"},
        {"%25", true, "%2525"},
        {"", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        ReportText out;
        out.bytes[0] = '\0';
        append_github_escaped(out, c.in, c.property);
        EXPECT_EQ(std::string(out.bytes), c.out);
    }
}

// Text and names are cut short to fit a report's room, which they fill with their zero.
TEST(ReportTexts, CutShortToFit) {
    static ReportText text;
    const std::string half(kReportTextRoom / 2, 'a');
    for (const bool path : {false, true}) {
        SCOPED_TRACE(path ? "a path" : "text");
        text.length = 0;
        text.bytes[0] = '\0';
        append(text, "xy");
        EXPECT_EQ(text.length, 2u);
        path ? append_path(text, half.c_str()) : append(text, half.c_str());
        EXPECT_EQ(text.length, 2 + half.size());
        path ? append_path(text, half.c_str()) : append(text, half.c_str());
        EXPECT_EQ(text.length, kReportTextRoom - 1);
        append(text, "z");
        EXPECT_EQ(text.length, kReportTextRoom - 1);
        EXPECT_EQ(std::string(text.bytes), "xy" + (half + half).substr(0, kReportTextRoom - 3));
    }
}

// Each input, the line or lines the workflow annotation form prints for it, and the outcome.
TEST(GithubLines, AnnotationSyntax) {
    struct Case {
        const char* what;
        std::string name;
        std::string text;
        bool notes;
        std::string lines;
    };
    const Case cases[] = {
        {"a warning at its line and column", "commas.pal", kCommas, false,
         "::warning file=commas.pal,line=4,col=2::" + kCommasSentence + "\n"},
        {"a name with a colon, a comma and a percent sign", "a:b,c%.pal", kCommas, false,
         "::warning file=a%3Ab%2Cc%25.pal,line=4,col=2::" + kCommasSentence + "\n"},
        {"a sentence with a percent sign", "percent.pal", kPercent, false,
         "::warning file=percent.pal,line=4,col=3::reading stopped at '%25' in '50%25': percentages are not read, "
         "so entries 1 to 256 all hold the values read last; write values from 0 to 255 (a percentage multiplied "
         "by 2.55)\n"},
        {"an error at the first byte", "image.png", "\x89PNG\r\n\x1a\n", false,
         "::error file=image.png,line=1,col=1::this is a PNG image, not a text palette, so its colours are "
         "meaningless; export the palette from your editor as a JASC-PAL file\n"},
        {"a note is a notice", "two.pal", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", true,
         "::notice file=two.pal,line=3,col=1::2 colours; a RIFF palette always holds 256: entries 3 to 256 "
         "repeat entry 2\n"},
        {"columns count characters", "wide.pal", kWide, false,
         "::warning file=wide.pal,line=1,col=1::no JASC-PAL signature: the first three words were skipped as the "
         "header, whatever they were; check that this is a JASC-PAL palette\n"
         "::warning file=wide.pal,line=1,col=18::reading stopped at a comma: numbers separated by commas are not "
         "read, so entries 2 to 256 all hold the values read last; separate the numbers with spaces\n"},
        {"a clean file prints nothing", "clean.pal", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check(c.name, c.text, ReportFormat::github, c.notes).printed, c.lines);
    }
}

TEST(GithubLines, AFileWithNoPlaceNamesNoLine) {
    reset_fake_system();
    fake.input_opens = false;
    begin_report(ReportFormat::github);
    EXPECT_EQ(check_file("missing.pal", options_in(ReportFormat::github)), CheckOutcome::trouble);
    EXPECT_EQ(fake.printed, "::error file=missing.pal::can't open: No such file or directory\n");
}

TEST(TextLines, AreTheCompilersForm) {
    EXPECT_EQ(check("commas.pal", kCommas, ReportFormat::text).printed,
              "commas.pal:4:2: warning: " + kCommasSentence + "\n");
    // The text form counts columns in bytes, as before.
    const std::string wide = check("wide.pal", kWide, ReportFormat::text).printed;
    EXPECT_NE(wide.find("\nwide.pal:1:20: warning: reading stopped at a comma"), std::string::npos) << wide;
}

TEST(JsonLines, OneObjectAFinding) {
    const Checked commas = check("a\"b\\.pal", kCommas, ReportFormat::json);
    EXPECT_EQ(commas.printed, "{\"file\":\"a\\\"b\\\\.pal\",\"line\":4,\"column\":2,\"severity\":\"warning\","
                              "\"kind\":\"held-at-separator\",\"sentence\":\"" +
                                  kCommasSentence + "\",\"fix\":true}\n");
    EXPECT_EQ(commas.outcome, CheckOutcome::flagged);
    // A value out of range has no fix; its column stays in bytes, as the text form's.
    const Checked wide = check("wide.pal", kWide, ReportFormat::json);
    EXPECT_NE(wide.printed.find("\"line\":1,\"column\":20,\"severity\":\"warning\",\"kind\":\"held-at-separator\""),
              std::string::npos)
        << wide.printed;
    EXPECT_NE(wide.printed.find("\"fix\":false}\n"), std::string::npos) << wide.printed;
}

// A name as a JSON string: quotes, backslashes and control characters escaped, UTF-8 kept as it
// is, and every byte that is not UTF-8 one U+FFFD, so that the line stays JSON.
TEST(JsonLines, NamesAreJsonStrings) {
    struct Case {
        const char* what;
        std::string name;
        std::string json;
    };
    const Case cases[] = {
        {"a quote and a backslash", "a\"b\\.pal", "a\\\"b\\\\.pal"},
        {"control characters", "tab\t!\x1f\x7f.pal", "tab\\u0009!\\u001f\x7f.pal"},
        {"UTF-8 of two, three and four bytes", "\xc3\xbc\xe2\x82\xac\xf0\x9f\x8e\xa8.pal",
         "\xc3\xbc\xe2\x82\xac\xf0\x9f\x8e\xa8.pal"},
        {"a byte that starts nothing", "\xff.pal", "\\ufffd.pal"},
        {"a character cut short", "\xe2\x82.pal", "\\ufffd.pal"},
        {"a character cut short by the name's end", "a.pal\xf0\x9f\x8e", "a.pal\\ufffd"},
        {"a surrogate's bytes are three", "\xed\xa0\x80.pal", "\\ufffd\\ufffd\\ufffd.pal"},
        {"a name longer than a run of the output", std::string(300, 'n') + "\xc3\xbc.pal",
         std::string(300, 'n') + "\xc3\xbc.pal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string printed = check(c.name, kCommas, ReportFormat::json).printed;
        const std::string start = "{\"file\":\"" + c.json + "\",\"line\":4,";
        EXPECT_EQ(printed.substr(0, start.size()), start);
    }
}

TEST(Sarif, OneLogWithARuleForEveryKind) {
    const std::string log = check("my palettes/a#1.pal", kCommas, ReportFormat::sarif).printed;
    EXPECT_EQ(log.rfind("{\"$schema\":", 0), 0u) << log;
    EXPECT_NE(log.find("\"version\":\"2.1.0\""), std::string::npos);
    // A rule for each kind of finding, then for each kind of message, one a line.
    std::string rules = "\"rules\":[\n";
    for (int kind = 0; kind < kFindingKinds; ++kind) {
        rules += std::string("{\"id\":\"") + kind_name(static_cast<FindingKind>(kind)) + "\"},\n";
    }
    for (int kind = 0; kind < kMessageKinds; ++kind) {
        rules += std::string("{\"id\":\"") + message_name(static_cast<MessageKind>(kind)) + "\"},\n";
    }
    rules.replace(rules.size() - 2, 2, "]}},\n\"columnKind\":\"unicodeCodePoints\",\n\"results\":[");
    EXPECT_NE(log.find("\"version\":\"" HUEBRIDGE_VERSION "\",\n" + rules), std::string::npos) << log;
    EXPECT_NE(log.find("{\"id\":\"png-image\"},\n"), std::string::npos);
    EXPECT_NE(log.find("{\"id\":\"json-colour-list\"},\n{\"id\":\"cannot-open\"},\n"), std::string::npos);
    EXPECT_NE(log.find("{\"id\":\"cannot-write-palette\"}]}},\n"), std::string::npos);
    EXPECT_NE(log.find("{\"ruleId\":\"held-at-separator\",\"level\":\"warning\",\"message\":{\"text\":\"" +
                       kCommasSentence +
                       "\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"my%20palettes/"
                       "a%231.pal\"},\"region\":{\"startLine\":4,\"startColumn\":2}}}]}"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.substr(log.size() - 6), "\n]}]}\n");
}

// Each input and the results of its log, one a line, each with its place.
TEST(Sarif, AResultForEachLine) {
    const auto result = [](const std::string& rule, const char* level, const std::string& text, const char* uri,
                           const std::string& region) {
        return "\n{\"ruleId\":\"" + rule + "\",\"level\":\"" + level + "\",\"message\":{\"text\":\"" + text +
               "\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"" + uri + "\"}" + region +
               "}}]}";
    };
    struct Case {
        const char* what;
        std::string name;
        std::string text;
        bool notes;
        std::string results;
    };
    const Case cases[] = {
        {"an error at the first byte", "image.png", "\x89PNG\r\n\x1a\n", false,
         result("png-image", "error",
                "this is a PNG image, not a text palette, so its colours are meaningless; export the palette from "
                "your editor as a JASC-PAL file",
                "image.png", ",\"region\":{\"startLine\":1,\"startColumn\":1}")},
        {"a note is a note", "two.pal", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", true,
         result("fewer-than-256-colours", "note",
                "2 colours; a RIFF palette always holds 256: entries 3 to 256 repeat entry 2", "two.pal",
                ",\"region\":{\"startLine\":3,\"startColumn\":1}")},
        {"columns counted in characters", "wide.pal", kWide, false,
         result("no-signature", "warning",
                "no JASC-PAL signature: the first three words were skipped as the header, whatever they were; check "
                "that this is a JASC-PAL palette",
                "wide.pal", ",\"region\":{\"startLine\":1,\"startColumn\":1}") +
             "," +
             result("held-at-separator", "warning",
                    "reading stopped at a comma: numbers separated by commas are not read, so entries 2 to 256 all "
                    "hold the values read last; separate the numbers with spaces",
                    "wide.pal", ",\"region\":{\"startLine\":1,\"startColumn\":18}")},
        {"a clean file has none", "clean.pal", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string log = check(c.name, c.text, ReportFormat::sarif, c.notes).printed;
        const std::size_t start = log.find("\"results\":[");
        ASSERT_NE(start, std::string::npos) << log;
        EXPECT_EQ(log.substr(start), "\"results\":[" + c.results + "\n]}]}\n");
    }
}

// A path as a URI reference: every byte but the unreserved ones and the separators
// percent-encoded; an absolute path a file URI.
TEST(Sarif, PathsAreUris) {
    struct Case {
        std::string name;
        std::string uri;
    };
    const Case cases[] = {
        {"/tmp/x y.pal", "file:///tmp/x%20y.pal"},
        {"AZaz09-._~/b", "AZaz09-._~/b"},
        {"@[`{/:#%!,\x7f", "%40%5B%60%7B/%3A%23%25%21%2C%7F"},
        {"\xc3\xbc\x01.pal", "%C3%BC%01.pal"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = check(c.name, kCommas, ReportFormat::sarif).printed;
        EXPECT_NE(log.find("{\"uri\":\"" + c.uri + "\"}"), std::string::npos) << log;
    }
}

TEST(CharacterColumns, CountUtf8AsItsReaderDoes) {
    struct Case {
        const char* what;
        std::string line;  // the bytes before the finding on its line
        std::uint64_t column;
    };
    const Case cases[] = {
        {"ASCII", "1 2 3 ", 7},
        {"two bytes", "\xc3\xbc ", 3},
        {"the last continuation byte, 0xBF", "\xc3\xbf ", 3},
        {"three bytes", "\xe2\x82\xac", 2},
        {"four bytes", "\xf0\x9f\x8e\xa8x", 3},
        {"a lone continuation byte is one character", "\x80x", 3},
        {"a sequence cut short is one character", "\xe2\x82x", 3},
        {"a byte that starts nothing", "\xff\xfe", 3},
        {"a byte below the continuations ends a four-byte lead", "\xf1\x7f", 3},
        {"an overlong form is two", "\xc0\xaf", 3},
        {"the least and the most of two bytes", "\xc2\x80\xdf\xbf", 3},
        {"a byte past the continuations after a lead", "\xc2\xc0\xe1\x80\xc0", 5},
        {"the least and the most of three bytes", "\xe0\xa0\x80\xef\xbf\xbf", 3},
        {"three bytes overlong", "\xe0\x9f\xbf", 4},
        {"the last three bytes before the surrogates", "\xed\x9f\xbf", 2},
        {"a surrogate", "\xed\xa0\x80", 4},
        {"the least and the most of four bytes", "\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", 3},
        {"the least and the most after the other leads of three bytes", "\xe1\x80\x80\xec\xbf\xbf", 3},
        {"the least and the most after the other leads of four bytes", "\xf1\x80\x80\x80\xf3\xbf\xbf\xbf", 3},
        {"four bytes overlong", "\xf0\x8f\xbf\xbf", 5},
        {"past U+10FFFF", "\xf4\x90\x80\x80", 5},
        {"a lead byte past 0xF4", "\xf5\x80", 3},
        {"a lead of two bytes before 0xC2", "\xc1\xbf", 3},
        {"the finding at the line's start", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = "JASC-PAL\n" + c.line + "!";
        Finding finding{};
        finding.at.line = 2;
        finding.at.offset = bytes.size() - 1;
        finding.at.column = c.line.size() + 1;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        EXPECT_EQ(character_column(ReportedFile{"x.pal", false, data, bytes.size()}, finding), c.column);
        // The bytes before the finding are all it needs.
        EXPECT_EQ(character_column(ReportedFile{"x.pal", false, data, bytes.size() - 1}, finding), c.column);
        // Past the bytes read, the column is not known, and none is given.
        EXPECT_EQ(character_column(ReportedFile{"x.pal", false, data, bytes.size() - 2}, finding), 0u);
        EXPECT_EQ(character_column(ReportedFile{"x.pal"}, finding), 0u);
    }
}

// A file that fails while it is read is an error with the system's reason, whatever it held
// before the failure, in every form; its findings, from a part of the file, are not said.
TEST(ReadErrors, FailTheFile) {
    struct Case {
        ReportFormat format;
        std::string line;
    };
    const Case cases[] = {
        {ReportFormat::text, "bad.pal: error: can't read: Input/output error\n"},
        {ReportFormat::github, "::error file=bad.pal::can't read: Input/output error\n"},
        {ReportFormat::json, "{\"file\":\"bad.pal\",\"line\":null,\"column\":null,\"severity\":\"error\","
                             "\"kind\":\"cannot-read\",\"sentence\":\"can't read: Input/output error\",\"fix\":false}\n"},
    };
    for (const Case& c : cases) {
        for (const std::size_t fails_at : {std::size_t{0}, std::size_t{12}, kCommas.size()}) {
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(c.format) << ", failing at " << fails_at);
            reset_fake_system();
            fake.input_text = kCommas;
            fake.input_fails_at = fails_at;
            CheckOptions options;
            options.format = c.format;
            begin_report(c.format);
            EXPECT_EQ(check_file("bad.pal", options), CheckOutcome::trouble);
            EXPECT_EQ(fake.printed, c.line);
            EXPECT_EQ(fake.open_files, 0);
            EXPECT_TRUE(fake.misuse.empty());
        }
    }
}

TEST(ReadErrors, ANotedSarifResultWithNoRegion) {
    reset_fake_system();
    fake.input_text = kCommas;
    fake.input_fails_at = 5;
    begin_report(ReportFormat::sarif);
    EXPECT_EQ(check_file("bad.pal", options_in(ReportFormat::sarif)), CheckOutcome::trouble);
    end_report();
    EXPECT_NE(fake.printed.find("{\"ruleId\":\"cannot-read\",\"level\":\"error\",\"message\":{\"text\":\"can't read: "
                                "Input/output error\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":"
                                "{\"uri\":\"bad.pal\"}}}]}"),
              std::string::npos)
        << fake.printed;
}

// A refusal is about a line and no column: each form names the line alone. Its line is the
// last that each form prints, the SARIF log's end after it.
TEST(RefusalLines, NameTheLineAndNoColumn) {
    const std::string text = "JASC-PAL\n0100\n2\n1 2 3\n4 5 300\n";
    const std::string why = "300 is outside 0 to 255, so the colour meant is not known";
    struct Case {
        ReportFormat format;
        std::string last;
    };
    const Case cases[] = {
        {ReportFormat::text, "\nr.pal:5: not fixed: " + why + "\n"},
        {ReportFormat::github, "\n::notice file=r.pal,line=5::not fixed: " + why + "\n"},
        {ReportFormat::json, "\n{\"file\":\"r.pal\",\"line\":5,\"column\":null,\"severity\":\"note\",\"kind\":"
                             "\"not-fixed\",\"sentence\":\"" +
                                 why + "\",\"fix\":false}\n"},
        {ReportFormat::sarif, ",\n{\"ruleId\":\"not-fixed\",\"level\":\"note\",\"message\":{\"text\":\"not fixed: " + why +
                                  "\"},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":\"r.pal\"},"
                                  "\"region\":{\"startLine\":5}}}]}\n]}]}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        const Checked checked = check("r.pal", text, c.format, false, FixMode::fix);
        EXPECT_EQ(checked.outcome, CheckOutcome::flagged);
        ASSERT_GT(checked.printed.size(), c.last.size());
        EXPECT_EQ(checked.printed.substr(checked.printed.size() - c.last.size()), c.last) << checked.printed;
    }
}

// A name whose fix's name would not fit is left as it is, with --fix and --diff alike.
TEST(FixNames, TooLongIsTrouble) {
    const std::string name = std::string(kLongestPath + 8, 'n') + ".pal";
    for (const FixMode mode : {FixMode::fix, FixMode::diff}) {
        SCOPED_TRACE(static_cast<int>(mode));
        const Checked checked = check(name, kCommas, ReportFormat::text, false, mode);
        EXPECT_EQ(checked.printed, name + ": error: the fixed palette's name would be too long\n");
        EXPECT_EQ(checked.outcome, CheckOutcome::trouble);
        EXPECT_TRUE(fake.written.empty());
    }
}

// --convert writes the palette of a file that converts as it means, through the converter's
// own writing, and says where it could not; a file that does not is said not to be converted.
TEST(Convert, OnlyWhatConvertsAsItMeans) {
    const std::string clean = "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n";
    const std::string not_converted =
        "x.pal: not converted: its colours would not be those it means, so no RIFF palette is written\n";
    struct Case {
        const char* what;
        std::string text;
        void (*fail)(FakeSystem&);
        std::string printed;
        CheckOutcome outcome;
        std::size_t written;
        std::vector<std::string> removed;
    };
    const Case cases[] = {
        {"a clean file", clean, [](FakeSystem&) {}, "", CheckOutcome::clean, 1052, {}},
        {"its palette cannot be made", clean, [](FakeSystem& s) { s.output_opens = false; },
         "x.pal: error: can't write x.pal.ms\n", CheckOutcome::trouble, 0, {}},
        {"its palette's write falls short", clean, [](FakeSystem& s) { s.output_room = 8; },
         "x.pal: error: can't write x.pal.ms\n", CheckOutcome::trouble, 8, {"x.pal.ms"}},
        {"a file with a fix", kCommas, [](FakeSystem&) {},
         "x.pal:4:2: warning: " + kCommasSentence + "\n" + not_converted, CheckOutcome::flagged, 0, {}},
        {"a file refused", "JASC-PAL\n0100\n1\n50% 20% 10%\n", [](FakeSystem&) {},
         "x.pal:4:3: warning: reading stopped at '%' in '50%': percentages are not read, so entries 1 to 256 all "
         "hold the values read last; write values from 0 to 255 (a percentage multiplied by 2.55)\n" +
             not_converted,
         CheckOutcome::flagged, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_fake_system();
        fake.input_text = c.text;
        c.fail(fake);
        CheckOptions options;
        options.convert = true;
        const Checked checked = check_with("x.pal", options);
        EXPECT_EQ(checked.printed, c.printed);
        EXPECT_EQ(checked.outcome, c.outcome);
        EXPECT_EQ(fake.written.size(), c.written);
        EXPECT_EQ(fake.removed, c.removed);
    }
}

// A file that arrives a byte or a few at a time, as from a pipe, is checked as the whole file is.
TEST(Pieces, AFileReadInPiecesIsCheckedWhole) {
    const std::string whole = check("p.pal", kCommas, ReportFormat::json).printed;
    EXPECT_EQ(whole.rfind("{\"file\":\"p.pal\",\"line\":4,\"column\":2,", 0), 0u) << whole;
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        SCOPED_TRACE(piece);
        reset_fake_system();
        fake.input_text = kCommas;
        fake.input_piece = piece;
        CheckOptions options;
        options.format = ReportFormat::json;
        const Checked checked = check_with("p.pal", options);
        EXPECT_EQ(checked.printed, whole);
        EXPECT_EQ(checked.outcome, CheckOutcome::flagged);
    }
}

// The same file, read without a failure, is checked as ever.
TEST(ReadErrors, NoneLeavesTheFileAsItIs) {
    EXPECT_EQ(check("good.pal", "JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n", ReportFormat::text).outcome, CheckOutcome::clean);
}

}  // namespace
