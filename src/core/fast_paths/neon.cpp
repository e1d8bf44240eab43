// NEON, which every 64-bit Arm processor has: white space, tokens and one plain entry 16 bytes
// at a time, and runs of plain lines in bulk, 64 bytes at a time as four vectors. The same steps
// as the x86 kernels; NEON has no instruction that gathers a bit from each byte, so the masks
// are made in two other ways, below.
#include "kernels.h"

#if defined(HUEBRIDGE_NEON_FAST_PATHS)

#include <arm_neon.h>

#include <cstddef>
#include <cstdint>

#include "masks.h"
#include "core/text_bytes.h"

namespace {

uint8x16_t load_block(const unsigned char* p) {
    return vld1q_u8(p);
}

// Four bits for each byte of a block of 0xFF and 0 bytes, bits 4i to 4i + 3 for byte i: each
// 16-bit lane narrowed to the eight bits in its middle. Two instructions, where only the first
// byte that is set matters.
std::uint64_t nibble_mask(uint8x16_t bytes) {
    return vget_lane_u64(vreinterpret_u64_u8(vshrn_n_u16(vreinterpretq_u16_u8(bytes), 4)), 0);
}

// Each byte's bit within its half of a block.
constexpr unsigned char kBitWeights[16] = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};

// One bit for each byte of four blocks of 0xFF and 0 bytes, bit 16k + i for byte i of block k:
// each byte kept as its bit, then neighbours added pairwise until each half block is one byte.
std::uint64_t bit_mask(const uint8x16_t (&blocks)[4]) {
    const uint8x16_t weights = vld1q_u8(kBitWeights);
    const uint8x16_t first = vpaddq_u8(vandq_u8(blocks[0], weights), vandq_u8(blocks[1], weights));
    const uint8x16_t second = vpaddq_u8(vandq_u8(blocks[2], weights), vandq_u8(blocks[3], weights));
    const uint8x16_t quarters = vpaddq_u8(first, second);
    return vgetq_lane_u64(vreinterpretq_u64_u8(vpaddq_u8(quarters, quarters)), 0);
}

uint8x16_t digit_bytes(uint8x16_t values) {
    return vcleq_u8(values, vdupq_n_u8(9));
}

// 0xFF in each byte of the block that is white space, 0 elsewhere.
uint8x16_t white_space_bytes(uint8x16_t block) {
    const uint8x16_t tab_to_cr = vcleq_u8(vsubq_u8(block, vdupq_n_u8('\t')), vdupq_n_u8('\r' - '\t'));
    return vorrq_u8(tab_to_cr, vceqq_u8(block, vdupq_n_u8(' ')));
}

// The nibbles of the bytes in a block that end a run of white space, and a token (white space
// or 0x1A).
std::uint64_t white_space_ends(const unsigned char* p) {
    return ~nibble_mask(white_space_bytes(load_block(p)));
}

std::uint64_t token_ends(const unsigned char* p) {
    const uint8x16_t block = load_block(p);
    return nibble_mask(vorrq_u8(white_space_bytes(block), vceqq_u8(block, vdupq_n_u8(0x1A))));
}

// Whether none of the 64 bytes at p ends a run of white space; and whether none can end a
// token, which only a byte no greater than a space can do (other such bytes are sorted out
// block by block).
bool all_white_space(const unsigned char* p) {
    const uint8x16_t all = vandq_u8(
        vandq_u8(white_space_bytes(load_block(p)), white_space_bytes(load_block(p + 16))),
        vandq_u8(white_space_bytes(load_block(p + 32)), white_space_bytes(load_block(p + 48))));
    return vminvq_u8(all) == 0xFF;
}

bool all_above_space(const unsigned char* p) {
    const uint8x16_t least =
        vminq_u8(vminq_u8(load_block(p), load_block(p + 16)), vminq_u8(load_block(p + 32), load_block(p + 48)));
    return vminvq_u8(least) > ' ';
}

// The bytes of `block` moved `Bytes` places up, the places freed taken from the top of
// `before`, the block ahead of it.
template <int Bytes>
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the block first, as the other kernels take them.
uint8x16_t shift_in(uint8x16_t block, uint8x16_t before) {
    return vextq_u8(before, block, 16 - Bytes);
}

// One pass over the 64 bytes at `window` finds every digit, white space byte and zero in it,
// and stores in `low` the low 8 bits of the number that each byte would end; returns the
// window's plain_window_ends. Always inlined into the loop over the windows, which sets its
// constants once for the whole run of windows rather than once for each.
[[gnu::always_inline]] inline std::uint64_t plain_number_ends(const unsigned char* window,
                                                             unsigned char (&low)[kPlainWindow]) {
    const uint8x16_t zero_digit = vdupq_n_u8('0');
    const uint8x16_t ten = vdupq_n_u8(10);
    const uint8x16_t hundred = vdupq_n_u8(100);
    uint8x16_t digits[4];
    uint8x16_t whites[4];
    uint8x16_t zeros[4];
    // Nothing before the window counts: a digit at its start starts a number.
    uint8x16_t units_before = vdupq_n_u8(0);
    uint8x16_t digits_before = vdupq_n_u8(0);
    for (std::size_t block = 0; block < 4; ++block) {
        const uint8x16_t bytes = load_block(window + 16 * block);
        const uint8x16_t values = vsubq_u8(bytes, zero_digit);
        digits[block] = digit_bytes(values);
        whites[block] = white_space_bytes(bytes);
        zeros[block] = vceqq_u8(bytes, zero_digit);

        // At the white space that ends a number: its last digit, ten times the one before
        // and a hundred times the one before that when that is a digit too, modulo 256,
        // which NEON's byte multiply gives outright. (Ends follow a digit, and units are zero
        // at every other byte.)
        const uint8x16_t units = vandq_u8(values, digits[block]);
        const uint8x16_t hundreds_digit =
            vandq_u8(shift_in<3>(units, units_before), shift_in<2>(digits[block], digits_before));
        uint8x16_t number = vmlaq_u8(shift_in<1>(units, units_before), shift_in<2>(units, units_before), ten);
        number = vmlaq_u8(number, hundreds_digit, hundred);
        vst1q_u8(low + 16 * block, number);
        units_before = units;
        digits_before = digits[block];
    }

    return plain_window_ends(bit_mask(digits), bit_mask(whites), bit_mask(zeros));
}

}  // namespace

const unsigned char* neon_skip_white_space(const unsigned char* p, const unsigned char* end) {
    // Between numbers the run is usually one or two bytes: not worth a block.
    for (int i = 0; i < 2; ++i) {
        if (p == end || !is_white_space(*p)) {
            return p;
        }
        ++p;
    }
    return skip_blocks<white_space_ends, all_white_space, 4>(p, end);
}

const unsigned char* neon_skip_token(const unsigned char* p, const unsigned char* end) {
    return skip_blocks<token_ends, all_above_space, 4>(p, end);
}

// Reads a whole entry from the 16 bytes at `next` when plain_entry_ends finds one there.
bool neon_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    if (end - next < 16) {
        return false;
    }
    const uint8x16_t block = load_block(next);
    const uint8x16_t values = vsubq_u8(block, vdupq_n_u8('0'));
    const uint8x16_t digits = digit_bytes(values);
    const uint8x16_t zeros = vceqq_u8(block, vdupq_n_u8('0'));
    // The three masks from one gathering, 16 bits each; the fourth block is only filler.
    const std::uint64_t masks = bit_mask({digits, white_space_bytes(block), zeros, zeros});
    const auto mask_at = [masks](int shift) { return static_cast<unsigned>((masks >> shift) & 0xFFFFu); };

    unsigned number_ends[3];
    if (!plain_entry_ends(mask_at(0), mask_at(16), mask_at(32), number_ends)) {
        return false;
    }

    // A number is its last digit plus ten times the one or two digits before that, which
    // rest holds at the last digit's place (zero where none precede it).
    const uint8x16_t none = vdupq_n_u8(0);
    const uint8x16_t units = vandq_u8(values, digits);
    const uint8x16_t last_two = vmlaq_u8(units, shift_in<1>(units, none), vdupq_n_u8(10));
    const uint8x16_t rest = shift_in<1>(vandq_u8(last_two, digits), none);
    alignas(16) unsigned char unit_bytes[16];
    alignas(16) unsigned char rest_bytes[16];
    vst1q_u8(unit_bytes, units);
    vst1q_u8(rest_bytes, rest);
    take_plain_entry(unit_bytes, rest_bytes, number_ends, entry);
    next += number_ends[2];
    return true;
}

int neon_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room) {
    return read_plain_windows<plain_number_ends>(next, end, last, room);
}

#endif
