#pragma once

// The table of tests/fixes/cases.txt: each fixture and what fixing it comes to. The native tests
// and the Windows harness read it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// One colour, as the other tests' tables hold it.
using Colour = std::array<std::int32_t, 3>;

namespace fixes_table {

struct Case {
    std::string file;
    bool fixed = false;
    // No error and no warning: nothing to fix.
    bool clean = false;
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
        } else if (line == "clean") {
            cases.back().clean = true;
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

// The name a fix is written under, beside its input: the input's without its last extension,
// then .fixed.pal. The tests' own spelling of the rule, to hold the programs to.
inline std::string fixed_name(const std::string& input) {
    const std::size_t dot = input.rfind('.');
    return (dot == std::string::npos || dot == 0 ? input : input.substr(0, dot)) + ".fixed.pal";
}

// The palette that the colours are, as Paint Shop Pro writes one, built here from the layout.
inline std::string jasc_text(const std::vector<Colour>& colours) {
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(colours.size()) + "\r\n";
    for (const Colour& c : colours) {
        text += std::to_string(c[0]) + ' ' + std::to_string(c[1]) + ' ' + std::to_string(c[2]) + "\r\n";
    }
    return text;
}

}  // namespace fixes_table
