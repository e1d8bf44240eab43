#pragma once

// What each byte of a text is: white space, the end of the text, a digit of a base, a letter, a
// control byte. The reading rules, every fast path kernel, the view of a file, the findings and
// the fixes all ask here.

// A 0x1A byte ends the text wherever it stands: nothing at or after it is read.
inline constexpr unsigned char kEndOfText = 0x1A;

// White space is exactly tab, line feed, vertical tab, form feed, carriage return and space.
// NUL and the bytes from 0x80 up are not; no bytes combine into wider characters.
inline bool is_white_space(unsigned char byte) {
    return byte == ' ' || static_cast<unsigned char>(byte - '\t') <= '\r' - '\t';
}

// The white space that stays inside a line: all of it but the line ends.
inline bool is_blank(unsigned char byte) {
    return is_white_space(byte) && byte != '\n' && byte != '\r';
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

inline bool is_digit(unsigned char byte) {
    return digit_value<10>(byte) < 10;
}

inline bool is_hex_digit(unsigned char byte) {
    return digit_value<16>(byte) < 16;
}

inline bool is_letter(unsigned char byte) {
    return static_cast<unsigned char>((byte | 0x20) - 'a') < 26;
}

// A letter in lower case, any other byte as it is.
inline unsigned char folded(unsigned char byte) {
    return is_letter(byte) ? static_cast<unsigned char>(byte | 0x20) : byte;
}

// A byte that no text holds: a control character other than white space and 0x1A.
inline bool is_control_byte(unsigned char byte) {
    return (byte < 0x20 || byte == 0x7F) && !is_white_space(byte) && byte != kEndOfText;
}

// What may follow a text, as old systems left it: NUL and 0x1A bytes.
inline bool is_padding(unsigned char byte) {
    return byte == 0 || byte == kEndOfText;
}
