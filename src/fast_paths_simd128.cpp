// WebAssembly's 128-bit SIMD: white space, tokens and one plain entry 16 bytes at a time, and
// runs of plain lines in bulk, 64 bytes at a time as four vectors. The same steps as the x86
// kernels, in the instructions a browser has.
#include "fast_paths_simd128.h"

#if defined(HUEBRIDGE_SIMD128_FAST_PATHS)

#include <wasm_simd128.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

v128_t load_block(const unsigned char* p) {
    return wasm_v128_load(p);
}

unsigned byte_mask(v128_t bytes) {
    return wasm_i8x16_bitmask(bytes);
}

v128_t digit_bytes(v128_t values) {
    return wasm_u8x16_le(values, wasm_u8x16_splat(9));
}

// 0xFF in each byte of the block that is white space, 0 elsewhere.
v128_t white_space_bytes(v128_t block) {
    const v128_t tab_to_cr = wasm_u8x16_le(wasm_i8x16_sub(block, wasm_u8x16_splat('\t')), wasm_u8x16_splat('\r' - '\t'));
    return wasm_v128_or(tab_to_cr, wasm_i8x16_eq(block, wasm_u8x16_splat(' ')));
}

// The bits of the bytes in a block that end a run of white space, and a token (white space
// or 0x1A).
unsigned white_space_ends(v128_t block) {
    return ~byte_mask(white_space_bytes(block)) & 0xFFFFu;
}

unsigned token_ends(v128_t block) {
    return byte_mask(wasm_v128_or(white_space_bytes(block), wasm_i8x16_eq(block, wasm_u8x16_splat(0x1A))));
}

// Whether none of the 64 bytes at p ends a run of white space; and whether none can end a
// token, which only a byte no greater than a space can do (other such bytes are sorted out
// block by block).
bool all_white_space(const unsigned char* p) {
    const v128_t all = wasm_v128_and(
        wasm_v128_and(white_space_bytes(load_block(p)), white_space_bytes(load_block(p + 16))),
        wasm_v128_and(white_space_bytes(load_block(p + 32)), white_space_bytes(load_block(p + 48))));
    return wasm_i8x16_all_true(all);
}

bool all_above_space(const unsigned char* p) {
    const v128_t least = wasm_u8x16_min(wasm_u8x16_min(load_block(p), load_block(p + 16)),
                                        wasm_u8x16_min(load_block(p + 32), load_block(p + 48)));
    return wasm_i8x16_all_true(wasm_u8x16_gt(least, wasm_u8x16_splat(' ')));
}

// The first byte in [p, end) that ends the run, or the first of the last 15 bytes or fewer,
// which are left to the rules. A run longer than a block goes 64 bytes at a time.
template <unsigned (*Ends)(v128_t), bool (*Clear)(const unsigned char*)>
const unsigned char* skip_blocks(const unsigned char* p, const unsigned char* end) {
    if (end - p >= 16) {
        const unsigned stop = Ends(load_block(p));
        if (stop != 0) {
            return p + std::countr_zero(stop);
        }
        p += 16;
    }
    while (end - p >= 64) {
        if (Clear(p)) {
            p += 64;
            continue;
        }
        for (int block = 0; block < 4; ++block, p += 16) {
            const unsigned stop = Ends(load_block(p));
            if (stop != 0) {
                return p + std::countr_zero(stop);
            }
        }
    }
    for (; end - p >= 16; p += 16) {
        const unsigned stop = Ends(load_block(p));
        if (stop != 0) {
            return p + std::countr_zero(stop);
        }
    }
    return p;
}

bool is_white_space(unsigned char byte) {
    return byte == ' ' || static_cast<unsigned char>(byte - '\t') <= '\r' - '\t';
}

// The bytes of `block` moved `Bytes` places up, the places freed taken from the top of
// `before`, the block ahead of it.
template <int Bytes>
v128_t shift_in(v128_t block, v128_t before) {
    return wasm_i8x16_shuffle(before, block, 16 - Bytes, 17 - Bytes, 18 - Bytes, 19 - Bytes, 20 - Bytes,
                              21 - Bytes, 22 - Bytes, 23 - Bytes, 24 - Bytes, 25 - Bytes, 26 - Bytes,
                              27 - Bytes, 28 - Bytes, 29 - Bytes, 30 - Bytes, 31 - Bytes);
}

constexpr std::size_t kWindow = 64;

// One pass over the 64 bytes at `window` finds every digit, white space byte and zero in it,
// and stores in `low` the low 8 bits of the number that each byte would end. Returns the ends
// of the numbers that come before the first byte the rules have to read (any other byte, an
// octal number, four digits in a row): bit i stands for byte i.
std::uint64_t plain_number_ends(const unsigned char* window, unsigned char (&low)[kWindow]) {
    std::uint64_t digit = 0;
    std::uint64_t white = 0;
    std::uint64_t zero = 0;
    // Nothing before the window counts: a digit at its start starts a number.
    v128_t units_before = wasm_i64x2_const(0, 0);
    v128_t digits_before = wasm_i64x2_const(0, 0);
    for (std::size_t block_at = 0; block_at < kWindow; block_at += 16) {
        const v128_t block = load_block(window + block_at);
        const v128_t values = wasm_i8x16_sub(block, wasm_u8x16_splat('0'));
        const v128_t digits = digit_bytes(values);
        digit |= std::uint64_t{byte_mask(digits)} << block_at;
        white |= std::uint64_t{byte_mask(white_space_bytes(block))} << block_at;
        zero |= std::uint64_t{byte_mask(wasm_i8x16_eq(block, wasm_u8x16_splat('0')))} << block_at;

        // At the white space that ends a number: its last digit, ten times the one before
        // and a hundred times the one before that when that is a digit too, modulo 256.
        // (Ends follow a digit, and units are zero at every other byte.) No product crosses
        // into the next byte: 10 x 9 and 25 x 9 each fit in one.
        const v128_t units = wasm_v128_and(values, digits);
        const v128_t hundreds_digit =
            wasm_v128_and(shift_in<3>(units, units_before), shift_in<2>(digits, digits_before));
        v128_t hundreds = wasm_i16x8_mul(hundreds_digit, wasm_i16x8_splat(25));
        hundreds = wasm_i8x16_shl(hundreds, 2);
        const v128_t tens = wasm_i16x8_mul(shift_in<2>(units, units_before), wasm_i16x8_splat(10));
        const v128_t number = wasm_i8x16_add(wasm_i8x16_add(shift_in<1>(units, units_before), tens), hundreds);
        wasm_v128_store(low + block_at, number);
        units_before = units;
        digits_before = digits;
    }

    // A number ends at white space after a digit.
    const std::uint64_t ends = white & (digit << 1);
    const std::uint64_t pairs = digit & (digit >> 1);
    const std::uint64_t octal = zero & (digit >> 1) & ~(digit << 1);
    const std::uint64_t four_digits = pairs & (pairs >> 2);
    const std::uint64_t rules = ~(digit | white) | octal | four_digits;
    // All the ends when there is no such byte.
    return ends & ((rules & (0 - rules)) - 1);
}

}  // namespace

const unsigned char* simd128_skip_white_space(const unsigned char* p, const unsigned char* end) {
    // Between numbers the run is usually one or two bytes: not worth a block.
    for (int i = 0; i < 2; ++i) {
        if (p == end || !is_white_space(*p)) {
            return p;
        }
        ++p;
    }
    return skip_blocks<white_space_ends, all_white_space>(p, end);
}

const unsigned char* simd128_skip_token(const unsigned char* p, const unsigned char* end) {
    return skip_blocks<token_ends, all_above_space>(p, end);
}

// Reads a whole entry from the 16 bytes at `next` when, up to the white space that ends the
// third number, they hold only white space and three numbers of one to three decimal digits
// with no leading zero (a lone 0 included): the numbers of a typical palette line.
bool simd128_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    if (end - next < 16) {
        return false;
    }
    const v128_t block = load_block(next);
    const v128_t values = wasm_i8x16_sub(block, wasm_u8x16_splat('0'));
    const v128_t digits = digit_bytes(values);
    const unsigned digit = byte_mask(digits);
    const unsigned white = byte_mask(white_space_bytes(block));

    // Bit i of a mask stands for byte i. A number ends at white space that follows a digit.
    const unsigned ends = white & (digit << 1);
    const unsigned ends1 = ends & (ends - 1);
    const unsigned ends2 = ends1 & (ends1 - 1);
    if (ends2 == 0) {
        return false;
    }
    // Left to the rules: any other byte (a sign, an x, 0x1A), a 0 that starts a longer number
    // (octal), and four digits in a row.
    const unsigned zero = byte_mask(wasm_i8x16_eq(block, wasm_u8x16_splat('0')));
    const unsigned pairs = digit & (digit >> 1);
    const unsigned octal = zero & pairs & ~(digit << 1);
    const unsigned four_digits = pairs & (pairs >> 2);
    const unsigned other = ~(digit | white);
    const unsigned up_to_third_end = ends2 ^ (ends2 - 1);
    if (((other | octal | four_digits) & up_to_third_end) != 0) {
        return false;
    }

    // A number is its last digit plus ten times the one or two digits before that, which
    // rest holds at the last digit's place (zero where none precede it).
    const v128_t none = wasm_i64x2_const(0, 0);
    const v128_t units = wasm_v128_and(values, digits);
    const v128_t tens = wasm_i16x8_mul(units, wasm_i16x8_splat(10));
    const v128_t last_two = wasm_i8x16_add(units, shift_in<1>(tens, none));
    const v128_t rest = shift_in<1>(wasm_v128_and(last_two, digits), none);
    alignas(16) unsigned char unit_bytes[16];
    alignas(16) unsigned char rest_bytes[16];
    wasm_v128_store(unit_bytes, units);
    wasm_v128_store(rest_bytes, rest);
    const auto number_before = [&](unsigned number_end) {
        const std::size_t last = std::size_t{number_end} - 1;
        return unit_bytes[last] + 10 * rest_bytes[last];
    };
    entry.red = number_before(static_cast<unsigned>(std::countr_zero(ends)));
    entry.green = number_before(static_cast<unsigned>(std::countr_zero(ends1)));
    const unsigned third_end = static_cast<unsigned>(std::countr_zero(ends2));
    entry.blue = number_before(third_end);
    next += third_end;
    return true;
}

// Takes plain entries three numbers at a time from windows of 64 bytes, each starting where
// the last entry taken ended. The last bytes at hand are copied into a window of their own,
// filled out with zero bytes that no number takes, so a number at the very end of them is left
// to the rules: the next piece may go on with it.
int simd128_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                               unsigned char* bytes, int count) {
    unsigned char* const first = bytes;
    const unsigned char* p = next;
    alignas(16) unsigned char low[kWindow];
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
            bytes[0] = low[end_of(plain_ends)];
            bytes[1] = low[end_of(after_red)];
            const unsigned blue_end = end_of(after_green);
            bytes[2] = low[blue_end];
            bytes[3] = 0;
            bytes += 4;
            --count;
            p = start + blue_end;
            plain_ends = after_green & (after_green - 1);
        }
        return p != start;
    };

    bool taken = true;
    while (taken && count > 0 && static_cast<std::size_t>(end - p) >= kWindow) {
        taken = take_entries(plain_number_ends(p, low));
    }
    const auto left = static_cast<std::size_t>(end - p);
    // No entry fits in fewer than six bytes: "1 2 3" and the white space after it.
    if (taken && count > 0 && left < kWindow && left >= 6) {
        alignas(16) unsigned char tail[kWindow] = {};
        std::memcpy(tail, p, left);
        take_entries(plain_number_ends(tail, low));
    }

    next = p;
    if (bytes == first) {
        return 0;
    }
    last.red = bytes[-4];
    last.green = bytes[-3];
    last.blue = bytes[-2];
    return static_cast<int>((bytes - first) / 4);
}

#endif
