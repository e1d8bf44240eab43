#pragma once

// The table of tests/fixes/cases.txt: each fixture and what fixing it comes to.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixes/meant_colours.h"
#include "palette_test_support.h"

namespace fixes_table {

struct Case {
    std::string file;
    bool fixed = false;
    std::string sentence;    // what the fix does, or why there is none
    std::uint32_t line = 0;  // of a refusal
    std::vector<Colour> colours;
};

inline std::vector<Case> read_cases(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("== ", 0) == 0) {
            cases.emplace_back();
            cases.back().file = line.substr(3);
        } else if (line.rfind("fixed: ", 0) == 0) {
            cases.back().fixed = true;
            cases.back().sentence = line.substr(7);
        } else if (line.rfind("refused: ", 0) == 0) {
            const std::size_t colon = line.find(": ", 9);
            cases.back().line = static_cast<std::uint32_t>(std::stoul(line.substr(9, colon - 9)));
            cases.back().sentence = line.substr(colon + 2);
        } else if (line.rfind("... ", 0) == 0) {
            const int more = std::stoi(line.substr(4));
            for (int i = 0; i < more; ++i) {
                cases.back().colours.push_back(cases.back().colours.back());
            }
        } else {
            std::istringstream numbers(line);
            Colour colour{};
            numbers >> colour[0] >> colour[1] >> colour[2];
            cases.back().colours.push_back(colour);
        }
    }
    return cases;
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

}  // namespace fixes_table
