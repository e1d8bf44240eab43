// The reading rules of a text palette, complete on their own. The fast paths of fast_paths/
// may take over a run of bytes here and there; each reads exactly what these rules would.
#include "text_palette_reader.h"

#include <cstdint>

#include "core/fast_paths/fast_paths.h"

namespace {

// The input is a stream of bytes read as text, by the reader's own rules so that the result
// never depends on the platform's text streams: the byte 0x1A ends the input, wherever it
// stands, and nothing at or after it is read. Carriage returns need no folding: CR LF, a lone
// CR and LF are all white space, and white space never reaches a token or a number.
void end_input(TextInput& input) {
    input.ended = true;
    input.next = input.end;
}

// Makes sure an unread byte is at `next`; false once the input has ended, or has paused. A
// source that runs dry or fails to read ends it, unless more is to come.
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
    if (!input.more_to_come) {
        end_input(input);
    }
    return false;
}

// After fill has failed: whether the reading only waits for the bytes to come.
bool paused(const TextInput& input) {
    return !input.ended && input.next == input.end;
}

// The next byte, left unread, or -1 at the end of the input, to which a 0x1A byte brings it.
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

}  // namespace

TextInput text_input_from_memory(const void* bytes, std::size_t size) {
    TextInput input;
    input.next = static_cast<const unsigned char*>(bytes);
    input.end = input.next + size;
    return input;
}

// White space: any amount of it, across pieces, the fast path taking a run where it can.
void skip_white_space(TextInput& input) {
    while (fill(input)) {
        const unsigned char* p = fast_skip_white_space(input.next, input.end);
        while (p != input.end && is_white_space(*p)) {
            ++p;
        }
        input.next = p;
        if (p != input.end) {
            return;
        }
    }
}

namespace {

// A token is a run of bytes that are not white space. The white space that ends it stays in
// the input; a 0x1A ends the input there.
void skip_token(TextInput& input) {
    while (fill(input)) {
        const unsigned char* p = fast_skip_token(input.next, input.end);
        while (p != input.end && !is_white_space(*p) && *p != kEndOfText) {
            ++p;
        }
        input.next = p;
        if (p != input.end) {
            if (*p == kEndOfText) {
                end_input(input);
            }
            return;
        }
    }
}

}  // namespace

// The header is the first three tokens, whatever they hold: a signature, a version and a
// colour count in a JASC-PAL file, or the first three numbers of a file without a header. The
// colour count is not used, since a palette always has 256 entries.
bool skip_header_token(TextInput& input, HeaderReading& header) {
    // A pause in the white space before a token goes on by skipping white space again. A pause
    // inside the token must not: the white space that ends the token would be passed over, and
    // the next token read as the rest of this one.
    if (!header.in_token) {
        skip_white_space(input);
        if (paused(input)) {
            return false;
        }
        header.in_token = true;
    }
    skip_token(input);
    if (paused(input)) {
        return false;
    }
    header.in_token = false;
    ++header.tokens_skipped;
    return true;
}

bool skip_header(TextInput& input, HeaderReading& header) {
    while (header.tokens_skipped < 3) {
        if (!skip_header_token(input, header)) {
            return false;
        }
    }
    return true;
}

void skip_header(TextInput& input) {
    HeaderReading header;
    skip_header(input, header);
}

namespace {

// A number: white space, one optional sign, then 0x or 0X and hexadecimal digits, or 0 and
// octal digits, or decimal digits. It ends at the first byte that is not a digit of its base,
// which stays in the input.

// Accumulates the digits of Base that come next into `number`, digit after digit modulo 2 to
// the power 32 with no limit, and leaves the first other byte unread.
template <unsigned Base>
void take_digits(TextInput& input, NumberReading& number) {
    std::uint32_t value = number.value;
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
    number.value = value;
    number.any_digit = number.any_digit || any;
}

// Reads `number` on from the step it has come to. Returns false where it paused, true once the
// number has ended; whether it has a digit decides whether it is assigned. Whatever a failed
// attempt took (a sign, a 0x prefix) stays taken.
bool read_number(TextInput& input, NumberReading& number) {
    using Step = NumberReading::Step;
    // Each step begins with a look at the next byte, and pauses there if it has not come yet.
    if (number.step == Step::white_space) {
        skip_white_space(input);
        const int byte = peek(input);
        if (byte < 0 && paused(input)) {
            return false;
        }
        // No white space may come between the sign and the digits.
        if (byte == '+' || byte == '-') {
            number.negative = byte == '-';
            ++input.next;
        }
        number.step = Step::sign_taken;
    }
    if (number.step == Step::sign_taken) {
        const int byte = peek(input);
        if (byte < 0 && paused(input)) {
            return false;
        }
        if (byte == '0') {
            ++input.next;
            number.step = Step::zero_taken;
        } else {
            number.step = Step::digits;
        }
    }
    if (number.step == Step::zero_taken) {
        const int byte = peek(input);
        if (byte < 0 && paused(input)) {
            return false;
        }
        if (byte == 'x' || byte == 'X') {
            ++input.next;
            number.base = 16;
        } else {
            // The leading 0 is itself an octal digit, so a lone 0 is zero, and 08 is 0 then 8.
            number.base = 8;
            number.any_digit = true;
        }
        number.step = Step::digits;
    }
    if (number.base == 8) {
        take_digits<8>(input, number);
    } else if (number.base == 16) {
        take_digits<16>(input, number);
    } else {
        take_digits<10>(input, number);
    }
    return !paused(input);
}

// How a number that has just ended was written. The byte that ended it is still at hand,
// unless the input has ended.
NumberForm form_of(const TextInput& input, const NumberReading& number) {
    if (number.base == 16) {
        return NumberForm::hexadecimal;
    }
    if (number.base != 8) {
        return NumberForm::plain_decimal;
    }
    if (input.next != input.end && (*input.next == '8' || *input.next == '9')) {
        return NumberForm::cut_at_eight_or_nine;
    }
    return number.value != 0 ? NumberForm::leading_zero : NumberForm::plain_decimal;
}

}  // namespace

// An entry is three numbers, red, green and blue, as "%i %i %i" reads them: the first that
// cannot be read ends the entry, and it and the components after it keep their values. The
// white space after the third number stays in the input for the next entry.
//
// Carry-over follows: nothing is ever reset, so a short palette repeats its last colour. A
// byte that can start no number (a comma, a letter, NUL, 0x80 and up) stops every later entry
// at the same place, as the end of the input does; a sign or 0x followed by white space ends
// only the entry it is met in, and the next number starts the next entry.
int read_entry(TextInput& input, PaletteEntry& entry, EntryReading& reading) {
    if (at_entry_start(reading)) {
        reading.forms = 0;
        if (fast_read_entry(input.next, input.end, entry)) {
            return 3;
        }
    }
    static constexpr std::int32_t PaletteEntry::*kComponents[] = {&PaletteEntry::red, &PaletteEntry::green,
                                                                  &PaletteEntry::blue};
    while (reading.components_assigned < 3) {
        if (!read_number(input, reading.number)) {
            return kReadingPaused;
        }
        const NumberReading number = reading.number;
        reading.number = NumberReading{};
        if (!number.any_digit) {
            break;
        }
        // Negated modulo 2 to the power 32, then taken as two's complement.
        entry.*kComponents[reading.components_assigned] =
            static_cast<std::int32_t>(number.negative ? 0u - number.value : number.value);
        const auto form = static_cast<unsigned>(form_of(input, number));
        reading.forms = static_cast<unsigned char>(reading.forms | form << 2 * reading.components_assigned);
        ++reading.components_assigned;
    }
    const int assigned = reading.components_assigned;
    reading.components_assigned = 0;
    reading.number = NumberReading{};
    return assigned == 0 && input.ended ? -1 : assigned;
}

int read_entry(TextInput& input, PaletteEntry& entry) {
    EntryReading reading;
    return read_entry(input, entry, reading);
}

// Only a fast path reads in bulk; read_entry reads whatever it leaves.
int read_plain_entries(TextInput& input, PaletteEntry& last, EntryRoom room) {
    return fast_read_plain_entries(input.next, input.end, last, room);
}
