#pragma once

// The table of findings in tests/findings/cases.txt, which the page's test reads too: for each
// small palette there, the lines that `huebridge-check --notes` prints and its exit status.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace findings_table {

struct Case {
    std::string file;
    int status = -1;
    std::vector<std::string> lines;
};

inline std::vector<Case> read_cases(const std::filesystem::path& table) {
    std::vector<Case> cases;
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("== ", 0) == 0) {
            const std::size_t space = line.rfind(' ');
            cases.push_back({line.substr(3, space - 3), std::stoi(line.substr(space + 1)), {}});
        } else if (!line.empty() && line[0] != '#' && !cases.empty()) {
            cases.back().lines.push_back(line);
        }
    }
    return cases;
}

// What the checker prints for the case, with notes or without.
inline std::string printed(const Case& c, bool notes) {
    std::string out;
    for (const std::string& line : c.lines) {
        if (notes || line.find(": note: ") == std::string::npos) {
            out += line + '\n';
        }
    }
    return out;
}

}  // namespace findings_table
