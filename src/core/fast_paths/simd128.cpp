// WebAssembly's 128-bit SIMD: white space, tokens and one plain entry 16 bytes at a time, and
// runs of plain lines in bulk, 64 bytes at a time as four vectors. The same steps as the x86
// kernels, in the instructions a browser has.
#include "kernels.h"

#if defined(HUEBRIDGE_SIMD128_FAST_PATHS)

#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>

#include "masks.h"
#include "core/text_bytes.h"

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
unsigned white_space_ends(const unsigned char* p) {
    return ~byte_mask(white_space_bytes(load_block(p))) & 0xFFFFu;
}

unsigned token_ends(const unsigned char* p) {
    const v128_t block = load_block(p);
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

// The bytes of `block` moved `Bytes` places up, the places freed taken from the top of
// `before`, the block ahead of it.
template <int Bytes>
v128_t shift_in(v128_t block, v128_t before) {
    return wasm_i8x16_shuffle(before, block, 16 - Bytes, 17 - Bytes, 18 - Bytes, 19 - Bytes, 20 - Bytes,
                              21 - Bytes, 22 - Bytes, 23 - Bytes, 24 - Bytes, 25 - Bytes, 26 - Bytes,
                              27 - Bytes, 28 - Bytes, 29 - Bytes, 30 - Bytes, 31 - Bytes);
}

// One pass over the 64 bytes at `window` finds every digit, white space byte and zero in it,
// and stores in `low` the low 8 bits of the number that each byte would end; returns the
// window's plain_window_ends.
std::uint64_t plain_number_ends(const unsigned char* window, unsigned char (&low)[kPlainWindow]) {
    std::uint64_t digit = 0;
    std::uint64_t white = 0;
    std::uint64_t zero = 0;
    // Nothing before the window counts: a digit at its start starts a number.
    v128_t units_before = wasm_i64x2_const(0, 0);
    v128_t digits_before = wasm_i64x2_const(0, 0);
    for (std::size_t block_at = 0; block_at < kPlainWindow; block_at += 16) {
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

    return plain_window_ends(digit, white, zero);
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

// Reads a whole entry from the 16 bytes at `next` when plain_entry_ends finds one there.
bool simd128_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    if (end - next < 16) {
        return false;
    }
    const v128_t block = load_block(next);
    const v128_t values = wasm_i8x16_sub(block, wasm_u8x16_splat('0'));
    const v128_t digits = digit_bytes(values);
    const unsigned digit = byte_mask(digits);
    const unsigned white = byte_mask(white_space_bytes(block));

    unsigned number_ends[3];
    if (!plain_entry_ends(digit, white, byte_mask(wasm_i8x16_eq(block, wasm_u8x16_splat('0'))), number_ends)) {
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
    take_plain_entry(unit_bytes, rest_bytes, number_ends, entry);
    next += number_ends[2];
    return true;
}

int simd128_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                               EntryRoom room) {
    return read_plain_windows<plain_number_ends>(next, end, last, room);
}

#endif
