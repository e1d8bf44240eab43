#include "palette_report.h"

#include <algorithm>
#include <cstring>

void advance_position(TextPosition& position, const unsigned char* bytes, std::size_t size) {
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

namespace {

// Positions in the piece at hand. `position` stands for the byte at `counted`: lines are counted
// only as far as a position is wanted, and once over each byte.
struct PiecePositions {
    TextPosition& position;
    const unsigned char* bytes;
    std::size_t counted = 0;

    const TextPosition& at(const unsigned char* byte) {
        const auto offset = static_cast<std::size_t>(byte - bytes);
        advance_position(position, bytes + counted, offset - counted);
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

// Counts the token's bytes in [from, to), and keeps its first ones.
void note_token_bytes(TokenNote& token, const unsigned char* from, const unsigned char* to) {
    const auto size = static_cast<std::size_t>(to - from);
    if (token.length < sizeof token.first) {
        const std::size_t kept = std::min(sizeof token.first - static_cast<std::size_t>(token.length), size);
        if (kept > 0) {
            std::memcpy(token.first + token.length, from, kept);
        }
    }
    token.length += size;
}

// Where more bytes are to come than those at hand, and the reader has used them all.
bool waiting(const TextInput& input) {
    return !input.ended && input.next == input.end;
}

// The white space before a token or an entry is skipped here, where its reading would skip it,
// so that the notes can say where the token or the entry starts.

// Skips the header's tokens as far as the bytes at hand go, noting where each starts, its length
// and its first bytes. Returns false where it paused.
template <typename NoteEnd>
bool take_header(PaletteReport& run, TextInput& input, PiecePositions& positions, const NoteEnd& note_end) {
    while (!run.header_skipped) {
        TokenNote& token = run.notes.tokens[run.header.tokens_skipped];
        if (!run.header.in_token) {
            skip_white_space(input);
            if (waiting(input)) {
                return false;
            }
            if (input.ended && !run.ended) {
                note_end();
            }
            // Past the end of the input, a token is empty and stands where the input ended.
            token.at = run.ended ? run.stop_at : positions.at(input.next);
        }
        const unsigned char* const from = input.next;
        const bool skipped = skip_header_token(input, run.header);
        // A token that a 0x1A byte ends stops before it, though the input is used up.
        const void* end_of_text = input.ended && input.next != from
            ? std::memchr(from, kEndOfText, static_cast<std::size_t>(input.next - from)) : nullptr;
        note_token_bytes(token, from, end_of_text != nullptr ? static_cast<const unsigned char*>(end_of_text) : input.next);
        if (!skipped) {
            return false;
        }
        run.header_skipped = run.header.tokens_skipped == 3;
    }
    return true;
}

// Skips the white space before an entry and notes where the entry starts. Returns false where
// the bytes at hand ran out first.
template <typename NoteEnd>
bool note_entry_start(PaletteReport& run, TextInput& input, PiecePositions& positions, const NoteEnd& note_end) {
    skip_white_space(input);
    if (waiting(input)) {
        return false;
    }
    if (input.ended && !run.ended) {
        note_end();
    }
    run.notes.entry_at[run.entries_read] = run.ended ? run.stop_at : positions.at(input.next);
    return true;
}

}  // namespace

void begin_report(PaletteReport& run) {
    run = PaletteReport{};
    run.position = kTextStart;
    run.stop_at = kTextStart;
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

    if (!run.header_skipped && !take_header(run, input, positions, note_end)) {
        positions.at(input.next);
        return size;
    }
    if (input.ended && !run.ended) {
        note_end();
    }
    while (run.stop == ReadingStop::unfinished) {
        const int index = run.entries_read;
        if (at_entry_start(run.entry_reading) && !note_entry_start(run, input, positions, note_end)) {
            break;
        }
        const int result = read_entry(input, run.entry, run.entry_reading);
        if (result == kReadingPaused) {
            break;
        }
        if (input.ended && !run.ended) {
            note_end();
        }
        run.components[index] = static_cast<signed char>(result);
        ReadingNotes& notes = run.notes;
        notes.values[index] = run.entry;
        notes.forms[index] = run.entry_reading.forms;
        notes.end_line[index] = run.ended ? run.stop_at.line : positions.at(input.next).line;
        write_entry(run.palette, run.entry);
        if (++run.entries_read == kPaletteEntries) {
            finish(run, result, ended_at_file_end, input.next, positions.at(input.next));
        }
    }
    positions.at(input.next);
    return static_cast<std::size_t>(input.next - bytes);
}
