#include "palette_report.h"

#include <algorithm>
#include <cstring>

namespace {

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

// Positions in the piece at hand. `position` stands for the byte at `counted`: lines are counted
// only as far as a position is wanted, and once over each byte.
struct PiecePositions {
    TextPosition& position;
    const unsigned char* bytes;
    std::size_t counted = 0;

    const TextPosition& at(const unsigned char* byte) {
        const auto offset = static_cast<std::size_t>(byte - bytes);
        advance(position, bytes + counted, offset - counted);
        counted = offset;
        return position;
    }
};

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

// Takes the plain lines ahead in bulk, as the command line reads them; they never need bytes
// beyond these, nor end the input. Returns whether it took any.
bool take_plain_lines(PaletteReport& run, TextInput& input) {
    PaletteEntry last = run.entry;
    const int plain = read_plain_entries(input, last, reserve_entries(run.palette, kPaletteEntries - run.entries_read));
    if (plain <= 0) {
        return false;
    }
    commit_entries(run.palette, plain);
    std::memset(run.components + run.entries_read, 3, static_cast<std::size_t>(plain));
    run.entries_read += plain;
    run.entry = last;
    return true;
}

}  // namespace

void begin_report(PaletteReport& run) {
    run = PaletteReport{};
    write_header(run.palette);
}

std::size_t report_bytes(PaletteReport& run, const unsigned char* bytes, std::size_t size, bool last) {
    if (run.stop != ReadingStop::unfinished) {
        return 0;
    }
    TextInput input = text_input_from_memory(bytes, size);
    input.more_to_come = !last;
    PiecePositions positions{run.position, bytes};
    bool ended_at_file_end = false;
    // The input ends at the end of the file or at a 0x1A byte. The reader never passes one, so
    // the one that ended it is the first of this piece.
    const auto note_end = [&] {
        run.ended = true;
        const void* end_of_text = size == 0 ? nullptr : std::memchr(bytes, kEndOfText, size);
        ended_at_file_end = end_of_text == nullptr;
        run.stop_at = positions.at(ended_at_file_end ? bytes + size : static_cast<const unsigned char*>(end_of_text));
    };

    if (!run.header_skipped) {
        if (!skip_header(input, run.header)) {
            positions.at(input.next);
            return size;
        }
        run.header_skipped = true;
        if (input.ended) {
            note_end();
        }
    }
    while (run.stop == ReadingStop::unfinished) {
        if (at_entry_start(run.entry_reading) && !run.ended && take_plain_lines(run, input)) {
            if (run.entries_read == kPaletteEntries) {
                finish(run, 3, false, input.next, positions.at(input.next));
            }
            continue;
        }
        const int result = read_entry(input, run.entry, run.entry_reading);
        if (result == kReadingPaused) {
            break;
        }
        if (input.ended && !run.ended) {
            note_end();
        }
        run.components[run.entries_read] = static_cast<signed char>(result);
        write_entry(run.palette, run.entry);
        if (++run.entries_read == kPaletteEntries) {
            finish(run, result, ended_at_file_end, input.next, positions.at(input.next));
        }
    }
    positions.at(input.next);
    return static_cast<std::size_t>(input.next - bytes);
}
