#pragma once

// The reader's own view of its input's bytes, shared by its two files, text_input.cpp and
// text_palette_reader.cpp: nothing else touches them.

#include <cstdint>

#include "text_palette_reader.h"

// The input is a stream of bytes read as text, by the reader's own rules so that the result
// never depends on the platform's text streams: the byte 0x1A ends the input, wherever it
// stands, and nothing at or after it is read. Carriage returns need no folding: CR LF, a lone
// CR and LF are all white space, and white space never reaches a token or a number.

// Ends the input at the 0x1A byte `end_of_text`, or at the end of the source for null.
void end_input(TextInput& input, const unsigned char* end_of_text);

// Fetches the next piece, or ends the input where there is none, unless more is to come.
bool refill(TextInput& input);

// Makes sure an unread byte is at `next`; false once the input has ended, or has paused. A
// source that runs dry or fails to read ends it, unless more is to come.
inline bool fill(TextInput& input) {
    return input.next != input.end || (!input.ended && refill(input));
}

// After fill has failed: whether the reading only waits for the bytes to come.
inline bool paused(const TextInput& input) {
    return !input.ended && input.next == input.end;
}

// The next byte, left unread, or -1 at the end of the input, to which a 0x1A byte brings it.
inline int peek(TextInput& input) {
    if (!fill(input)) {
        return -1;
    }
    if (*input.next == kEndOfText) {
        end_input(input, input.next);
        return -1;
    }
    return *input.next;
}

// Where the next byte is, for a record: where the input ended, if it has.
inline TextPlace next_place(const TextInput& input) {
    return input.ended ? input.record->ended_at : place_of(*input.record, input.next);
}

inline std::uint64_t next_offset(const TextInput& input) {
    const ReadingRecord& record = *input.record;
    return record.piece_offset + static_cast<std::uint64_t>(input.next - record.piece);
}

// White space for a record, which counts the line ends as it passes them, a byte at a time;
// with `padding`, 0x1A bytes too, as after the text has ended at one.
void skip_white_space_noting_lines(TextInput& input, ReadingRecord& record, bool padding);
