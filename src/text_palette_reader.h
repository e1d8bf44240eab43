#pragma once

#include <cstddef>

#include "palette_entry.h"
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
};

// Reads the whole of `bytes` as one piece, with no further source behind it.
TextInput text_input_from_memory(const void* bytes, std::size_t size);

// Skips any amount of white space, across pieces, none included.
void skip_white_space(TextInput& input);

// Skips the first three white-space-separated tokens, whatever they hold.
void skip_header(TextInput& input);

// Reads up to three numbers into red, green and blue, stopping at the first that cannot be
// read; components not read keep their values. Returns how many were assigned, or -1 when
// the input had ended before any was.
int read_entry(TextInput& input, PaletteEntry& entry);

// Reads entries in bulk, as many as `room` holds, while they come on plain lines held whole in
// the bytes at hand: three decimal numbers of one to three digits, with no leading zero (0
// itself is one), and white space between. Each entry read is laid out in `room` by put_entry;
// `last` gets the last one. Returns how many were read: 0 where read_entry has to read the
// next one, and -1, reading nothing, where the path taken cannot read in bulk (see
// fast_paths/fast_paths.h). What it reads is what read_entry would read.
int read_plain_entries(TextInput& input, PaletteEntry& last, EntryRoom room);
