#pragma once

// What each byte of a text palette is to the reader: white space, the end of the text, or a
// digit of a base. The rules, every fast path kernel and the findings all ask here.

// A 0x1A byte ends the text wherever it stands: nothing at or after it is read.
inline constexpr unsigned char kEndOfText = 0x1A;

// White space is exactly tab, line feed, vertical tab, form feed, carriage return and space.
// NUL and the bytes from 0x80 up are not; no bytes combine into wider characters.
inline bool is_white_space(unsigned char byte) {
    return byte == ' ' || static_cast<unsigned char>(byte - '\t') <= '\r' - '\t';
}

// The digit's value in Base (8, 10 or 16), or Base or more for a byte that is no digit of it.
template <unsigned Base>
inline unsigned digit_value(unsigned char byte) {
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

// A byte that no text holds: a control character other than white space and 0x1A.
inline bool is_control_byte(unsigned char byte) {
    return (byte < 0x20 || byte == 0x7F) && !is_white_space(byte) && byte != kEndOfText;
}
