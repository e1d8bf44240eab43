// The reading rules of a text palette, complete on their own. The fast paths of fast_paths/
// may take over a run of bytes here and there; each reads exactly what these rules would.
#include "text_palette_reader.h"

#include <cstdint>

#include "core/fast_paths/fast_paths.h"

namespace {

// A token is a run of bytes that are not white space. The white space that ends it stays in
// the input; a 0x1A ends the input there. A record keeps the token's first bytes in `note`.
void skip_token(TextInput& input, TextNote* note) {
    while (have_byte(input)) {
        const unsigned char* p = fast_skip_token(input.next, input.end);
        while (p != input.end && !is_white_space(*p) && *p != kEndOfText) {
            ++p;
        }
        if (note != nullptr) {
            note_bytes(*note, input.next, p);
        }
        input.next = p;
        if (p != input.end) {
            if (*p == kEndOfText) {
                end_input(input, p);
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
    TextNote* const note = input.record != nullptr ? &input.record->tokens[header.tokens_skipped] : nullptr;
    if (!header.in_token) {
        skip_white_space(input);
        if (paused(input)) {
            return false;
        }
        header.in_token = true;
        if (note != nullptr) {
            note->at = next_place(input);
        }
    }
    skip_token(input, note);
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
// the power 32 with no limit, and leaves the first other byte unread. For a record it also
// keeps the digits as written and their value beyond 32 bits.
template <unsigned Base, bool Noted>
void accumulate_digits(TextInput& input, NumberReading& number) {
    std::uint32_t value = number.value;
    std::uint64_t magnitude = Noted ? input.record->number.magnitude : 0;
    bool any = false;
    while (have_byte(input)) {
        const unsigned char* p = input.next;
        const unsigned char* const end = input.end;
        for (unsigned digit; p != end && (digit = digit_value<Base>(*p)) < Base; ++p) {
            value = value * Base + digit;
            if constexpr (Noted) {
                constexpr std::uint64_t kMost = ~std::uint64_t{0};
                magnitude = magnitude > (kMost - digit) / Base ? kMost : magnitude * Base + digit;
            }
        }
        if constexpr (Noted) {
            note_bytes(input.record->number.text, input.next, p);
        }
        any = any || p != input.next;
        input.next = p;
        // A non-digit stops the number; 0x1A among them is left for the next peek to find.
        if (p != end) {
            break;
        }
    }
    number.value = value;
    if constexpr (Noted) {
        input.record->number.magnitude = magnitude;
    }
    number.any_digit = number.any_digit || any;
}

template <unsigned Base>
void take_digits(TextInput& input, NumberReading& number) {
    if (input.record != nullptr) {
        accumulate_digits<Base, true>(input, number);
    } else {
        accumulate_digits<Base, false>(input, number);
    }
}

// Takes the one byte at `next`, which belongs to the number: a sign, a leading 0, an x.
void take_byte(TextInput& input) {
    if (input.record != nullptr) {
        note_bytes(input.record->number.text, input.next, input.next + 1);
    }
    ++input.next;
}

// The white space before a number, and its sign if it has one. Returns false where it paused.
bool take_sign(TextInput& input, NumberReading& number) {
    if (input.record != nullptr && input.record->number_from == 0) {
        input.record->number_from = next_offset(input) + 1;
    }
    skip_white_space(input);
    const int byte = peek(input);
    if (byte < 0 && paused(input)) {
        return false;
    }
    if (input.record != nullptr) {
        NumberNote& note = input.record->number;
        note = NumberNote{};
        note.text.at = next_place(input);
        note.spaced = note.text.at.offset + 1 > input.record->number_from;
        input.record->number_from = 0;
    }
    // No white space may come between the sign and the digits.
    if (byte == '+' || byte == '-') {
        number.negative = byte == '-';
        take_byte(input);
    }
    number.step = NumberReading::Step::sign_taken;
    return true;
}

// Reads `number` on from the step it has come to. Returns false where it paused, true once the
// number has ended; whether it has a digit decides whether it is assigned. Whatever a failed
// attempt took (a sign, a 0x prefix) stays taken.
bool read_number(TextInput& input, NumberReading& number) {
    using Step = NumberReading::Step;
    // Each step begins with a look at the next byte, and pauses there if it has not come yet.
    if (number.step == Step::white_space && !take_sign(input, number)) {
        return false;
    }
    if (number.step == Step::sign_taken) {
        const int byte = peek(input);
        if (byte < 0 && paused(input)) {
            return false;
        }
        if (byte == '0') {
            take_byte(input);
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
            take_byte(input);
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

// A record's note of a number just read, or of an attempt that ended the entry.
void note_number(TextInput& input, const NumberReading& number, int component) {
    ReadingRecord& record = *input.record;
    EntryNote& entry = record.entries[record.entry];
    if (number.any_digit) {
        NumberNote& note = entry.numbers[component];
        note = record.number;
        note.negative = number.negative;
        note.written = static_cast<unsigned char>((number.negative ? 0u - number.value : number.value) & 0xFFu);
        note.form = form_of(input, number);
        return;
    }
    entry.held = !input.ended;
    if (entry.held) {
        entry.held_byte = *input.next;
        entry.held_at = place_of(record, input.next);
    }
    entry.attempt = record.number.text;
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
    // A record is kept of every number, which the fast path does not give.
    if (at_entry_start(reading) && input.record == nullptr && fast_read_entry(input.next, input.end, entry)) {
        return 3;
    }
    static constexpr std::int32_t PaletteEntry::*kComponents[] = {&PaletteEntry::red, &PaletteEntry::green,
                                                                  &PaletteEntry::blue};
    while (reading.components_assigned < 3) {
        if (!read_number(input, reading.number)) {
            return kReadingPaused;
        }
        const NumberReading number = reading.number;
        reading.number = NumberReading{};
        if (input.record != nullptr) {
            note_number(input, number, reading.components_assigned);
        }
        if (!number.any_digit) {
            break;
        }
        // Negated modulo 2 to the power 32, then taken as two's complement.
        entry.*kComponents[reading.components_assigned] =
            static_cast<std::int32_t>(number.negative ? 0u - number.value : number.value);
        ++reading.components_assigned;
    }
    const int assigned = reading.components_assigned;
    reading.components_assigned = 0;
    reading.number = NumberReading{};
    const int result = assigned == 0 && input.ended ? -1 : assigned;
    if (input.record != nullptr) {
        input.record->entries[input.record->entry].result = result;
    }
    return result;
}

int read_entry(TextInput& input, PaletteEntry& entry) {
    EntryReading reading;
    return read_entry(input, entry, reading);
}

// Only a fast path reads in bulk; read_entry reads whatever it leaves.
int read_plain_entries(TextInput& input, PaletteEntry& last, EntryRoom room) {
    return fast_read_plain_entries(input.next, input.end, last, room);
}

