#include "palette_report.h"

#include <algorithm>
#include <cstring>

#include "text_palette_reader.h"

namespace {

// What the reader's refill reports: that it asked for bytes beyond those at hand.
struct HeldBytes {
    bool asked_past = false;
};

bool note_request(TextInput& input) {
    static_cast<HeldBytes*>(input.source)->asked_past = true;
    return false;
}

void advance(TextPosition& position, const unsigned char* bytes, std::size_t size) {
    // Counted without a branch per byte, into a byte per stretch of 255, so that the compiler
    // can count a vector's width of bytes with one add.
    std::uint64_t line_feeds = 0;
    for (std::size_t done = 0; done < size;) {
        const std::size_t stretch = std::min<std::size_t>(size - done, 255);
        unsigned char in_stretch = 0;
        for (std::size_t i = done; i < done + stretch; ++i) {
            in_stretch = static_cast<unsigned char>(in_stretch + (bytes[i] == '\n' ? 1 : 0));
        }
        line_feeds += in_stretch;
        done += stretch;
    }
    position.offset += size;
    if (line_feeds == 0) {
        position.column += size;
        return;
    }
    position.line += line_feeds;
    std::size_t line_start = size;
    while (bytes[line_start - 1] != '\n') {
        --line_start;
    }
    position.column = 1 + (size - line_start);
}

void finish(PaletteReport& run, int last_result, bool ended_at_file_end, const unsigned char* next,
            const TextPosition& next_at) {
    if (last_result == 3) {
        run.stop = ReadingStop::all_entries;
        run.stop_at = next_at;
    } else if (run.ended) {
        run.stop = ended_at_file_end ? ReadingStop::end_of_file : ReadingStop::end_of_text;
    } else {
        run.stop = ReadingStop::stuck_at_byte;
        run.stop_at = next_at;
        run.stop_byte = *next;
    }
    write_trailer(run.palette);
}

// Takes the plain lines at `taken` in bulk, as the command line reads them; they never need
// bytes beyond these, nor end the input. Returns whether it took any.
template <typename PositionAt>
bool take_plain_lines(PaletteReport& run, const unsigned char* bytes, std::size_t size, std::size_t& taken,
                      const PositionAt& position_at) {
    if (!run.header_skipped || run.ended) {
        return false;
    }
    TextInput input = text_input_from_memory(bytes + taken, size - taken);
    PaletteEntry last = run.entry;
    const int plain = read_plain_entries(input, last, reserve_entries(run.palette, kPaletteEntries - run.entries_read));
    if (plain <= 0) {
        return false;
    }
    commit_entries(run.palette, plain);
    std::memset(run.components + run.entries_read, 3, static_cast<std::size_t>(plain));
    run.entries_read += plain;
    run.entry = last;
    taken += static_cast<std::size_t>(input.next - (bytes + taken));
    if (run.entries_read == kPaletteEntries) {
        finish(run, 3, false, bytes + taken, position_at(taken));
    }
    return true;
}

}  // namespace

void begin_report(PaletteReport& run) {
    run = PaletteReport{};
    write_header(run.palette);
}

std::size_t report_bytes(PaletteReport& run, const unsigned char* bytes, std::size_t size, bool last) {
    std::size_t taken = 0;
    // run.position stands for the byte at `counted`; lines are counted only when a position is
    // wanted, once per piece rather than once per entry.
    std::size_t counted = 0;
    const auto position_at = [&](std::size_t offset) {
        advance(run.position, bytes + counted, offset - counted);
        counted = offset;
        return run.position;
    };
    bool ended_at_file_end = false;
    while (run.stop == ReadingStop::unfinished) {
        // Both calls start by skipping white space, so a run of it need not wait for their
        // next bytes: a long one would otherwise be held whole.
        if (!run.ended) {
            TextInput white_space = text_input_from_memory(bytes + taken, size - taken);
            skip_white_space(white_space);
            taken += static_cast<std::size_t>(white_space.next - (bytes + taken));
        }

        if (take_plain_lines(run, bytes, size, taken, position_at)) {
            continue;
        }

        HeldBytes held;
        TextInput input = text_input_from_memory(bytes + taken, size - taken);
        input.ended = run.ended;
        input.refill = note_request;
        input.source = &held;
        PaletteEntry entry = run.entry;
        int result = 0;
        if (run.header_skipped) {
            result = read_entry(input, entry);
        } else {
            skip_header(input);
        }
        if (held.asked_past && !last) {
            break;
        }

        if (input.ended && !run.ended) {
            run.ended = true;
            ended_at_file_end = held.asked_past;
            // The reader never passes a 0x1A byte, so the one that ended it is the first ahead.
            const auto* end_of_text = static_cast<const unsigned char*>(std::memchr(bytes + taken, kEndOfText, size - taken));
            std::size_t used = size - taken;
            if (!ended_at_file_end && end_of_text != nullptr) {
                used = static_cast<std::size_t>(end_of_text - (bytes + taken));
            }
            run.stop_at = position_at(taken + used);
            taken = size;
        } else if (!run.ended) {
            taken += static_cast<std::size_t>(input.next - (bytes + taken));
        }

        if (!run.header_skipped) {
            run.header_skipped = true;
            continue;
        }
        run.entry = entry;
        run.components[run.entries_read] = static_cast<signed char>(result);
        write_entry(run.palette, entry);
        if (++run.entries_read == kPaletteEntries) {
            finish(run, result, ended_at_file_end, bytes + taken, position_at(taken));
        }
    }
    position_at(taken);
    return taken;
}
