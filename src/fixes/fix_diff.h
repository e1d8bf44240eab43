#pragma once

// A unified diff from a file's text to its fixed text, as `diff -u` prints one: the --- and +++
// lines, then hunks of the changed lines with 3 lines of context each.

#include <cstddef>
#include <cstdint>

#include "fixed_text.h"

// Where the diff goes, a piece at a time; `write` returns false where it could not take it.
struct DiffOutput {
    void* context;
    bool (*write)(void* context, const char* bytes, std::size_t size);
};

// The longest common run of lines is found over the fixed text's lines alone (Hunt and
// Szymanski's way): each step of it is a link, and every length of run can only be reached at
// an earlier fixed line than before, at most once for each line, so the links are bounded by
// the square of its lines, however long the input is.
inline constexpr std::size_t kMostDiffLinks = kMostFixedLines * kMostFixedLines;

struct DiffLink {
    std::uint32_t old_line;
    std::uint32_t new_line;
    std::uint32_t previous;  // the link before it in its run, or kNoLink
};

struct DiffScratch {
    struct NewLine {
        std::uint32_t start;
        std::uint32_t length;
        std::uint32_t hash;
        std::uint32_t same_before;  // the line before it with the same text, or kNoLink
        std::uint32_t end_length;   // of its line end: 0, 1 or 2 bytes
    };
    NewLine new_lines[kMostFixedLines];
    std::uint32_t slots[1024];  // by hash: 1 + the last new line of each text, or 0
    std::uint32_t least_end[kMostFixedLines + 1];  // for each length of run, its least new line
    std::uint32_t last_link[kMostFixedLines + 1];
    DiffLink links[kMostDiffLinks];
    std::uint32_t matched_old[kMostFixedLines];
    std::uint32_t matched_new[kMostFixedLines];
};

inline constexpr std::uint32_t kNoLink = 0xFFFFFFFF;

// Writes the diff from `input` to `fixed` with the headers "--- old_label" and "+++ new_label";
// nothing where they are the same text. Where `input_is_text` is false the input is taken as
// no lines at all, and the diff adds the whole fixed text from "--- /dev/null", as for a new
// file, so that patch writes the fix beside the input rather than into it. False where the
// output failed, the input is over kMostFixBytes or the fixed text over kMostFixedLines lines.
bool write_fix_diff(const unsigned char* input, std::size_t input_size, bool input_is_text,
                    const unsigned char* fixed, std::size_t fixed_size, const char* old_label,
                    const char* new_label, DiffScratch& scratch, DiffOutput output);

// An output into caller storage, which fails where the storage runs out.
struct DiffBuffer {
    char* bytes;
    std::size_t room;
    std::size_t length = 0;
};

bool write_to_buffer(void* buffer, const char* bytes, std::size_t size);
