#include "fixed_text.h"

namespace {

struct TextOut {
    unsigned char* out;
    std::size_t room;
    std::size_t length = 0;

    void put(const char* text) {
        for (; *text != '\0'; ++text) {
            if (length < room) {
                out[length] = static_cast<unsigned char>(*text);
            }
            ++length;
        }
    }

    void number(unsigned value) {
        char digits[4] = {};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        char text[4] = {};
        for (int i = 0; i < count; ++i) {
            text[i] = digits[count - 1 - i];
        }
        put(text);
    }
};

}  // namespace

std::size_t write_fixed_text(const MeantColours& colours, unsigned char* out, std::size_t room) {
    if (colours.count < 0 || colours.count > kMostMeantColours) {
        return 0;
    }
    TextOut text{out, room};
    text.put("JASC-PAL\r\n");
    text.put("0100\r\n");
    text.number(static_cast<unsigned>(colours.count));
    text.put("\r\n");
    for (int i = 0; i < colours.count; ++i) {
        for (int c = 0; c < 3; ++c) {
            text.number(colours.rgb[i][c]);
            text.put(c < 2 ? " " : "\r\n");
        }
    }
    return text.length <= room ? text.length : 0;
}
