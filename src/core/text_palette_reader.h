#pragma once

#include <cstddef>
#include <cstdint>

#include "palette_entry.h"
#include "reading_record.h"
#include "riff_palette_writer.h"
#include "text_bytes.h"

// The input as the reader sees it: the unread part of the current piece of bytes,
// and where the next piece comes from. The reader never looks past `end`.
struct TextInput {
    const unsigned char* next = nullptr;
    const unsigned char* end = nullptr;
    // Set once the source is exhausted or a 0x1A byte has been met; nothing is read after that.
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

// How far a paused call has come, which the caller keeps until the next bytes arrive; a fresh
// one starts a call. This is all a paused call keeps: never the bytes it has passed over.
struct NumberReading {
    // White space may come first; a sign or a leading 0 taken so far; then digits of `base`.
    enum class Step : unsigned char { white_space, sign_taken, zero_taken, digits };
    Step step = Step::white_space;
    bool negative = false;
    bool any_digit = false;
    unsigned char base = 10;
    std::uint32_t value = 0;
};

struct HeaderReading {
    unsigned char tokens_skipped = 0;
    bool in_token = false;
};

struct EntryReading {
    unsigned char components_assigned = 0;
    NumberReading number;
};

// How far the look at what follows the reading has come.
struct FollowingReading {
    enum class Step : unsigned char { start, white_space, token, done };
    Step step = Step::start;
    // Past a 0x1A byte, more of them are padding, as old systems left it.
    bool after_end_of_text = false;
};

// What a call returns where the bytes at hand ran out, more to come, before it was decided.
inline constexpr int kReadingPaused = -2;

// Whether no call has begun on the entry: the fast paths read only whole entries.
inline bool at_entry_start(const EntryReading& reading) {
    return reading.components_assigned == 0 && reading.number.step == NumberReading::Step::white_space;
}

// Reads the whole of `bytes` as one piece, with no further source behind it.
TextInput text_input_from_memory(const void* bytes, std::size_t size);

// Makes `bytes` the piece at hand, which more will follow unless it is the `last`, and notes it
// in the input's record, if it has one.
void begin_piece(TextInput& input, const unsigned char* bytes, std::size_t size, bool last);

// Skips any amount of white space, across pieces, none included.
void skip_white_space(TextInput& input);

// Skips the first three white-space-separated tokens, whatever they hold.
void skip_header(TextInput& input);

// skip_header going on from `header`. Returns false where it paused; true once the header is
// skipped.
bool skip_header(TextInput& input, HeaderReading& header);

// The header's next token alone, going on from `header`: false where it paused.
bool skip_header_token(TextInput& input, HeaderReading& header);

// Reads up to three numbers into red, green and blue, stopping at the first that cannot be
// read; components not read keep their values. Returns how many were assigned, or -1 when
// the input had ended before any was.
int read_entry(TextInput& input, PaletteEntry& entry);

// read_entry going on from `reading`, or kReadingPaused where it paused; the components read so
// far are in `entry` already. `reading` is fresh again once the entry is read.
int read_entry(TextInput& input, PaletteEntry& entry, EntryReading& reading);

// Reads entries in bulk, as many as `room` holds, while they come on plain lines held whole in
// the bytes at hand: three decimal numbers of one to three digits, with no leading zero (0
// itself is one), and white space between. Each entry read is laid out in `room` by put_entry;
// `last` gets the last one. Returns how many were read: 0 where read_entry has to read the
// next one, and -1, reading nothing, where the path taken cannot read in bulk (see
// fast_paths/fast_paths.h). What it reads is what read_entry would read.
int read_plain_entries(TextInput& input, PaletteEntry& last, EntryRoom room);

// For a record: after the reading has stopped, looks on at what follows, past white space (and
// past the 0x1A byte that ended the text, and more of them), and notes its first token as
// `following` (see reading_record.h). Returns false where it paused.
bool read_following(TextInput& input, FollowingReading& following);

// For a record: takes bytes until it holds the file's first kHeadBytes, or the file has ended.
// Returns false where it paused.
bool read_head(TextInput& input);
