// SSE2, which every x86-64 processor has: white space, tokens and one plain entry, 16 bytes
// at a time.
#include "fast_paths_x86.h"

#if defined(HUEBRIDGE_X86_FAST_PATHS)

#include <emmintrin.h>

#include <bit>
#include <cstddef>

namespace {

__m128i load_block(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

unsigned byte_mask(__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}

// 0xFF in each byte of the block that is white space, 0 elsewhere.
__m128i white_space_bytes(__m128i block) {
    // Moves tab..CR to the bottom of the signed range, where one compare finds them.
    const __m128i shifted = _mm_add_epi8(block, _mm_set1_epi8(0x80 - '\t'));
    const __m128i tab_to_cr = _mm_cmplt_epi8(shifted, _mm_set1_epi8(-0x80 + ('\r' - '\t') + 1));
    return _mm_or_si128(tab_to_cr, _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
}

// The bits of the bytes in a block that end a run of white space, and a token (white space
// or 0x1A).
unsigned white_space_ends(__m128i block) {
    return ~byte_mask(white_space_bytes(block)) & 0xFFFFu;
}

unsigned token_ends(__m128i block) {
    return byte_mask(_mm_or_si128(white_space_bytes(block), _mm_cmpeq_epi8(block, _mm_set1_epi8(0x1A))));
}

// Whether none of the 64 bytes at p ends a run of white space; and whether none can end a
// token, which only a byte no greater than a space can do (other such bytes are sorted out
// block by block).
bool all_white_space(const unsigned char* p) {
    const __m128i all = _mm_and_si128(
        _mm_and_si128(white_space_bytes(load_block(p)), white_space_bytes(load_block(p + 16))),
        _mm_and_si128(white_space_bytes(load_block(p + 32)), white_space_bytes(load_block(p + 48))));
    return byte_mask(all) == 0xFFFFu;
}

bool all_above_space(const unsigned char* p) {
    const __m128i least = _mm_min_epu8(_mm_min_epu8(load_block(p), load_block(p + 16)),
                                       _mm_min_epu8(load_block(p + 32), load_block(p + 48)));
    return byte_mask(_mm_cmpeq_epi8(_mm_min_epu8(least, _mm_set1_epi8(' ')), least)) == 0;
}

// The first byte in [p, end) that ends the run, or the first of the last 15 bytes or fewer,
// which are left to the rules. A run longer than a block goes 64 bytes at a time.
template <unsigned (*Ends)(__m128i), bool (*Clear)(const unsigned char*)>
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

}  // namespace

const unsigned char* sse2_skip_white_space(const unsigned char* p, const unsigned char* end) {
    // Between numbers the run is usually one or two bytes: not worth a block.
    for (int i = 0; i < 2; ++i) {
        if (p == end || !is_white_space(*p)) {
            return p;
        }
        ++p;
    }
    return skip_blocks<white_space_ends, all_white_space>(p, end);
}

const unsigned char* sse2_skip_token(const unsigned char* p, const unsigned char* end) {
    return skip_blocks<token_ends, all_above_space>(p, end);
}

// Reads a whole entry from the 16 bytes at `next` when, up to the white space that ends the
// third number, they hold only white space and three numbers of one to three decimal digits
// with no leading zero (a lone 0 included): the numbers of a typical palette line.
bool sse2_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    if (end - next < 16) {
        return false;
    }
    const __m128i block = load_block(next);
    const __m128i values = _mm_sub_epi8(block, _mm_set1_epi8('0'));
    // A digit is a byte that lies at most 9 above '0'.
    const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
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
    const unsigned zero = byte_mask(_mm_cmpeq_epi8(block, _mm_set1_epi8('0')));
    const unsigned pairs = digit & (digit >> 1);
    const unsigned octal = zero & pairs & ~(digit << 1);
    const unsigned four_digits = pairs & (pairs >> 2);
    const unsigned other = ~(digit | white);
    const unsigned up_to_third_end = ends2 ^ (ends2 - 1);
    if (((other | octal | four_digits) & up_to_third_end) != 0) {
        return false;
    }

    // A number is its last digit plus ten times the one or two digits before that, which
    // rest holds at the last digit's place (zero where none precede it). No digit times ten
    // reaches the next byte, so one 16-bit multiply makes ten times every byte.
    const __m128i units = _mm_and_si128(values, digits);
    const __m128i tens = _mm_mullo_epi16(units, _mm_set1_epi16(10));
    const __m128i last_two = _mm_add_epi8(units, _mm_slli_si128(tens, 1));
    const __m128i rest = _mm_slli_si128(_mm_and_si128(last_two, digits), 1);
    alignas(16) unsigned char unit_bytes[16];
    alignas(16) unsigned char rest_bytes[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(unit_bytes), units);
    _mm_store_si128(reinterpret_cast<__m128i*>(rest_bytes), rest);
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

#endif
