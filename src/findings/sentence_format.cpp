/*
 * Expands a small printf-like format, sending each character through put, which cuts the sentence
 * at its room. Every conversion takes the next listed value in order, so a format must not ask for
 * more values than the list holds.
 */
#include "sentence_format.h"

void Sentence::number(long long value, Digits digits) {
    const bool minus = value < 0 && digits.base == 10 && !digits.whole_word;
    if (minus) {
        put('-');
    }
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest long long,
    // which has no positive counterpart.
    auto rest = minus ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = "0123456789ABCDEF"[rest % digits.base];
        rest /= digits.base;
    } while (rest != 0 || count < digits.least);
    while (count > 0) {
        put(reversed[--count]);
    }
}

[[gnu::noinline]] void Sentence::add_values(const char* format, const Value* next) {
    for (const char* f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            put(*f);
            continue;
        }
        Digits digits;
        // For %02X and the value 10, this sets least to 2 and steps over the 02, so number pads
        // the lone A to 0A.
        if (f[1] == '0' && f[2] == '2') {
            digits.least = 2;
            f += 2;
        }
        const bool wide = f[1] == 'l' && f[2] == 'l';
        f += wide ? 3 : 1;
        digits.whole_word = wide && *f == 'u';
        const Value& value = *next++;
        switch (*f) {
        case 'X':
            digits.base = 16;
            number(value.number, digits);
            break;
        case 'c':
            put(static_cast<char>(value.number));
            break;
        case 's':
            for (const char* text = value.text; *text != '\0'; ++text) {
                put(*text);
            }
            break;
        default:
            number(value.number, digits);
            break;
        }
    }
}
