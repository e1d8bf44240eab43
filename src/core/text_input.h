#pragma once

// The input of the reading rules: its pieces as they come, its end, and the look past the
// reading that a record asks for. Below the line, the helpers by which text_input.cpp and
// text_palette_reader.cpp take its bytes; nothing else touches them.

#include <cstddef>
#include <cstdint>

#include "reading_record.h"
#include "text_bytes.h"

// The input as the reader sees it: the unread part of the current piece of bytes,
// and where the next piece comes from. The reader never looks past `end`.
struct TextInput {
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;
    // Set once the source is exhausted or a 0x1A byte has been met; nothing is read after that.
    // (The record's text_ended places that end, for the findings.)
    bool ended = false;
    // Points next/end at the following non-empty piece and returns true, or returns false
    // at the end of the source (a read error counts as the end).
    bool (*refill)(TextInput& input) = nullptr;
    void* source = nullptr;
    // Set where more bytes will follow those at hand but no refill can fetch them yet: running
    // out of bytes then pauses the call in progress instead of ending the input.
    bool more_to_come = false;
    // The 0x1A byte that ended the input, while its piece is at hand.
    const unsigned char* end_of_text = nullptr;
    // Where the reader notes what it passes, if anywhere; see reading_record.h.
    ReadingRecord* record = nullptr;
};

// How far the look at what follows the reading has come.
struct FollowingReading {
    enum class Step : unsigned char { start, white_space, token, done };
    Step step = Step::start;
    // Past a 0x1A byte, more of them are padding, as old systems left it.
    bool after_end_of_text = false;
};

// Reads the whole of `bytes` as one piece, with no further source behind it.
TextInput text_input_from_memory(const void* bytes, std::size_t size);

// Makes `bytes` the piece at hand, which more will follow unless it is the `last`, and notes it
// in the input's record, if it has one.
void begin_piece(TextInput& input, const unsigned char* bytes, std::size_t size, bool last);

// Skips any amount of white space, across pieces, none included.
void skip_white_space(TextInput& input);

// For a record: after the reading has stopped, looks on at what follows, past white space (and
// past the 0x1A byte that ended the text, and more of them), and notes its first token as
// `following` (see reading_record.h). Returns false where it paused.
bool read_following(TextInput& input, FollowingReading& following);

// ---- The reader's own: only text_input.cpp and text_palette_reader.cpp use what follows.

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
inline bool have_byte(TextInput& input) {
    return input.next != input.end || (!input.ended && refill(input));
}

// After have_byte has failed: whether the reading only waits for the bytes to come.
inline bool paused(const TextInput& input) {
    return !input.ended && input.next == input.end;
}

// The next byte, left unread, or -1 at the end of the input, to which a 0x1A byte brings it.
inline int peek(TextInput& input) {
    if (!have_byte(input)) {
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
