#include "text_palette_reader.h"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>

// SSE2 is part of every x86-64 (MSVC says so through _M_X64 alone); HUEBRIDGE_PORTABLE_SCAN
// builds the byte-at-a-time path there too, so that both paths can be compared.
#if (defined(__SSE2__) || defined(_M_X64)) && !defined(HUEBRIDGE_PORTABLE_SCAN)
#define HUEBRIDGE_SSE2 1
#include <emmintrin.h>
// Plain lines are also read in bulk with AVX2, where the processor has it; GCC and Clang can
// build that one function for it while the rest of the program keeps to SSE2.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define HUEBRIDGE_AVX2 1
#include <cpuid.h>
#include <immintrin.h>
#endif
#endif

// The text rules are the reader's own, so the result never depends on the platform's text
// streams: a 0x1A byte ends the input, and the only white space is tab, line feed, vertical
// tab, form feed, carriage return and space. Carriage returns need no folding: CR LF, a lone
// CR and LF are all white space, and white space never reaches a token or a number.

namespace {

constexpr unsigned char kEndOfText = 0x1A;

#if defined(HUEBRIDGE_SSE2)
__m128i load_block(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// 0xFF in each byte of the block that is white space, 0 elsewhere.
__m128i white_space_bytes(__m128i block) {
    // Moves tab..CR to the bottom of the signed range, where one compare finds them.
    const __m128i shifted = _mm_add_epi8(block, _mm_set1_epi8(0x80 - '\t'));
    const __m128i tab_to_cr = _mm_cmplt_epi8(shifted, _mm_set1_epi8(-0x80 + ('\r' - '\t') + 1));
    return _mm_or_si128(tab_to_cr, _mm_cmpeq_epi8(block, _mm_set1_epi8(' ')));
}

// 0xFF in each byte of the block that ends a token: white space or 0x1A.
__m128i token_end_bytes(__m128i block) {
    return _mm_or_si128(white_space_bytes(block), _mm_cmpeq_epi8(block, _mm_set1_epi8(kEndOfText)));
}

unsigned byte_mask(__m128i bytes) {
    return static_cast<unsigned>(_mm_movemask_epi8(bytes));
}

// The bits of the bytes in a block that end a run of white space, and a token.
unsigned white_space_ends(__m128i block) {
    return ~byte_mask(white_space_bytes(block)) & 0xFFFFu;
}

unsigned token_ends(__m128i block) {
    return byte_mask(token_end_bytes(block));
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
// which are left to be tested one by one. A run longer than a block goes 64 bytes at a time.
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
#endif

// The first byte in [p, end) that is not white space, or end.
const unsigned char* skip_white_space_run(const unsigned char* p, const unsigned char* end) {
    // Between numbers the run is usually one or two bytes.
    for (int i = 0; i < 2; ++i) {
        if (p == end || !is_white_space(*p)) {
            return p;
        }
        ++p;
    }
#if defined(HUEBRIDGE_SSE2)
    p = skip_blocks<white_space_ends, all_white_space>(p, end);
#endif
    while (p != end && is_white_space(*p)) {
        ++p;
    }
    return p;
}

// The first byte in [p, end) that is white space or ends the input, or end.
const unsigned char* skip_token_run(const unsigned char* p, const unsigned char* end) {
#if defined(HUEBRIDGE_SSE2)
    p = skip_blocks<token_ends, all_above_space>(p, end);
#endif
    while (p != end && !is_white_space(*p) && *p != kEndOfText) {
        ++p;
    }
    return p;
}

#if defined(HUEBRIDGE_SSE2)
// Reads a whole entry from the 16 bytes at `next` when, up to the white space that ends the
// third, they hold only white space and three numbers of one to three decimal digits with no
// leading zero (a lone 0 included): the numbers of a typical palette line. Then these bytes
// read as the general path would read them; otherwise it takes nothing and returns false.
bool read_plain_entry(const unsigned char*& next, PaletteEntry& entry) {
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
    // Left to the general path: any other byte (a sign, an x, 0x1A), a 0 that starts a longer
    // number (octal), and four digits in a row.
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
    // A std::size_t index lets each load fold the - 1 into its address.
    const auto number_before = [&](unsigned end) {
        const std::size_t last = std::size_t{end} - 1;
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

#if defined(HUEBRIDGE_AVX2)
bool avx2_usable() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) {
        return false;
    }
    // The system must also save and restore the 256-bit registers.
    unsigned low = 0;
    unsigned high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    if ((low & 6u) != 6u) {
        return false;
    }
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0 && (ebx & bit_BMI) != 0;
}

// Asked once per process; a plain load after that.
constinit std::atomic<signed char> avx2_known{-1};

bool has_avx2() {
    signed char known = avx2_known.load(std::memory_order_relaxed);
    if (known < 0) {
        known = avx2_usable() ? 1 : 0;
        avx2_known.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t byte_mask_avx2(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

// The upper half of `before` and the lower half of `block`, the block that follows it.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i join(__m256i before, __m256i block) {
    return _mm256_permute2x128_si256(before, block, 0x21);
}

// The 32 bytes of `block` moved `Bytes` places up, the places freed taken from the top of the
// block before it, of which `joined` is the join.
template <int Bytes>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i shift_in(__m256i block, __m256i joined) {
    return _mm256_alignr_epi8(block, joined, 16 - Bytes);
}

constexpr std::size_t kWindow = 64;

// One pass over the 64 bytes at `window` finds every digit, white space byte and zero in it,
// and stores in `low` the low 8 bits of the number that each byte would end. Returns the ends
// of the numbers that come before the first byte the general path has to read (any other byte,
// an octal number, four digits in a row): bit i stands for byte i.
[[gnu::target("avx2,bmi"), gnu::always_inline]] inline std::uint64_t plain_number_ends(const unsigned char* window,
                                                           unsigned char (&low)[kWindow]) {
    const __m256i zero_digit = _mm256_set1_epi8('0');
    const __m256i nine = _mm256_set1_epi8(9);
    const __m256i to_signed_bottom = _mm256_set1_epi8(static_cast<char>(0x80 - '\t'));
    const __m256i tab_to_cr_limit = _mm256_set1_epi8(static_cast<char>(-0x80 + ('\r' - '\t') + 1));
    const __m256i space = _mm256_set1_epi8(' ');
    __m256i ten = _mm256_set1_epi16(10);
    __m256i twenty_five = _mm256_set1_epi16(25);
    // Hidden from the compiler, which would otherwise turn each multiply into several shifts and adds.
    __asm__("" : "+x"(ten), "+x"(twenty_five));

    std::uint64_t digit = 0;
    std::uint64_t white = 0;
    std::uint64_t zero = 0;
    // Nothing before the window counts: a digit at its start starts a number.
    __m256i units_before = _mm256_setzero_si256();
    __m256i digits_before = _mm256_setzero_si256();
    for (std::size_t half = 0; half < kWindow; half += 32) {
        const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + half));
        const __m256i values = _mm256_sub_epi8(block, zero_digit);
        const __m256i digits = _mm256_cmpeq_epi8(_mm256_min_epu8(values, nine), values);
        const __m256i whites = _mm256_or_si256(
            _mm256_cmpgt_epi8(tab_to_cr_limit, _mm256_add_epi8(block, to_signed_bottom)),
            _mm256_cmpeq_epi8(block, space));
        digit |= std::uint64_t{byte_mask_avx2(digits)} << half;
        white |= std::uint64_t{byte_mask_avx2(whites)} << half;
        zero |= std::uint64_t{byte_mask_avx2(_mm256_cmpeq_epi8(block, zero_digit))} << half;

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

    // A number ends at white space after a digit.
    const std::uint64_t ends = white & (digit << 1);
    const std::uint64_t pairs = digit & (digit >> 1);
    const std::uint64_t octal = zero & (digit >> 1) & ~(digit << 1);
    const std::uint64_t four_digits = pairs & (pairs >> 2);
    const std::uint64_t general = ~(digit | white) | octal | four_digits;
    // All the ends when there is no such byte.
    return ends & ((general & (0 - general)) - 1);
}

// Takes plain entries three numbers at a time from windows of 64 bytes, each starting where
// the last entry taken ended. The last bytes at hand are copied into a window of their own,
// filled out with zero bytes that no number takes, so a number at the very end of them is left
// to read_entry: the next piece may go on with it.
[[gnu::target("avx2,bmi")]] int read_plain_entries_avx2(TextInput& input, PaletteEntry& last,
                                                        unsigned char* bytes, int count) {
    unsigned char* const first = bytes;
    const unsigned char* p = input.next;
    alignas(32) unsigned char low[kWindow];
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
    while (taken && count > 0 && static_cast<std::size_t>(input.end - p) >= kWindow) {
        taken = take_entries(plain_number_ends(p, low));
    }
    const auto left = static_cast<std::size_t>(input.end - p);
    // No entry fits in fewer than six bytes: "1 2 3" and the white space after it.
    if (taken && count > 0 && left < kWindow && left >= 6) {
        alignas(32) unsigned char tail[kWindow] = {};
        std::memcpy(tail, p, left);
        take_entries(plain_number_ends(tail, low));
    }

    input.next = p;
    if (bytes == first) {
        return 0;
    }
    last.red = bytes[-4];
    last.green = bytes[-3];
    last.blue = bytes[-2];
    return static_cast<int>((bytes - first) / 4);
}
#endif

void end_input(TextInput& input) {
    input.ended = true;
    input.next = input.end;
}

// Makes sure an unread byte is at `next`; false once the input has ended.
bool fill(TextInput& input) {
    if (input.next != input.end) {
        return true;
    }
    if (!input.ended && input.refill != nullptr) {
        while (input.refill(input)) {
            if (input.next != input.end) {
                return true;
            }
        }
    }
    end_input(input);
    return false;
}

// The next byte, left unread, or -1 at the end of the input.
int peek(TextInput& input) {
    if (!fill(input)) {
        return -1;
    }
    if (*input.next == kEndOfText) {
        end_input(input);
        return -1;
    }
    return *input.next;
}

void skip_white_space(TextInput& input) {
    while (fill(input)) {
        input.next = skip_white_space_run(input.next, input.end);
        if (input.next != input.end) {
            return;
        }
    }
}

void skip_token(TextInput& input) {
    while (fill(input)) {
        input.next = skip_token_run(input.next, input.end);
        if (input.next != input.end) {
            if (*input.next == kEndOfText) {
                end_input(input);
            }
            return;
        }
    }
}

template <unsigned Base>
unsigned digit_value(unsigned char byte) {
    const unsigned decimal = static_cast<unsigned>(byte - '0');
    if constexpr (Base <= 10) {
        return decimal;
    } else {
        if (decimal <= 9) {
            return decimal;
        }
        // Folds A-F onto a-f; anything else lands at 16 or beyond.
        const unsigned letter = static_cast<unsigned>((byte | 0x20) - 'a');
        return letter < 6 ? letter + 10 : Base;
    }
}

// Accumulates the digits of Base that come next, modulo 2 to the power 32, and leaves the
// first other byte unread. Returns whether there was at least one digit.
template <unsigned Base>
bool take_digits(TextInput& input, std::uint32_t& value) {
    bool any = false;
    while (fill(input)) {
        const unsigned char* p = input.next;
        const unsigned char* const end = input.end;
        for (unsigned digit; p != end && (digit = digit_value<Base>(*p)) < Base; ++p) {
            value = value * Base + digit;
        }
        any = any || p != input.next;
        input.next = p;
        // A non-digit stops the number; 0x1A among them is left for the next peek to find.
        if (p != end) {
            break;
        }
    }
    return any;
}

// Reads one number into `component`; false, leaving it as it was, when there is none.
// Whatever a failed attempt took (a sign, a 0x prefix) stays taken.
bool read_component(TextInput& input, std::int32_t& component) {
    skip_white_space(input);
    int byte = peek(input);
    const bool negative = byte == '-';
    if (byte == '+' || byte == '-') {
        ++input.next;
        byte = peek(input);
    }
    std::uint32_t value = 0;
    bool any_digit = false;
    if (byte == '0') {
        ++input.next;
        byte = peek(input);
        if (byte == 'x' || byte == 'X') {
            ++input.next;
            any_digit = take_digits<16>(input, value);
        } else {
            // The leading 0 is itself an octal digit, so a lone 0 is zero.
            take_digits<8>(input, value);
            any_digit = true;
        }
    } else {
        any_digit = take_digits<10>(input, value);
    }
    if (!any_digit) {
        return false;
    }
    component = static_cast<std::int32_t>(negative ? 0u - value : value);
    return true;
}

}  // namespace

TextInput text_input_from_memory(const void* bytes, std::size_t size) {
    TextInput input;
    input.next = static_cast<const unsigned char*>(bytes);
    input.end = input.next + size;
    return input;
}

void skip_header(TextInput& input) {
    for (int token = 0; token < 3; ++token) {
        skip_white_space(input);
        skip_token(input);
    }
}

int read_entry(TextInput& input, PaletteEntry& entry) {
#if defined(HUEBRIDGE_SSE2)
    if (input.end - input.next >= 16 && read_plain_entry(input.next, entry)) {
        return 3;
    }
#endif
    if (!read_component(input, entry.red)) {
        return input.ended ? -1 : 0;
    }
    if (!read_component(input, entry.green)) {
        return 1;
    }
    if (!read_component(input, entry.blue)) {
        return 2;
    }
    return 3;
}

int read_plain_entries(TextInput& input, PaletteEntry& last, unsigned char* bytes, int count) {
#if defined(HUEBRIDGE_AVX2)
    if (has_avx2()) {
        return read_plain_entries_avx2(input, last, bytes, count);
    }
#endif
    (void)input;
    (void)last;
    (void)bytes;
    (void)count;
    return -1;
}
