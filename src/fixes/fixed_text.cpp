#include "fixed_text.h"

namespace {

// Writes `text` at `out` from `length` on, as far as `room` allows, counting every byte.
void put(unsigned char* out, std::size_t room, std::size_t& length, const char* text) {
    for (; *text != '\0'; ++text, ++length) {
        if (length < room) {
            out[length] = static_cast<unsigned char>(*text);
        }
    }
}

// A number of at most three digits, as text.
struct Digits {
    char text[4] = {};
};

Digits decimal(unsigned value) {
    Digits digits;
    const int count = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    for (int i = count - 1; i >= 0; --i, value /= 10) {
        digits.text[i] = static_cast<char>('0' + value % 10);
    }
    return digits;
}

}  // namespace

std::size_t write_fixed_text(const MeantColours& colours, unsigned char* out, std::size_t room) {
    if (colours.count < 0 || colours.count > kMostMeantColours) {
        return 0;
    }
    std::size_t length = 0;
    put(out, room, length, "JASC-PAL\r\n");
    put(out, room, length, "0100\r\n");
    put(out, room, length, decimal(static_cast<unsigned>(colours.count)).text);
    put(out, room, length, "\r\n");
    for (int i = 0; i < colours.count; ++i) {
        for (int c = 0; c < 3; ++c) {
            put(out, room, length, decimal(colours.rgb[i][c]).text);
            put(out, room, length, c < 2 ? " " : "\r\n");
        }
    }
    return length <= room ? length : 0;
}
