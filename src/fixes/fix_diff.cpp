#include "fix_diff.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "diff_lines.h"
#include "meant_colours.h"

namespace {

constexpr std::uint32_t kContext = 3;

struct Diff {
    LineMatch& match;
    DiffOutput output;
    bool failed = false;

    void put(const char* bytes, std::size_t size) {
        if (!failed && size > 0) {
            failed = !output.write(output.context, bytes, size);
        }
    }
    void put(const char* text) { put(text, std::strlen(text)); }
    void put(const unsigned char* bytes, std::size_t size) { put(reinterpret_cast<const char*>(bytes), size); }
};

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

enum class Mark : char { context = ' ', removed = '-', added = '+' };

// A line as the diff shows it: its mark, its bytes and its LF; a last line without one is
// followed by a LF and diff's note, which patch reads.
void put_line(Diff& d, Mark mark, const unsigned char* text, std::size_t length, std::size_t end_length) {
    const char shown = static_cast<char>(mark);
    d.put(&shown, 1);
    d.put(text, length + end_length);
    if (end_length == 0) {
        d.put("\n\\ No newline at end of file\n");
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

void put_old_line(Diff& d, OldCursor& cursor, Mark mark, std::uint32_t i) {
    old_line_at(cursor, i);
    put_line(d, mark, d.match.input + cursor.span.start, cursor.span.length, cursor.span.end_length);
}

void put_new_line(Diff& d, std::uint32_t j) {
    const DiffScratch::NewLine& line = d.match.s.new_lines[j];
    put_line(d, Mark::added, d.match.fixed + line.start, line.length, line.end_length);
}

// The lines between matches m - 1 and m (the match before the first is at -1, -1; match
// `matches` is the end of both texts).
struct Gap {
    std::uint32_t old_from, old_to, new_from, new_to;
};

Gap gap_before(const Diff& d, std::uint32_t m) {
    const DiffScratch& s = d.match.s;
    const std::uint32_t old_from = m == 0 ? 0 : s.matched_old[m - 1] + 1;
    const std::uint32_t new_from = m == 0 ? 0 : s.matched_new[m - 1] + 1;
    const std::uint32_t old_to = m == d.match.matches ? d.match.old_count : s.matched_old[m];
    const std::uint32_t new_to = m == d.match.matches ? d.match.new_count : s.matched_new[m];
    return {old_from, old_to, new_from, new_to};
}

bool is_change(const Gap& g) {
    return g.old_from != g.old_to || g.new_from != g.new_to;
}

// The last change that shares a hunk with change `m`: changes share one while the unchanged
// lines between them are no more than twice the context, as diff -u joins them.
std::uint32_t last_of_hunk(const Diff& d, std::uint32_t m) {
    std::uint32_t last = m;
    for (std::uint32_t next = m + 1; next <= d.match.matches; ++next) {
        const Gap g = gap_before(d, next);
        if (!is_change(g)) {
            continue;
        }
        if (g.old_from - gap_before(d, last).old_to > 2 * kContext) {
            break;
        }
        last = next;
    }
    return last;
}

// Old lines from `run.first` up to `run.second`.
void put_old_lines(Diff& d, OldCursor& cursor, Mark mark, std::pair<std::uint32_t, std::uint32_t> run) {
    for (std::uint32_t i = run.first; i < run.second; ++i) {
        put_old_line(d, cursor, mark, i);
    }
}

// The hunk of changes `m` to `last`, with the context around them.
void put_hunk(Diff& d, OldCursor& cursor, std::uint32_t m, std::uint32_t last) {
    const Gap first_gap = gap_before(d, m);
    const Gap last_gap = gap_before(d, last);
    const std::uint32_t before = std::min(first_gap.old_from, kContext);
    const std::uint32_t after_room = d.match.old_count - last_gap.old_to;
    const std::uint32_t after = std::min(after_room, kContext);
    const std::uint32_t old_from = first_gap.old_from - before;
    const std::uint32_t new_from = first_gap.new_from - before;
    d.put("@@ -");
    put_range(d, old_from, last_gap.old_to + after - old_from);
    d.put(" +");
    put_range(d, new_from, last_gap.new_to + after - new_from);
    d.put(" @@\n");
    std::uint32_t unchanged_from = old_from;
    for (std::uint32_t k = m; k <= last; ++k) {
        const Gap g = gap_before(d, k);
        put_old_lines(d, cursor, Mark::context, {unchanged_from, g.old_from});
        put_old_lines(d, cursor, Mark::removed, {g.old_from, g.old_to});
        for (std::uint32_t j = g.new_from; j < g.new_to; ++j) {
            put_new_line(d, j);
        }
        unchanged_from = g.old_to;
    }
    put_old_lines(d, cursor, Mark::context, {unchanged_from, last_gap.old_to + after});
}

void put_hunks(Diff& d) {
    OldCursor cursor{{d.match.input, d.match.input_size}, {}};
    for (std::uint32_t m = 0; m <= d.match.matches; ++m) {
        if (is_change(gap_before(d, m))) {
            const std::uint32_t last = last_of_hunk(d, m);
            put_hunk(d, cursor, m, last);
            m = last;
        }
    }
}

}  // namespace

bool write_fix_diff(const unsigned char* input, std::size_t input_size, bool input_is_text,
                    const unsigned char* fixed, std::size_t fixed_size, const char* old_label,
                    const char* new_label, DiffScratch& scratch, DiffOutput output) {
    if (input_size > kMostFixBytes) {
        return false;
    }
    LineMatch match{input, input_is_text ? input_size : 0, fixed, fixed_size, scratch};
    if (!match_lines(match)) {
        return false;
    }
    if (match.matches == match.old_count && match.matches == match.new_count) {
        return true;
    }
    Diff d{match, output};
    d.put("--- ");
    if (input_is_text) {
        d.put(old_label);
    } else {
        d.put("/dev/null");
    }
    d.put("\n+++ ");
    d.put(new_label);
    d.put("\n");
    put_hunks(d);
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
