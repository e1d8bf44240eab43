#include "program.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// One argument of the command line, and whether a * or ? stands in it outside quotes, or inside.
struct TypedArgument {
    std::wstring text;
    bool wild = false;
    bool quoted_wild = false;
};

bool is_blank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The arguments after the program's name, split as the C runtime splits them into argv, which
// forgets the quotes: blanks part them outside quotes; 2n backslashes before a quote are n of
// them and the quote opens or closes a quoted part, 2n+1 are n and a quote; two quotes within a
// quoted part are one quote, which closes it.
std::vector<TypedArgument> split_command_line(const wchar_t* line) {
    // The program's name has no escapes: it ends at its closing quote, or at a blank.
    if (*line == L'"') {
        for (++line; *line != 0 && *line != L'"'; ++line) {
        }
        line += *line == L'"' ? 1 : 0;
    } else {
        for (; *line != 0 && !is_blank(*line); ++line) {
        }
    }
    std::vector<TypedArgument> arguments;
    for (;;) {
        for (; is_blank(*line); ++line) {
        }
        if (*line == 0) {
            return arguments;
        }
        TypedArgument argument;
        bool quoted = false;
        while (*line != 0 && (quoted || !is_blank(*line))) {
            std::size_t backslashes = 0;
            for (; *line == L'\\'; ++line) {
                ++backslashes;
            }
            if (*line != L'"') {
                argument.text.append(backslashes, L'\\');
                if (*line == 0 || (!quoted && is_blank(*line))) {
                    break;
                }
                if (*line == L'*' || *line == L'?') {
                    (quoted ? argument.quoted_wild : argument.wild) = true;
                }
                argument.text += *line++;
                continue;
            }
            argument.text.append(backslashes / 2, L'\\');
            if (backslashes % 2 == 1) {
                argument.text += L'"';
            } else if (quoted && line[1] == L'"') {
                argument.text += L'"';
                ++line;
                quoted = false;
            } else {
                quoted = !quoted;
            }
            ++line;
        }
        arguments.push_back(argument);
    }
}

// A folder's order on Windows: by name, upper and lower case alike; names that differ only in
// case, which a Linux folder seen through Wine can hold, by their code units.
bool listed_before(const std::wstring& a, const std::wstring& b) {
    const int order = CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// Adds the names that `pattern` matches in its folder, each after the folder as typed.
void add_matches(const std::wstring& pattern, std::vector<std::wstring>& names) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::size_t name_at = pattern.find_last_of(L"\\/:");
    const std::wstring folder = pattern.substr(0, name_at == std::wstring::npos ? 0 : name_at + 1);
    const auto first = static_cast<std::ptrdiff_t>(names.size());
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(folder + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin() + first, names.end(), listed_before);
}

}  // namespace

Arguments expand_arguments(int argc, PathChar** argv) {
    const std::vector<TypedArgument> typed = split_command_line(GetCommandLineW());
    // Where the runtime split the line otherwise, its arguments are taken as they are; and
    // where there is nothing to expand, they are left alone.
    const bool expands = std::any_of(typed.begin(), typed.end(),
                                     [](const TypedArgument& a) { return a.wild && !a.quoted_wild; });
    if (typed.size() + 1 != static_cast<std::size_t>(argc) || !expands) {
        return {argc, argv};
    }
    // Kept to the end of the program, as argv is.
    static std::vector<std::wstring> names;
    static std::vector<PathChar*> values;
    names.assign(1, argv[0]);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::size_t count = names.size();
        if (typed[i].wild && !typed[i].quoted_wild) {
            add_matches(typed[i].text, names);
        }
        if (names.size() == count) {
            names.emplace_back(argv[i + 1]);
        }
    }
    values.clear();
    for (std::wstring& name : names) {
        values.push_back(name.data());
    }
    values.push_back(nullptr);
    return {static_cast<int>(names.size()), values.data()};
}

bool console_closes_at_exit() {
    DWORD mode = 0;
    DWORD processes[2] = {};
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) && GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
        GetConsoleProcessList(processes, 2) == 1;
}

void wait_for_key() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    // Only a key pressed from now on counts, not one typed ahead.
    FlushConsoleInputBuffer(input);
    INPUT_RECORD record;
    DWORD got = 0;
    while (ReadConsoleInputW(input, &record, 1, &got) && got == 1) {
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) {
            return;
        }
    }
}
