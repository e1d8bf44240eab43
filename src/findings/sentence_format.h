#pragma once

// The little formatting that the findings' sentences need.

#include <cstddef>

// One value that a sentence names: a number, or a text.
struct Value {
    long long number = 0;
    const char* text = nullptr;
};

inline Value value_of(const char* text) {
    return {0, text};
}

template <typename Number>
Value value_of(Number number) {
    return {static_cast<long long>(number), nullptr};
}

// A number as the sentence shows it: in its base, with at least so many digits.
struct Digits {
    unsigned base = 10;
    int least = 1;
    // Its 64 bits taken as unsigned, for a magnitude past what a signed number holds: set from
    // each number's format.
    bool whole_word = false;
};

// Appends to a sentence, cutting it short at its room. Its format is printf's, of which it
// knows only what the sentences use (%s, %c, %d, %lld, %llu, %u, %X and %02X), so that the page's
// module need not carry a whole printf.
struct Sentence {
    char* out;
    std::size_t room;
    std::size_t length = 0;

    void put(char c) {
        if (length + 1 < room) {
            out[length++] = c;
            out[length] = '\0';
        }
    }

    void number(long long value, Digits digits);

    template <typename... Values>
    void add(const char* format, const Values&... values) {
        const Value listed[] = {value_of(values)..., Value{}};
        add_values(format, listed);
    }

    // Out of line, and in a file of its own, so that each sentence's call stays a call: inlined,
    // the formatting would be copied into every one of them, some 14 KB more of the page's module.
    void add_values(const char* format, const Value* next);
};
