// What the fix says of the formats copied from web pages: the sentence of a fix, with what it
// drops, or of a refusal, with the number it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fix_rule_cases.h"
#include "fix_support.h"

namespace {

using namespace std::string_literals;

// Table-driven tests that feed short in-memory texts in CSS, CSV and JSON to the code that reads
// copied colours, and check what comes back. The first test compares the full wording of a result,
// so it pins the number a refusal names and the clauses about dropped data. The second checks the
// colours themselves, or the reason for a refusal and the line it points at. Both tests keep their
// data in a local table and leave the work to helpers from the two included support headers, so a
// new case is normally one more row.
struct SentenceCase {
    // Shown through the trace when a row fails. All rows run inside one test, so this text is what
    // tells a reader which of them went wrong; keep it distinct from the others.
    const char* name;
    std::string bytes;
    // Compared in full, so punctuation and the singular or plural count: one colour gives "1
    // colour", two give "2 colours". Clauses about what is dropped follow the format's
    // description, each after "; ", with the names ahead of other keys or comments.
    std::string sentence;  // "fixed: ..." or "refused: LINE: ..."
};

// The shared tail of each range refusal in the table below. It starts with a blank because the
// number is written directly before it: "refused: 3: 256" + kOutside reads "refused: 3: 256 is
// outside 0 to 255, ...". It is a std::string rather than a char pointer so that a literal can be
// joined to it with +; two literals or pointers could not be added.
const std::string kOutside = " is outside 0 to 255, so the colour meant is not known";

// Checks wording, where the next test checks values. The two overlap on purpose in their inputs: a
// number past the range is a plain Refusal::value_out_of_range there, while here the sentence has
// to name the number itself, with its sign and after any conversion from a percentage.
TEST(WebFormats, WhatTheFixSays) {
    // Some expected numbers are derived. 102% of 255 is 260.1, named as 260. The fourteen digits
    // of 12345678901234 come out as twelve nines, with the minus sign kept when the input has one,
    // whereas 1000 is short enough to be named as written. Alphas are counted by value, not
    // spelling: 1.0 and 100.00% equal 1, so of the five colours in that row 0%, 0 and 0.25 make
    // the 3. In the last row 0.5 and the hex pair 80 make the 2, while 1 and FF add nothing.
    const std::vector<SentenceCase> cases = {
        // The number a refusal names is the one written, a percentage as CSS reads it, and one
        // of more digits than any colour needs is kept as the same large number in each format.
        {"past 255 in CSV", "r,g,b\n1,2,3\n256,0,0\n", "refused: 3: 256" + kOutside},
        {"below 0 in CSV", "r;g;b\n0;-17;0\n", "refused: 2: -17" + kOutside},
        {"just below 0 in CSV", "r,g,b\n0,-1,0\n", "refused: 2: -1" + kOutside},
        {"past 255 in CSS", "rgb(0, 300, 0)\n", "refused: 1: 300" + kOutside},
        {"below 0 in CSS", "rgb(0 0 -4)\n", "refused: 1: -4" + kOutside},
        {"past 100% in CSS", "rgb(102%, 0%, 0%)\n", "refused: 1: 260" + kOutside},
        {"past 255 in JSON", "[{\"r\": 0, \"g\": 1000, \"b\": 0}]", "refused: 1: 1000" + kOutside},
        {"below 0 in JSON", "[\n{\"r\": -25, \"g\": 0, \"b\": 0}]", "refused: 2: -25" + kOutside},
        {"many digits in CSV", "r,g,b\n12345678901234,0,0\n", "refused: 2: 999999999999" + kOutside},
        {"many digits in CSS", "rgb(12345678901234, 0, 0)\n", "refused: 1: 999999999999" + kOutside},
        {"many digits in JSON", "[{\"r\": 12345678901234, \"g\": 0, \"b\": 0}]", "refused: 1: 999999999999" + kOutside},
        {"many digits below 0 in JSON", "[{\"r\": -12345678901234, \"g\": 0, \"b\": 0}]",
         "refused: 1: -999999999999" + kOutside},
        // What the fix drops: names only where a row has one, other keys, comments, alphas.
        {"CSV names, one of them empty", "name,r,g,b\nsky,1,2,3\n,4,5,6\n",
         "fixed: 2 colours of a CSV table of colours; their names are dropped"},
        {"CSV names all empty", "r,g,b,name\n1,2,3,\n4,5,6,\"\"\n", "fixed: 2 colours of a CSV table of colours"},
        {"JSON names and other keys", "[{\"name\": \"sky\", \"r\": 1, \"g\": 2, \"b\": 3, \"id\": 7}]",
         "fixed: 1 colour of a JSON list of colours; their names are dropped; their other keys are dropped"},
        {"CSS alphas of 1 written otherwise, and of 0",
         "rgba(1, 2, 3, 1.0) rgb(4 5 6 / 100.00%) rgba(7, 8, 9, 0%) rgba(0, 0, 0, 0) rgb(0 0 0 / 0.25)\n",
         "fixed: 5 colours of a list of CSS colours; 3 of them had an alpha other than 1, which is dropped"},
        {"CSS names and comments", "/* sky */\n--sky: #102030;\n",
         "fixed: 1 colour of a list of CSS colours; their names are dropped; its comments are dropped"},
        {"CSS alphas, one of them 1", "rgba(1, 2, 3, 0.5) rgba(4, 5, 6, 1) #10203080 #405060FF\n",
         "fixed: 4 colours of a list of CSS colours; 2 of them had an alpha other than 1, which is dropped"},
    };
    // Rows do not depend on each other, so their order is free. The check inside is an EXPECT,
    // which records a failure and goes on, so one run reports every row that differs instead of
    // stopping at the first.
    for (const SentenceCase& c : cases) {
        // The trace lasts until the end of this pass of the loop, so it has to come before the
        // check and inside the braces; placed after it, a failure would be reported without the
        // row's name.
        SCOPED_TRACE(c.name);
        // The bytes are the sole argument: no file name or extension goes with them, so the format
        // named in the sentence has to come from the contents. Equality is exact, which means that
        // a change to the wording, even of a blank or a semicolon, must be made in the table as
        // well.
        EXPECT_EQ(what_the_reading_says(c.bytes), c.sentence);
    }
}

// The colours each web format means on inputs too small to be worth a fixture, or the reason
// and line of its refusal.
TEST(WebFormats, ColoursMeantOrWhyNot) {
    // A taken row lists the colours in the order they are read; a refused row gives the reason
    // and, apart from the empty array, a line. Percentages round to the nearest whole number: 50%
    // is 127.5 and gives 128, 1% is 2.55 and gives 3, 99% is 252.45 and gives 252. Short hex
    // doubles each digit, so #abc is AA BB CC, or 170, 187, 204. The runs of 300 characters push
    // text past what a CSS line keeps: a colour, comment or number lost that way must be refused
    // rather than skipped, while trailing white space may go.
    const RuleCase cases[] = {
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
    };
    // Takes the whole array, whose size comes from its initialisers, so rows can be added without
    // touching a count. When changing eight-digit hex rows, mind the alpha's place. CSS puts it
    // last. CSV and JSON refuse #10203040 as ambiguous, but accept a column or list whose alphas
    // are FF throughout at one end. In CSV, separate components can settle it too: with 16,32,48
    // beside it, #80102030 has its alpha first and #10203080 has it last. Beside 128,16,33 the
    // first value fits neither reading, 128,16,32 or 16,32,48, so the columns disagree.
    expect_rules(cases);
}

}  // namespace
