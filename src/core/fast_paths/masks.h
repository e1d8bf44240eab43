#pragma once

// What the kernels share once they have turned bytes into bit masks, in which bit i stands for
// byte i (or, for skipping runs, bits 4i to 4i + 3, the nibble masks that NEON makes cheaply):
// the decisions are the same on every instruction set, so a kernel only makes the masks and the
// numbers. Included by the kernel files alone.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/palette_entry.h"
#include "core/riff_palette_writer.h"
#include "core/text_bytes.h"

// The first byte in [p, end) that ends a run, or the first of the last 15 bytes or fewer,
// which are left to the rules. Ends(p) gives the bits of the 16 bytes at p that end the run,
// BitsPerByte of them for each byte; Clear(p) says that none of the 64 bytes at p does, so a
// long run goes 64 bytes at a time.
template <auto Ends, bool (*Clear)(const unsigned char*), int BitsPerByte = 1>
inline const unsigned char* skip_blocks(const unsigned char* p, const unsigned char* end) {
    const auto run_end = [](const unsigned char* block, auto stop) {
        return block + std::countr_zero(stop) / BitsPerByte;
    };
    if (end - p >= 16) {
        const auto stop = Ends(p);
        if (stop != 0) {
            return run_end(p, stop);
        }
        p += 16;
    }
    while (end - p >= 64) {
        if (Clear(p)) {
            p += 64;
            continue;
        }
        for (int block = 0; block < 4; ++block, p += 16) {
            const auto stop = Ends(p);
            if (stop != 0) {
                return run_end(p, stop);
            }
        }
    }
    for (; end - p >= 16; p += 16) {
        const auto stop = Ends(p);
        if (stop != 0) {
            return run_end(p, stop);
        }
    }
    return p;
}

// Where the three numbers of a plain entry end in a 16-byte block with these digits, white
// space and zeros: true when, up to the white space that ends the third, the block holds only
// white space and three numbers of one to three decimal digits with no leading zero (a lone 0
// included), the numbers of a typical palette line. Otherwise the rules read the entry.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the kernels all pass the masks in this order.
inline bool plain_entry_ends(unsigned digit, unsigned white, unsigned zero, unsigned (&number_ends)[3]) {
    // A number ends at white space that follows a digit.
    const unsigned ends = white & (digit << 1);
    const unsigned ends1 = ends & (ends - 1);
    const unsigned ends2 = ends1 & (ends1 - 1);
    if (ends2 == 0) {
        return false;
    }
    // Left to the rules: any other byte (a sign, an x, 0x1A), a 0 that starts a longer number
    // (octal), and four digits in a row.
    const unsigned pairs = digit & (digit >> 1);
    const unsigned octal = zero & pairs & ~(digit << 1);
    const unsigned four_digits = pairs & (pairs >> 2);
    const unsigned other = ~(digit | white);
    const unsigned up_to_third_end = ends2 ^ (ends2 - 1);
    if (((other | octal | four_digits) & up_to_third_end) != 0) {
        return false;
    }
    number_ends[0] = static_cast<unsigned>(std::countr_zero(ends));
    number_ends[1] = static_cast<unsigned>(std::countr_zero(ends1));
    number_ends[2] = static_cast<unsigned>(std::countr_zero(ends2));
    return true;
}

// The entry whose numbers end at `number_ends`: each is its last digit, held in `units` at
// that digit's place, plus ten times the one or two digits before it, held in `rest` there.
inline void take_plain_entry(const unsigned char (&units)[16], const unsigned char (&rest)[16],
                             const unsigned (&number_ends)[3], PaletteEntry& entry) {
    // A std::size_t index lets each load fold the - 1 into its address.
    const auto number_before = [&](unsigned number_end) {
        const std::size_t last = std::size_t{number_end} - 1;
        return units[last] + 10 * rest[last];
    };
    entry.red = number_before(number_ends[0]);
    entry.green = number_before(number_ends[1]);
    entry.blue = number_before(number_ends[2]);
}

// Plain lines in bulk are read from windows of this many bytes.
inline constexpr std::size_t kPlainWindow = 64;

// The ends of the numbers in a window with these digits, white space and zeros that come
// before the first byte the rules have to read (any other byte, an octal number, four digits
// in a row); all of them when there is no such byte.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the kernels all pass the masks in this order.
inline std::uint64_t plain_window_ends(std::uint64_t digit, std::uint64_t white, std::uint64_t zero) {
    const std::uint64_t ends = white & (digit << 1);
    const std::uint64_t pairs = digit & (digit >> 1);
    const std::uint64_t octal = zero & (digit >> 1) & ~(digit << 1);
    const std::uint64_t four_digits = pairs & (pairs >> 2);
    const std::uint64_t rules = ~(digit | white) | octal | four_digits;
    return ends & ((rules & (0 - rules)) - 1);
}

// The plain entry whose blue number ends at `end`, read back whole from the text: the windows
// keep only the low 8 bits of each number, and the entry carried over is kept at full width.
// Nothing before `begin`, where the bulk reading started, is looked at.
inline PaletteEntry plain_entry_before(const unsigned char* begin, const unsigned char* end) {
    std::int32_t numbers[3] = {};
    const unsigned char* p = end;
    for (int number = 2; number >= 0; --number) {
        while (p != begin && is_white_space(p[-1])) {
            --p;
        }
        for (std::int32_t place = 1; p != begin && digit_value<10>(p[-1]) < 10; place *= 10) {
            --p;
            numbers[number] += place * static_cast<std::int32_t>(digit_value<10>(*p));
        }
    }
    PaletteEntry entry;
    entry.red = numbers[0];
    entry.green = numbers[1];
    entry.blue = numbers[2];
    return entry;
}

// Takes plain entries three numbers at a time from windows of 64 bytes, each starting where
// the last entry taken ended, and lays them out in `room`. NumberEnds(window, low) gives the
// window's plain_window_ends and stores in `low` the low 8 bits of the number that each byte
// would end. The last bytes at hand are copied into a window of their own, filled out with
// zero bytes that no number takes, so a number at the very end of them is left to the rules:
// the next piece may go on with it. Always inlined, so that it takes on the instruction set of
// the kernel that calls it.
template <std::uint64_t (*NumberEnds)(const unsigned char*, unsigned char (&)[kPlainWindow])>
[[gnu::always_inline]] inline int read_plain_windows(const unsigned char*& next, const unsigned char* end,
                                                     PaletteEntry& last, EntryRoom room) {
    unsigned char* entry_at = room.next;
    int count = room.count;
    const unsigned char* p = next;
    alignas(32) unsigned char low[kPlainWindow];
    // Takes the entries whose numbers end at `plain_ends` in the window at p; false if none.
    const auto take_entries = [&](std::uint64_t plain_ends) {
        const auto end_of = [](std::uint64_t ends_left) {
            return static_cast<unsigned>(std::countr_zero(ends_left));
        };
        const unsigned char* const start = p;
        while (count > 0) {
            const std::uint64_t after_red = plain_ends & (plain_ends - 1);
            const std::uint64_t after_green = after_red & (after_red - 1);
            if (after_green == 0) {
                break;
            }
            const unsigned blue_end = end_of(after_green);
            entry_at = put_entry(entry_at, {low[end_of(plain_ends)], low[end_of(after_red)], low[blue_end]});
            --count;
            p = start + blue_end;
            plain_ends = after_green & (after_green - 1);
        }
        return p != start;
    };

    bool taken = true;
    while (taken && count > 0 && static_cast<std::size_t>(end - p) >= kPlainWindow) {
        taken = take_entries(NumberEnds(p, low));
    }
    const auto left = static_cast<std::size_t>(end - p);
    // No entry fits in fewer than six bytes: "1 2 3" and the white space after it.
    if (taken && count > 0 && left < kPlainWindow && left >= 6) {
        alignas(32) unsigned char tail[kPlainWindow] = {};
        std::memcpy(tail, p, left);
        take_entries(NumberEnds(tail, low));
    }

    const int read = room.count - count;
    if (read > 0) {
        last = plain_entry_before(next, p);
    }
    next = p;
    return read;
}
