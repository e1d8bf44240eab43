// What the fix says of the formats copied from web pages: the sentence of a fix, with what it
// drops, or of a refusal, with the number it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file_check_support.h"
#include "fixes/meant_colours.h"

namespace {

struct SentenceCase {
    const char* name;
    std::string bytes;
    std::string sentence;  // "fixed: ..." or "refused: LINE: ..."
};

std::string sentence_of(const std::string& bytes) {
    MeantColours meant;
    Refused why;
    char sentence[kFixSentenceRoom];
    if (read_meant_colours(test_support::view_of(bytes), meant, why)) {
        write_fix_sentence(meant, sentence, sizeof sentence);
        return std::string("fixed: ") + sentence;
    }
    write_refusal_sentence(why, sentence, sizeof sentence);
    return "refused: " + std::to_string(why.line) + ": " + sentence;
}

const std::string kOutside = " is outside 0 to 255, so the colour meant is not known";

TEST(WebFormats, WhatTheFixSays) {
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
    for (const SentenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sentence_of(c.bytes), c.sentence);
    }
}

}  // namespace
