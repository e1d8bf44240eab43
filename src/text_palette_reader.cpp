#include "text_palette_reader.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The text rules are the reader's own, so the result never depends on the platform's text
// streams: a 0x1A byte ends the input, and the only white space is tab, line feed, vertical
// tab, form feed, carriage return and space. Carriage returns need no folding: CR LF, a lone
// CR and LF are all white space, and white space never reaches a token or a number.

namespace {

constexpr unsigned char kEndOfText = 0x1A;

bool is_white_space(unsigned char byte) {
    return byte == ' ' || static_cast<unsigned char>(byte - '\t') <= '\r' - '\t';
}

#if defined(__SSE2__)
// Bit i is set where byte i of the block is white space.
unsigned white_space_mask(__m128i block) {
    // Moves tab..CR to the bottom of the signed range, where one compare finds them.
    const __m128i shifted = _mm_add_epi8(block, _mm_set1_epi8(0x80 - '\t'));
    const __m128i tab_to_cr = _mm_cmplt_epi8(shifted, _mm_set1_epi8(-0x80 + ('\r' - '\t') + 1));
    const __m128i space = _mm_cmpeq_epi8(block, _mm_set1_epi8(' '));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(tab_to_cr, space)));
}

__m128i load_block(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
#endif

// The first byte in [p, end) that is not white space, or end.
const unsigned char* skip_white_space_run(const unsigned char* p, const unsigned char* end) {
    // Between numbers the run is usually a single space.
    if (p == end || !is_white_space(*p)) {
        return p;
    }
    ++p;
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const unsigned other = ~white_space_mask(load_block(p)) & 0xFFFFu;
        if (other != 0) {
            return p + std::countr_zero(other);
        }
    }
#endif
    while (p != end && is_white_space(*p)) {
        ++p;
    }
    return p;
}

// The first byte in [p, end) that is white space or ends the input, or end.
const unsigned char* skip_token_run(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
    for (; end - p >= 16; p += 16) {
        const __m128i block = load_block(p);
        const unsigned stop = white_space_mask(block) |
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(kEndOfText))));
        if (stop != 0) {
            return p + std::countr_zero(stop);
        }
    }
#endif
    while (p != end && !is_white_space(*p) && *p != kEndOfText) {
        ++p;
    }
    return p;
}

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
