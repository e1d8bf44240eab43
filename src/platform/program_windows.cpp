#include "program.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// One argument of the command line, and whether a * or ? stands in it outside quotes, or inside.
struct TypedArgument {
    std::wstring text;
    bool wild = false;
    bool quoted_wild = false;
};

// A * or ? in quotes is meant as typed, and so is the rest of its argument.
bool is_pattern(const TypedArgument& argument) {
    return argument.wild && !argument.quoted_wild;
}

bool is_blank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// The arguments after the program's name, split as msvcrt.dll splits the command line into
// argv, which forgets the quotes: blanks part them outside quotes; 2n backslashes before a quote
// are n of them and the quote opens or closes a quoted part, 2n+1 are n and a quote; two quotes
// within a quoted part are one quote, and the part goes on.
std::vector<TypedArgument> split_command_line(const wchar_t* line) {
    // The program's name has no escapes: a quote opens or closes a quoted part, and a blank
    // outside one ends the name.
    for (bool quoted = false; *line != 0 && (quoted || !is_blank(*line)); ++line) {
        quoted = *line == L'"' ? !quoted : quoted;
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
            } else {
                quoted = !quoted;
            }
            ++line;
        }
        arguments.push_back(argument);
    }
}

bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Compares the runs of digits that `a` and `b` start with by their value, and moves both past
// them: less than, equal to or greater than 0.
int compare_numbers(const wchar_t*& a, const wchar_t*& b) {
    for (; *a == L'0'; ++a) {
    }
    for (; *b == L'0'; ++b) {
    }
    const wchar_t* a_end = a;
    const wchar_t* b_end = b;
    for (; is_digit(*a_end); ++a_end) {
    }
    for (; is_digit(*b_end); ++b_end) {
    }
    // Without their leading zeros, the longer number is the greater.
    int order = a_end - a < b_end - b ? -1 : (a_end - a > b_end - b ? 1 : 0);
    for (; order == 0 && a != a_end; ++a, ++b) {
        order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    a = a_end;
    b = b_end;
    return order;
}

// Explorer's order of names, in the manner of StrCmpLogicalW, which is shlwapi.dll's: runs of
// digits by their value, where both names have one, any other character by its upper case.
int logical_order(const wchar_t* a, const wchar_t* b) {
    while (*a != 0 && *b != 0) {
        if (is_digit(*a) && is_digit(*b)) {
            if (const int order = compare_numbers(a, b); order != 0) {
                return order;
            }
            continue;
        }
        if (const int order = CompareStringOrdinal(a, 1, b, 1, TRUE) - CSTR_EQUAL; order != 0) {
            return order;
        }
        ++a;
        ++b;
    }
    return (*a != 0 ? 1 : 0) - (*b != 0 ? 1 : 0);
}

// Names that this order holds equal, such as a9 and a09, or names that differ only in case, which
// a Linux folder seen through Wine can hold, go by their upper case and then by their code
// units, so that the order is the same on every run.
bool listed_before(const std::wstring& a, const std::wstring& b) {
    if (const int order = logical_order(a.c_str(), b.c_str()); order != 0) {
        return order < 0;
    }
    const int order = CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// Adds the names that `pattern` matches in its folder, each after the folder as typed, a drive
// such as C: among them.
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
    const wchar_t* const line = GetCommandLineW();
    // Where there is nothing to expand, nothing is split and nothing allocated.
    if (std::wcspbrk(line, L"*?") == nullptr) {
        return {argc, argv};
    }
    const std::vector<TypedArgument> typed = split_command_line(line);
    // Where the runtime split the line otherwise, its arguments are taken as they are; and
    // where no argument is a pattern, they are left alone.
    if (typed.size() + 1 != static_cast<std::size_t>(argc) || std::none_of(typed.begin(), typed.end(), is_pattern)) {
        return {argc, argv};
    }
    // Kept to the end of the program, as argv is.
    static std::vector<std::wstring> names;
    static std::vector<PathChar*> values;
    names.assign(1, argv[0]);
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const std::size_t count = names.size();
        if (is_pattern(typed[i])) {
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
