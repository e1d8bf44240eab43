#pragma once

#include <cstddef>
#include <cstdint>

#include "core/palette_entry.h"
#include "core/riff_palette_writer.h"
#include "core/text_palette_reader.h"

// Where a byte of the input lies: its offset from the start, and its line and column, both
// counted from 1. A line ends at each line feed. Line 0 is no place yet: records of positions
// start all zero, so that the page's module carries no image of them.
struct TextPosition {
    std::uint64_t offset = 0;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
};

// The place of the input's first byte.
inline constexpr TextPosition kTextStart{0, 1, 1};

// Moves `position` past `size` bytes of the input.
void advance_position(TextPosition& position, const unsigned char* bytes, std::size_t size);

// A header token as far as the findings need it: where it starts, its length, its first bytes.
struct TokenNote {
    TextPosition at;
    std::uint64_t length = 0;
    unsigned char first[16] = {};
};

// What the reading met on the way, beyond the palette, for the findings; of fixed size
// whatever the file.
struct ReadingNotes {
    TokenNote tokens[3];
    // Each entry as read, at full width; how its numbers were written (NumberForm, two bits per
    // component assigned); where its first number starts, or where the input ended; and the
    // line of the byte just after its last number.
    PaletteEntry values[kPaletteEntries];
    unsigned char forms[kPaletteEntries] = {};
    TextPosition entry_at[kPaletteEntries];
    std::uint64_t end_line[kPaletteEntries] = {};
};

// Why the reading ended where it did.
enum class ReadingStop : unsigned char {
    unfinished,     // the bytes so far do not decide the conversion yet
    all_entries,    // the 256th entry was read whole
    stuck_at_byte,  // a byte that cannot start a number holds every later entry
    end_of_text,    // a 0x1A byte ended the input
    end_of_file,
};

// A conversion fed piece by piece as the input arrives, which keeps what it read on the way:
// skip_header, then read_entry and write_entry for each entry, in the command line's order.
// Every entry is read by read_entry, never in bulk, so that its notes can be kept.
// Between pieces it keeps the reader's own state and nothing of the bytes: a token, a number's
// digits or a run of any byte may be as long as it likes.
struct PaletteReport {
    RiffPalette palette;
    // read_entry's result for each entry: the components assigned, or -1 once the input had ended.
    signed char components[kPaletteEntries] = {};
    ReadingStop stop = ReadingStop::unfinished;
    // The byte that held the reading, the 0x1A byte, or the first byte left unread.
    TextPosition stop_at;
    unsigned char stop_byte = 0;
    ReadingNotes notes;

    // Progress: where the next piece starts, and how far the reader's call in progress has come.
    TextPosition position;
    PaletteEntry entry;
    int entries_read = 0;
    bool header_skipped = false;
    HeaderReading header;
    EntryReading entry_reading;
    bool ended = false;
};

// Starts a conversion; the palette's header is written at once.
void begin_report(PaletteReport& run);

// Runs the reader over `bytes`, the input from `run.position` on, as far as they go; `last`
// says that nothing follows them. A reader call that they do not decide pauses at their end
// and goes on with the next piece. Returns how many bytes were taken: all of them, unless the
// palette was completed before their end. Once `run.stop` is no longer unfinished the palette
// is complete and no more input is needed.
std::size_t report_bytes(PaletteReport& run, const unsigned char* bytes, std::size_t size, bool last);
