// SSE2, which every x86-64 processor has: white space, tokens and one plain entry, 16 bytes
// at a time.
#include "kernels.h"

#if defined(HUEBRIDGE_X86_FAST_PATHS)

#include <emmintrin.h>

#include <cstddef>

#include "masks.h"
#include "core/text_bytes.h"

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
unsigned white_space_ends(const unsigned char* p) {
    return ~byte_mask(white_space_bytes(load_block(p))) & 0xFFFFu;
}

unsigned token_ends(const unsigned char* p) {
    const __m128i block = load_block(p);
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

// Reads a whole entry from the 16 bytes at `next` when plain_entry_ends finds one there.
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

    unsigned number_ends[3];
    if (!plain_entry_ends(digit, white, byte_mask(_mm_cmpeq_epi8(block, _mm_set1_epi8('0'))), number_ends)) {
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
    take_plain_entry(unit_bytes, rest_bytes, number_ends, entry);
    next += number_ends[2];
    return true;
}

#endif
