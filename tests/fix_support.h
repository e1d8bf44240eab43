#pragma once

// The ways the tests ask for a fix and read what it says: as the checker and the page plan it,
// from the one view of the whole file, its findings and the reading of its kind; or the reading
// of its kind alone.

#include <cstddef>
#include <string>
#include <vector>

#include "file_check_support.h"
#include "fixes/meant_colours.h"
#include "fixes_cases.h"

inline FixPlan plan_fix_of(const unsigned char* bytes, std::size_t size, MeantColours& meant, Refused& why) {
    const FileCheck& check = test_support::check_of(bytes, size, 0, 1);
    meant = check.meant;
    why = check.why;
    return check.plan;
}

inline FixPlan plan_fix_of(const std::string& bytes, MeantColours& meant, Refused& why) {
    return plan_fix_of(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), meant, why);
}

// The reading of the kind of `bytes` alone, whatever the findings say.
inline bool read_meant(const std::string& bytes, MeantColours& meant, Refused& why) {
    return read_meant_colours(test_support::view_of(bytes), meant, why);
}

inline std::vector<Colour> colours_of(const MeantColours& meant) {
    std::vector<Colour> colours;
    for (int i = 0; i < meant.count; ++i) {
        colours.push_back({meant.rgb[i][0], meant.rgb[i][1], meant.rgb[i][2]});
    }
    return colours;
}

inline std::string fix_sentence(const MeantColours& meant) {
    char sentence[kFixSentenceRoom];
    write_fix_sentence(meant, sentence, sizeof sentence);
    return sentence;
}

inline std::string refusal_sentence(const Refused& why) {
    char sentence[kFixSentenceRoom];
    write_refusal_sentence(why, sentence, sizeof sentence);
    return sentence;
}

// What the reading of `bytes` says, as the fixtures' table says it: "fixed: SENTENCE", or
// "refused: LINE: SENTENCE".
inline std::string what_the_reading_says(const std::string& bytes) {
    MeantColours meant;
    Refused why;
    return read_meant(bytes, meant, why) ? "fixed: " + fix_sentence(meant)
                                         : "refused: " + std::to_string(why.line) + ": " + refusal_sentence(why);
}
