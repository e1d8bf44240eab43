/*
 * Keeps file offsets and line starts while a text arrives in pieces, so that a pointer into the
 * current piece can be turned into an offset, line and column. A piece must be noted before bytes
 * in it are placed, and line ends must be passed in order, since places are worked out from the
 * latest line start.
 */
#include "reading_record.h"

#include <algorithm>
#include <cstring>


void begin_record(ReadingRecord& record) {
    record = ReadingRecord{};
}

void note_piece(ReadingRecord& record, const unsigned char* bytes, const unsigned char* end) {
    const auto size = static_cast<std::uint64_t>(end - bytes);
    record.piece = bytes;
    // Must come before the addition below: the old end is where the new piece starts.
    record.piece_offset = record.piece_end;
    record.piece_end += size;
}

void pass_line_end(ReadingRecord& record, const unsigned char* byte) {
    const std::uint64_t at = record.piece_offset + static_cast<std::uint64_t>(byte - record.piece);
    // The line feed of a CR LF only moves the line's start past itself.
    if (*byte == '\n' && record.after_carriage_return != 0 && at == record.after_carriage_return) {
        record.line_start = at + 1;
        record.after_carriage_return = 0;
        return;
    }
    record.previous_line_start = record.line_start;
    record.previous_line_end = at;
    ++record.line;
    record.line_start = at + 1;
    record.after_carriage_return = *byte == '\r' ? at + 1 : 0;
}

void note_bytes(TextNote& note, const unsigned char* from, const unsigned char* to) {
    const auto size = static_cast<std::uint64_t>(to - from);
    // Once length passes 24 nothing more is copied, and the subtraction below cannot wrap.
    if (note.length < sizeof note.first && size > 0) {
        const std::size_t room = sizeof note.first - static_cast<std::size_t>(note.length);
        std::memcpy(note.first + note.length, from, static_cast<std::size_t>(std::min<std::uint64_t>(size, room)));
    }
    note.length += size;
}

TextPlace place_of(const ReadingRecord& record, const unsigned char* byte) {
    const std::uint64_t offset = record.piece_offset + static_cast<std::uint64_t>(byte - record.piece);
    return {offset, record.line, offset - record.line_start + 1};
}

TextPlace end_of_file_place(const ReadingRecord& record) {
    if (record.line > 1 && record.line_start == record.piece_end) {
        return {record.previous_line_end, record.line - 1, record.previous_line_end - record.previous_line_start + 1};
    }
    return {record.piece_end, record.line, record.piece_end - record.line_start + 1};
}

void note_end(ReadingRecord& record, const unsigned char* end_of_text) {
    // The first end noted stands; later calls change nothing.
    if (record.text_ended) {
        return;
    }
    record.text_ended = true;
    record.ended_at_end_of_text = end_of_text != nullptr;
    record.ended_at = end_of_text != nullptr ? place_of(record, end_of_text) : end_of_file_place(record);
}
