#include "fix_diff.h"

#include <cstring>

#include "meant_colours.h"

namespace {

constexpr std::uint32_t kContext = 3;
constexpr std::size_t kSlots = sizeof(DiffScratch::slots) / sizeof(DiffScratch::slots[0]);

// One line of a text: where its characters start, how many, and the line end after them
// (LF, CR LF, a lone CR, or none at the end of the text).
struct Span {
    std::size_t start = 0;
    std::size_t length = 0;
    std::size_t end_length = 0;
};

struct Lines {
    const unsigned char* bytes;
    std::size_t size;
    std::size_t at = 0;
    std::uint32_t index = 0;  // of the next line
};

bool next_span(Lines& lines, Span& span) {
    if (lines.at >= lines.size) {
        return false;
    }
    span.start = lines.at;
    std::size_t at = lines.at;
    while (at < lines.size && lines.bytes[at] != '\n' && lines.bytes[at] != '\r') {
        ++at;
    }
    span.length = at - span.start;
    span.end_length = 0;
    if (at < lines.size) {
        span.end_length = lines.bytes[at] == '\r' && at + 1 < lines.size && lines.bytes[at + 1] == '\n' ? 2 : 1;
    }
    lines.at = at + span.end_length;
    ++lines.index;
    return true;
}

std::uint32_t hash_of(const unsigned char* bytes, std::size_t size, bool ended) {
    std::uint32_t hash = ended ? 2166136261u : 2166136261u ^ 0x5bd1e995u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

struct Diff {
    const unsigned char* input;
    std::size_t input_size;
    const unsigned char* fixed;
    DiffScratch& s;
    DiffOutput output;
    std::uint32_t new_count = 0;
    std::uint32_t matches = 0;
    bool failed = false;

    void put(const char* bytes, std::size_t size) {
        if (!failed && size > 0) {
            failed = !output.write(output.context, bytes, size);
        }
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(const unsigned char* bytes, std::size_t size) { put(reinterpret_cast<const char*>(bytes), size); }
};

// Lines are compared without their line ends, so a file's LF or CR LF makes no line differ;
// a last line with no line end differs from every line with one, as diff -u has it.
bool same_line(const Diff& d, const Span& old_line, const DiffScratch::NewLine& new_line) {
    return old_line.length == new_line.length && (old_line.end_length > 0) == (new_line.end_length > 0) &&
           std::memcmp(d.input + old_line.start, d.fixed + new_line.start, old_line.length) == 0;
}

bool index_new_lines(Diff& d, std::size_t fixed_size) {
    DiffScratch& s = d.s;
    std::memset(s.slots, 0, sizeof s.slots);
    Lines lines{d.fixed, fixed_size};
    for (Span span; next_span(lines, span);) {
        if (d.new_count == kMostFixedLines) {
            return false;
        }
        const std::uint32_t j = d.new_count++;
        DiffScratch::NewLine& line = s.new_lines[j];
        line = {static_cast<std::uint32_t>(span.start), static_cast<std::uint32_t>(span.length),
                hash_of(d.fixed + span.start, span.length, span.end_length > 0), kNoLink,
                static_cast<std::uint32_t>(span.end_length)};
        for (std::size_t slot = line.hash % kSlots;; slot = (slot + 1) % kSlots) {
            if (s.slots[slot] == 0) {
                s.slots[slot] = j + 1;
                break;
            }
            const DiffScratch::NewLine& last = s.new_lines[s.slots[slot] - 1];
            if (last.hash == line.hash && last.length == line.length && (last.end_length > 0) == (span.end_length > 0) &&
                std::memcmp(d.fixed + last.start, d.fixed + line.start, line.length) == 0) {
                line.same_before = s.slots[slot] - 1;
                s.slots[slot] = j + 1;
                break;
            }
        }
    }
    return true;
}

// The last new line with the text of `span`, or kNoLink.
std::uint32_t last_same_line(const Diff& d, const Span& span) {
    const std::uint32_t hash = hash_of(d.input + span.start, span.length, span.end_length > 0);
    for (std::size_t slot = hash % kSlots; d.s.slots[slot] != 0; slot = (slot + 1) % kSlots) {
        const std::uint32_t j = d.s.slots[slot] - 1;
        if (d.s.new_lines[j].hash == hash && same_line(d, span, d.s.new_lines[j])) {
            return j;
        }
    }
    return kNoLink;
}

// The longest common run of lines, as the pairs of lines it matches, in order.
void match_lines(Diff& d) {
    DiffScratch& s = d.s;
    std::uint32_t longest = 0;
    std::uint32_t links = 0;
    Lines lines{d.input, d.input_size};
    for (Span span; next_span(lines, span);) {
        const std::uint32_t i = lines.index - 1;
        // From the last new line down, so that one old line never extends a run it ends itself.
        for (std::uint32_t j = last_same_line(d, span); j != kNoLink; j = s.new_lines[j].same_before) {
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
            longest = low > longest ? low : longest;
        }
    }
    d.matches = longest;
    std::uint32_t link = longest > 0 ? s.last_link[longest] : kNoLink;
    for (std::uint32_t k = longest; k > 0; --k, link = s.links[link].previous) {
        s.matched_old[k - 1] = s.links[link].old_line;
        s.matched_new[k - 1] = s.links[link].new_line;
    }
}

void put_number(Diff& d, std::uint32_t value) {
    char text[12];
    int length = 0;
    do {
        text[sizeof text - 1 - static_cast<std::size_t>(length++)] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    d.put(text + sizeof text - length, static_cast<std::size_t>(length));
}

// diff -u's range: the first line and the count, the count left out where it is 1, and an
// empty range given by the line before it.
void put_range(Diff& d, std::uint32_t from, std::uint32_t count) {
    put_number(d, count == 0 ? from : from + 1);
    if (count != 1) {
        d.put(",");
        put_number(d, count);
    }
}

// A line as the diff shows it: its mark, its text and its own line end, a lone CR followed by
// a LF so that the diff's lines stay lines; a last line without one is followed by a LF and
// diff's note.
void put_line(Diff& d, char mark, const unsigned char* text, std::size_t length, std::size_t end_length) {
    d.put(&mark, 1);
    d.put(text, length + end_length);
    if (end_length == 0) {
        d.put("\n\\ No newline at end of file\n");
    } else if (end_length == 1 && text[length] == '\r') {
        d.put("\n");
    }
}

struct OldCursor {
    Lines lines;
    Span span;
};

// Moves the cursor to old line `i` (never back), leaving that line in `span`.
void old_line_at(OldCursor& cursor, std::uint32_t i) {
    while (cursor.lines.index <= i) {
        next_span(cursor.lines, cursor.span);
    }
}

void put_old_line(Diff& d, OldCursor& cursor, std::uint32_t i, char mark) {
    old_line_at(cursor, i);
    put_line(d, mark, d.input + cursor.span.start, cursor.span.length, cursor.span.end_length);
}

void put_new_line(Diff& d, std::uint32_t j) {
    const DiffScratch::NewLine& line = d.s.new_lines[j];
    put_line(d, '+', d.fixed + line.start, line.length, line.end_length);
}

// The lines between matches m - 1 and m (the match before the first is at -1, -1; match
// `matches` is the end of both texts).
struct Gap {
    std::uint32_t old_from, old_to, new_from, new_to;
};

Gap gap_before(const Diff& d, std::uint32_t m, std::uint32_t old_count) {
    const DiffScratch& s = d.s;
    const std::uint32_t old_from = m == 0 ? 0 : s.matched_old[m - 1] + 1;
    const std::uint32_t new_from = m == 0 ? 0 : s.matched_new[m - 1] + 1;
    const std::uint32_t old_to = m == d.matches ? old_count : s.matched_old[m];
    const std::uint32_t new_to = m == d.matches ? d.new_count : s.matched_new[m];
    return {old_from, old_to, new_from, new_to};
}

bool is_change(const Gap& g) {
    return g.old_from != g.old_to || g.new_from != g.new_to;
}

// The hunks: changes whose unchanged lines between them are no more than twice the context
// share one, as diff -u joins them.
void put_hunks(Diff& d, std::uint32_t old_count) {
    OldCursor cursor{{d.input, d.input_size}, {}};
    std::uint32_t m = 0;
    while (m <= d.matches) {
        if (!is_change(gap_before(d, m, old_count))) {
            ++m;
            continue;
        }
        const Gap first = gap_before(d, m, old_count);
        std::uint32_t last_m = m;
        for (std::uint32_t next = m + 1; next <= d.matches; ++next) {
            const Gap g = gap_before(d, next, old_count);
            if (!is_change(g)) {
                continue;
            }
            if (g.old_from - gap_before(d, last_m, old_count).old_to > 2 * kContext) {
                break;
            }
            last_m = next;
        }
        const Gap last = gap_before(d, last_m, old_count);
        const std::uint32_t before = first.old_from < kContext ? first.old_from : kContext;
        const std::uint32_t after_room = old_count - last.old_to;
        const std::uint32_t after = after_room < kContext ? after_room : kContext;
        const std::uint32_t old_from = first.old_from - before;
        const std::uint32_t new_from = first.new_from - before;
        d.put("@@ -");
        put_range(d, old_from, last.old_to + after - old_from);
        d.put(" +");
        put_range(d, new_from, last.new_to + after - new_from);
        d.put(" @@\n");
        for (std::uint32_t i = old_from; i < first.old_from; ++i) {
            put_old_line(d, cursor, i, ' ');
        }
        for (std::uint32_t k = m; k <= last_m; ++k) {
            const Gap g = gap_before(d, k, old_count);
            if (k > m) {
                for (std::uint32_t i = gap_before(d, k - 1, old_count).old_to; i < g.old_from; ++i) {
                    put_old_line(d, cursor, i, ' ');
                }
            }
            for (std::uint32_t i = g.old_from; i < g.old_to; ++i) {
                put_old_line(d, cursor, i, '-');
            }
            for (std::uint32_t j = g.new_from; j < g.new_to; ++j) {
                put_new_line(d, j);
            }
        }
        for (std::uint32_t i = last.old_to; i < last.old_to + after; ++i) {
            put_old_line(d, cursor, i, ' ');
        }
        m = last_m + 1;
    }
}

}  // namespace

bool write_fix_diff(const unsigned char* input, std::size_t input_size, bool input_is_text,
                    const unsigned char* fixed, std::size_t fixed_size, const char* old_label,
                    const char* new_label, DiffScratch& scratch, DiffOutput output) {
    if (input_size > kMostFixBytes) {
        return false;
    }
    Diff d{input, input_is_text ? input_size : 0, fixed, scratch, output};
    if (!index_new_lines(d, fixed_size)) {
        return false;
    }
    match_lines(d);
    Lines lines{d.input, d.input_size};
    for (Span span; next_span(lines, span);) {
    }
    const std::uint32_t old_count = lines.index;
    if (d.matches == old_count && d.matches == d.new_count) {
        return true;
    }
    d.put("--- ");
    d.put(old_label);
    d.put("\n+++ ");
    d.put(new_label);
    d.put("\n");
    put_hunks(d, old_count);
    return !d.failed;
}

bool write_to_buffer(void* buffer, const char* bytes, std::size_t size) {
    DiffBuffer& out = *static_cast<DiffBuffer*>(buffer);
    if (out.room - out.length < size) {
        return false;
    }
    std::memcpy(out.bytes + out.length, bytes, size);
    out.length += size;
    return true;
}
