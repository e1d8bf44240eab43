#pragma once

// What a reading met on its way, beyond the palette: where each header token and each number
// stands, how each number was written, where an entry stopped short and where the text ended.
// The reader fills it as it passes the bytes, when a conversion is given one; the findings
// judge it afterwards. Its size is fixed whatever the file.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "palette_entry.h"

// Where a byte lies: its offset from the start, and its line and column, both counted from 1,
// a column a byte. Lines end at a line feed, a carriage return and line feed, or a lone carriage
// return, as editors count them. Line 0 is no place: records start all zero, so that the page's
// module carries no image of them.
struct TextPlace {
    std::uint64_t offset = 0;
    std::uint64_t line = 0;
    std::uint64_t column = 0;
};

// A run of bytes as written: where it starts, its whole length, and its first bytes.
struct TextNote {
    TextPlace at;
    std::uint64_t length = 0;
    unsigned char first[24] = {};
};

// How much of a run a note keeps.
inline std::size_t kept(const TextNote& note) {
    return static_cast<std::size_t>(std::min<std::uint64_t>(note.length, sizeof note.first));
}

// How a number was written.
enum class NumberForm : unsigned char {
    plain_decimal,
    // A 0 followed by octal digits: 010 is 8, and 0 alone is zero.
    leading_zero,
    hexadecimal,
    // An octal number that ended at a digit 8 or 9, which starts the next number: 08 is 0, then 8.
    cut_at_eight_or_nine,
};

// One number of an entry, as written: its sign, prefix and digits.
struct NumberNote {
    TextNote text;
    // Its value as written, beyond 32 bits: at most 2 to the power 64 less 1.
    std::uint64_t magnitude = 0;
    NumberForm form = NumberForm::plain_decimal;
    // The byte the palette holds for it: the low 8 bits of its value with its sign, which
    // `magnitude` no longer gives once it stays at its most.
    unsigned char written = 0;
    bool negative = false;
    // White space came before it: a sign right after another number is that number's neighbour.
    bool spaced = false;
};

struct EntryNote {
    NumberNote numbers[3];
    // read_entry's result: the components assigned, or -1 once the input had ended.
    int result = 0;
    // An entry that stopped short: the byte that stopped it (none where the text ended), and a
    // sign or 0x taken before it with no digit after them.
    bool held = false;
    unsigned char held_byte = 0;
    TextPlace held_at;
    TextNote attempt;
};

struct ReadingRecord {
    // The piece at hand, and the line the reading stands on, so that a byte passed can be placed.
    const unsigned char* piece = nullptr;
    std::uint64_t piece_offset = 0;
    std::uint64_t piece_end = 0;
    std::uint64_t line = 1;
    std::uint64_t line_start = 0;
    // The last line end passed: where the line before this one starts and where its end begins;
    // and, after a carriage return, the offset just past it, where a line feed only completes
    // that end (0 for none).
    std::uint64_t previous_line_start = 0;
    std::uint64_t previous_line_end = 0;
    std::uint64_t after_carriage_return = 0;

    TextNote tokens[3];
    EntryNote entries[kPaletteEntries];
    // The entry being read, counted from 0, which the conversion sets; the number being read, and
    // the offset, counted from 1, where the white space before it began (0 until it is known).
    int entry = 0;
    NumberNote number;
    std::uint64_t number_from = 0;

    // Where the text ended, at a 0x1A byte or at the end of the file, if it did.
    bool text_ended = false;
    bool ended_at_end_of_text = false;
    TextPlace ended_at;

    // What follows where the reading stopped: its first token, past white space (and past the
    // 0x1A that ended the text, and more of them); none where the file ends first.
    TextNote following;
    bool anything_follows = false;
};

// Starts a record for a new file.
void begin_record(ReadingRecord& record);

// What the reader tells the record as it goes: each piece as it arrives, each line end it
// passes, the bytes of a token or a number as it takes them, and the end of the text (at the
// 0x1A byte `end_of_text`, or at the end of the file for null).
void note_piece(ReadingRecord& record, const unsigned char* bytes, const unsigned char* end);
void pass_line_end(ReadingRecord& record, const unsigned char* byte);
void note_bytes(TextNote& note, const unsigned char* from, const unsigned char* to);
void note_end(ReadingRecord& record, const unsigned char* end_of_text);

// The place of `byte`, one of the piece at hand that the reading has reached.
TextPlace place_of(const ReadingRecord& record, const unsigned char* byte);

// The place of the end of the file: after its last byte, where a line end that closes the file
// is the end of its last line.
TextPlace end_of_file_place(const ReadingRecord& record);
