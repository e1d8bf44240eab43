// AVX2 and BMI, where the processor has them: runs of plain lines in bulk, 64 bytes at a time.
// Only the functions marked for it use them, so the file builds for any x86-64.
#include "kernels.h"

#if defined(HUEBRIDGE_X86_FAST_PATHS)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "masks.h"

namespace {

[[gnu::target("avx2")]] inline std::uint32_t byte_mask(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

// The upper half of `before` and the lower half of `block`, the block that follows it.
[[gnu::target("avx2")]] inline __m256i join(__m256i before, __m256i block) {
    return _mm256_permute2x128_si256(before, block, 0x21);
}

// The 32 bytes of `block` moved `Bytes` places up, the places freed taken from the top of the
// block before it, of which `joined` is the join.
template <int Bytes>
[[gnu::target("avx2")]] inline __m256i shift_in(__m256i block, __m256i joined) {
    return _mm256_alignr_epi8(block, joined, 16 - Bytes);
}

// One pass over the 64 bytes at `window` finds every digit, white space byte and zero in it,
// and stores in `low` the low 8 bits of the number that each byte would end; returns the
// window's plain_window_ends.
[[gnu::target("avx2,bmi")]] inline std::uint64_t plain_number_ends(
    const unsigned char* window, unsigned char (&low)[kPlainWindow]) {
    const __m256i zero_digit = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i to_signed_bottom = _mm256_set1_epi8(static_cast<char>(0x80 - '\t'));
    const __m256i tab_to_cr_limit = _mm256_set1_epi8(static_cast<char>(-0x80 + ('\r' - '\t') + 1));
    const __m256i space = _mm256_set1_epi8(' ');
    const __m256i ten = _mm256_set1_epi16(10);
    const __m256i twenty_five = _mm256_set1_epi16(25);

    std::uint64_t digit = 0;
    std::uint64_t white = 0;
    std::uint64_t zero = 0;
    // Nothing before the window counts: a digit at its start starts a number.
    __m256i units_before = _mm256_setzero_si256();
    __m256i digits_before = _mm256_setzero_si256();
    for (std::size_t half = 0; half < kPlainWindow; half += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + half));
        const __m256i values = _mm256_sub_epi8(block, zero_digit);
        const __m256i digits = _mm256_cmpeq_epi8(_mm256_min_epu8(values, nine), values);
        const __m256i whites = _mm256_or_si256(
            _mm256_cmpgt_epi8(tab_to_cr_limit, _mm256_add_epi8(block, to_signed_bottom)),
            _mm256_cmpeq_epi8(block, space));
        digit |= std::uint64_t{byte_mask(digits)} << half;
        white |= std::uint64_t{byte_mask(whites)} << half;
        zero |= std::uint64_t{byte_mask(_mm256_cmpeq_epi8(block, zero_digit))} << half;

        // At the white space that ends a number: its last digit, ten times the one before
        // and a hundred times the one before that when that is a digit too, modulo 256.
        // (Ends follow a digit, and units are zero at every other byte.) No product crosses
        // into the next byte: 10 x 9 and 25 x 9 each fit in one.
        const __m256i units = _mm256_and_si256(values, digits);
        const __m256i units_joined = join(units_before, units);
        const __m256i hundreds_digit =
            _mm256_and_si256(shift_in<3>(units, units_joined), shift_in<2>(digits, join(digits_before, digits)));
        __m256i hundreds = _mm256_mullo_epi16(hundreds_digit, twenty_five);
        hundreds = _mm256_add_epi8(hundreds, hundreds);
        hundreds = _mm256_add_epi8(hundreds, hundreds);
        const __m256i tens = _mm256_mullo_epi16(shift_in<2>(units, units_joined), ten);
        const __m256i number = _mm256_add_epi8(_mm256_add_epi8(shift_in<1>(units, units_joined), tens), hundreds);
        _mm256_store_si256(reinterpret_cast<__m256i*>(low + half), number);
        units_before = units;
        digits_before = digits;
    }

    return plain_window_ends(digit, white, zero);
}

}  // namespace

[[gnu::target("avx2,bmi")]] int avx2_read_plain_entries(const unsigned char*& next, const unsigned char* end,
                                                        PaletteEntry& last, EntryRoom room) {
    return read_plain_windows<plain_number_ends>(next, end, last, room);
}

#endif
