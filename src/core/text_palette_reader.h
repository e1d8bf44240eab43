#pragma once

#include <cstddef>
#include <cstdint>

#include "palette_entry.h"
#include "riff_palette_writer.h"
#include "text_input.h"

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

// What a call returns where the bytes at hand ran out, more to come, before it was decided.
inline constexpr int kReadingPaused = -2;

// Whether no call has begun on the entry: the fast paths read only whole entries.
inline bool at_entry_start(const EntryReading& reading) {
    return reading.components_assigned == 0 && reading.number.step == NumberReading::Step::white_space;
}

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
