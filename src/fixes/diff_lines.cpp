#include "diff_lines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kSlots = sizeof(DiffScratch::slots) / sizeof(DiffScratch::slots[0]);

// FNV-1a over the line's bytes; lines of one hash are told apart by their bytes and ends.
std::uint32_t hash_of(const unsigned char* bytes, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

// Lines are compared byte for byte, a CR before the LF included, as diff -u and patch take
// them: the diff is then exactly the change the fix makes. A last line with no line end
// differs from every line with one.
bool same_line(const LineMatch& match, const Span& old_line, const DiffScratch::NewLine& new_line) {
    return old_line.length == new_line.length && (old_line.end_length > 0) == (new_line.end_length > 0) &&
           std::memcmp(match.input + old_line.start, match.fixed + new_line.start, old_line.length) == 0;
}

bool index_new_lines(LineMatch& match) {
    DiffScratch& s = match.s;
    std::memset(s.slots, 0, sizeof s.slots);
    Lines lines{match.fixed, match.fixed_size};
    for (Span span; next_span(lines, span);) {
        if (match.new_count == kMostFixedLines) {
            return false;
        }
        const std::uint32_t j = match.new_count++;
        DiffScratch::NewLine& line = s.new_lines[j];
        line = {static_cast<std::uint32_t>(span.start), static_cast<std::uint32_t>(span.length),
                hash_of(match.fixed + span.start, span.length), kNoLink,
                static_cast<std::uint32_t>(span.end_length)};
        for (std::size_t slot = line.hash % kSlots;; slot = (slot + 1) % kSlots) {
            if (s.slots[slot] == 0) {
                s.slots[slot] = j + 1;
                break;
            }
            const DiffScratch::NewLine& last = s.new_lines[s.slots[slot] - 1];
            if (last.hash == line.hash && last.length == line.length && (last.end_length > 0) == (span.end_length > 0) &&
                std::memcmp(match.fixed + last.start, match.fixed + line.start, line.length) == 0) {
                line.same_before = s.slots[slot] - 1;
                s.slots[slot] = j + 1;
                break;
            }
        }
    }
    return true;
}

// The last new line with the text of `span`, or kNoLink.
std::uint32_t last_same_line(const LineMatch& match, const Span& span) {
    const std::uint32_t hash = hash_of(match.input + span.start, span.length);
    for (std::size_t slot = hash % kSlots; match.s.slots[slot] != 0; slot = (slot + 1) % kSlots) {
        const std::uint32_t j = match.s.slots[slot] - 1;
        if (match.s.new_lines[j].hash == hash && same_line(match, span, match.s.new_lines[j])) {
            return j;
        }
    }
    return kNoLink;
}

// Hunt and Szymanski's way: for each length of run, the least new line that ends one so far,
// and the link that reached it; why the links fit is told at kMostDiffLinks.
void find_longest_run(LineMatch& match) {
    DiffScratch& s = match.s;
    std::uint32_t longest = 0;
    std::uint32_t links = 0;
    Lines lines{match.input, match.input_size};
    for (Span span; next_span(lines, span);) {
        const std::uint32_t i = lines.index - 1;
        // From the last new line down, so that one old line never extends a run it ends itself.
        for (std::uint32_t j = last_same_line(match, span); j != kNoLink; j = s.new_lines[j].same_before) {
            std::uint32_t low = 1;
            std::uint32_t high = longest + 1;
            while (low < high) {
                const std::uint32_t middle = (low + high) / 2;
                if (s.least_end[middle] < j) {
                    low = middle + 1;
                } else {
                    high = middle;
                }
            }
            if (low <= longest && s.least_end[low] == j) {
                continue;
            }
            s.least_end[low] = j;
            s.links[links] = {i, j, low > 1 ? s.last_link[low - 1] : kNoLink};
            s.last_link[low] = links++;
            longest = std::max(low, longest);
        }
    }
    match.old_count = lines.index;
    match.matches = longest;
    std::uint32_t link = longest > 0 ? s.last_link[longest] : kNoLink;
    for (std::uint32_t k = longest; k > 0; --k, link = s.links[link].previous) {
        s.matched_old[k - 1] = s.links[link].old_line;
        s.matched_new[k - 1] = s.links[link].new_line;
    }
}

}  // namespace

bool next_span(Lines& lines, Span& span) {
    if (lines.at >= lines.size) {
        return false;
    }
    span.start = lines.at;
    std::size_t at = lines.at;
    while (at < lines.size && lines.bytes[at] != '\n') {
        ++at;
    }
    span.length = at - span.start;
    span.end_length = at < lines.size ? 1 : 0;
    lines.at = at + span.end_length;
    ++lines.index;
    return true;
}

bool match_lines(LineMatch& match) {
    if (!index_new_lines(match)) {
        return false;
    }
    find_longest_run(match);
    return true;
}
