#pragma once

// The command-line cases that the Linux tests and the Windows harness both run, and the helpers
// that make and list their files. A case is the arguments, the files before, what is printed,
// the exit status and the files after.

#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "process_support.h"

namespace command_line {

// What every palette of a case holds: four entries whose components all differ.
inline const std::string kPaletteText = "JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n40 50 60\r\n255 128 7\r\n9 99 199\r\n";

inline const std::string kUsage = "syntaxe : huebridge <file>.pal\n";

struct Case {
    const char* name;
    std::vector<std::string> args;
    // Made by make_file before the run.
    std::vector<std::string> files_before;
    // As the Linux build prints it; the Windows build ends each line with CR LF instead.
    std::string out;
    int status;
    // As list_files shows them afterwards. Files that were there keep their bytes, and every
    // new file is the converted palette.
    std::set<std::string> files_after;
    // Writes beyond this many bytes fail.
    rlim_t file_size_limit = RLIM_INFINITY;
};

// Names the case in test listings instead of dumping its fields.
inline void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// Makes one file of a case in `dir`: "name/" a directory, "name -> target" a symbolic link,
// "name => target" a hard link, anything else a palette holding kPaletteText.
inline void make_file(const std::filesystem::path& dir, const std::string& description) {
    namespace fs = std::filesystem;
    if (const auto arrow = description.find(" -> "); arrow != std::string::npos) {
        fs::create_symlink(description.substr(arrow + 4), dir / description.substr(0, arrow));
    } else if (const auto link = description.find(" => "); link != std::string::npos) {
        fs::create_hard_link(dir / description.substr(link + 4), dir / description.substr(0, link));
    } else if (description.ends_with('/')) {
        fs::create_directories(dir / description);
    } else {
        test_support::write_file(dir / description, kPaletteText);
    }
}

// Every name below `dir`: directories end in a slash, symbolic links show their target.
inline std::set<std::string> list_files(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = entry.path().lexically_relative(dir).string();
        if (entry.is_symlink()) {
            names.insert(name + " -> " + fs::read_symlink(entry.path()).string());
        } else if (entry.is_directory()) {
            names.insert(name + "/");
        } else {
            names.insert(name);
        }
    }
    return names;
}

// The bytes of every regular file below `dir`, by name; links are not followed.
inline std::map<std::string, std::string> file_contents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            const std::string name = entry.path().lexically_relative(dir).string();
            contents[name] = test_support::read_file(entry.path()).value_or("");
        }
    }
    return contents;
}

// The cases that hold alike for every build.
inline const std::vector<Case> kCases = {
    // The argument count: nothing is touched.
    {"no_argument", {}, {"a.pal"}, kUsage, 1, {"a.pal"}},
    {"two_arguments", {"a.pal", "b.pal"}, {"a.pal", "b.pal"}, kUsage, 1, {"a.pal", "b.pal"}},

    // Conversions: the output path is the input path as typed, followed by ".ms".
    {"beside_input", {"a.pal"}, {"a.pal"}, "", 0, {"a.pal", "a.pal.ms"}},
    {"no_extension", {"a"}, {"a"}, "", 0, {"a", "a.ms"}},
    {"blank_in_name", {"my palette.pal"}, {"my palette.pal"}, "", 0, {"my palette.pal", "my palette.pal.ms"}},
    {"in_subdirectory", {"sub/a.pal"}, {"sub/", "sub/a.pal"}, "", 0, {"sub/", "sub/a.pal", "sub/a.pal.ms"}},

    // The input cannot be opened: nothing is created.
    {"missing_input", {"missing.pal"}, {}, "can't open \"missing.pal\"\n", 1, {}},
    {"empty_argument", {""}, {}, "can't open \"\"\n", 1, {}},
    {"missing_directory", {"nowhere/a.pal"}, {}, "can't open \"nowhere/a.pal\"\n", 1, {}},
    {"directory_input", {"dir.pal"}, {"dir.pal/"}, "can't open \"dir.pal\"\n", 1, {"dir.pal/"}},

    // The output cannot be opened or written: the input is left as it was.
    {"output_is_directory", {"a.pal"}, {"a.pal", "a.pal.ms/"}, "can't write \"a.pal.ms\"\n", 1, {"a.pal", "a.pal.ms/"}},
    {"output_hard_link_to_input", {"a.pal"}, {"a.pal", "a.pal.ms => a.pal"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms"}},
    {"output_symlink_to_input", {"a.pal"}, {"a.pal", "a.pal.ms -> a.pal"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms -> a.pal"}},
    {"output_on_full_device", {"a.pal"}, {"a.pal", "a.pal.ms -> /dev/full"}, "can't write \"a.pal.ms\"\n", 1,
     {"a.pal", "a.pal.ms -> /dev/full"}},
    // The short output is removed, so that no truncated palette looks finished.
    {"output_beyond_file_size_limit", {"a.pal"}, {"a.pal"}, "can't write \"a.pal.ms\"\n", 1, {"a.pal"}, 1000},
};

}  // namespace command_line
