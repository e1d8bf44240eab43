#include "text_reading.h"

#include "view/signatures.h"

void begin_text_reading(TextReading& reading, const FileView& view) {
    reading.out = MeantColours{};
    reading.out.source = reading.source;
    reading.why = Refused{};
    reading.why.source = reading.source;
    begin_lines(reading.lines, view);
    reading.out.encoding = reading.lines.encoding;
}

bool next_text_line(TextReading& reading, LineRead& read) {
    read = next_line(reading.lines, reading.line);
    return read == LineRead::line;
}

bool end_text_reading(TextReading& reading, LineRead read) {
    switch (read) {
    case LineRead::line:
    case LineRead::end:
        break;
    case LineRead::bad_encoding:
        return refuse(reading, Refusal::bad_encoding);
    case LineRead::control_character:
    case LineRead::text_after_padding:
        // This tool's own output, or another RIFF palette, after the text.
        if (reading.claimed && line_starts_with(reading.line, 0, "RIFF")) {
            return refuse(reading, Refusal::second_palette);
        }
        if (!reading.claimed) {
            return refuse(reading, Refusal::other_format);
        }
        return refuse(reading, read == LineRead::control_character ? Refusal::control_character
                                                                   : Refusal::text_after_padding);
    }
    if (!reading.claimed) {
        return refuse(reading, Refusal::other_format);
    }
    if (reading.out.count == 0) {
        return refuse(reading, Refusal::no_colours);
    }
    if (reading.lines.padding) {
        reading.out.add(Change::padding);
    }
    if (reading.lines.no_break_space) {
        reading.out.add(Change::no_break_spaces);
    }
    const TextEncoding encoding = reading.lines.encoding;
    reading.out.shown_as_text = !is_wide(encoding) && !reading.lines.nul;
    return true;
}

bool refuse(Refused& why, ColourSource source, Refusal reason, std::uint32_t line, long long value, long long expected) {
    why = Refused{reason, source, line, value, expected};
    return false;
}

bool refuse(TextReading& reading, Refusal reason, long long value, long long expected) {
    const std::uint32_t line = reason == Refusal::other_format || reason == Refusal::no_colours ? 0 : reading.lines.line;
    return refuse(reading.why, reading.source, reason, line, value, expected);
}

bool not_a_colour_line(TextReading& reading) {
    return refuse(reading, reading.claimed ? Refusal::not_a_colour_line : Refusal::other_format);
}

void note_comment(TextReading& reading, std::size_t text_at) {
    // A comment mark with nothing behind it loses nothing and is not noted.
    if (!rest_is_blank(reading.line, text_at)) {
        reading.out.add(Change::comments);
    }
}

bool add_colour(TextReading& reading, const long long (&rgb)[3]) {
    // All three are checked as long long before any is stored, so 256 is refused with its own
    // value instead of wrapping to 0, and `out` gains no partial colour.
    for (const long long component : rgb) {
        if (component < 0 || component > 255) {
            return refuse(reading, Refusal::value_out_of_range, component);
        }
    }
    MeantColours& out = reading.out;
    if (out.count == kMostMeantColours) {
        return refuse(reading, Refusal::too_many_colours);
    }
    for (int i = 0; i < 3; ++i) {
        out.rgb[out.count][i] = static_cast<unsigned char>(rgb[i]);
    }
    ++out.count;
    return true;
}

bool is_jasc_signature(const Line& line, std::size_t from, std::size_t& after) {
    // The signature's two words, as people write them.
    if (!line_starts_with(line, from, "jasc", true)) {
        return false;
    }
    std::size_t at = from + 4;
    if (line.text[at] == '-' || line.text[at] == '_' || line.text[at] == ' ') {
        ++at;
    }
    if (!line_starts_with(line, at, "pal", true)) {
        return false;
    }
    after = at + 3;
    return true;
}

bool is_signature_line(const Line& line, std::size_t from) {
    std::size_t after = 0;
    return is_jasc_signature(line, from, after) || line_starts_with(line, from, kGimpSignature) ||
           is_paint_net_signature_line(line) || line_starts_with(line, from, "RIFF");
}

void hex_colour(const unsigned char* digits, std::size_t count, long long (&rgb)[3]) {
    for (std::size_t c = 0; c < 3; ++c) {
        rgb[c] = count == 3 ? digit_value<16>(digits[c]) * 17
                            : digit_value<16>(digits[2 * c]) * 16 + digit_value<16>(digits[2 * c + 1]);
    }
}

void hex_bytes(const unsigned char* digits, std::size_t count, unsigned (&bytes)[4]) {
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = count == 4 ? digit_value<16>(digits[i]) * 17
                              : digit_value<16>(digits[2 * i]) * 16 + digit_value<16>(digits[2 * i + 1]);
    }
}

bool add_colour_with_alpha(TextReading& reading, AlphaPlaces& alphas, const unsigned (&bytes)[4]) {
    if (!add_colour(reading, {bytes[0], bytes[1], bytes[2]})) {
        return false;
    }
    const int entry = reading.out.count - 1;
    for (int i = 0; i < 4; ++i) {
        alphas.written[entry][i] = static_cast<unsigned char>(bytes[i]);
    }
    alphas.with_alpha[entry] = true;
    if (alphas.count++ == 0) {
        alphas.first_line = reading.lines.line;
    }
    return true;
}

bool place_alphas(TextReading& reading, const AlphaPlaces& alphas) {
    if (alphas.count == 0) {
        return true;
    }
    MeantColours& out = reading.out;
    bool first_ff = true;
    bool last_ff = true;
    for (int i = 0; i < out.count; ++i) {
        first_ff = first_ff && (!alphas.with_alpha[i] || alphas.written[i][0] == 0xFF);
        last_ff = last_ff && (!alphas.with_alpha[i] || alphas.written[i][3] == 0xFF);
    }
    if (first_ff == last_ff) {
        return refuse(reading.why, reading.source, Refusal::alpha_place, alphas.first_line);
    }
    if (last_ff) {
        out.add(Change::trailing_alpha);
        return true;
    }
    out.add(Change::leading_alpha);
    for (int i = 0; i < out.count; ++i) {
        for (int c = 0; alphas.with_alpha[i] && c < 3; ++c) {
            out.rgb[i][c] = alphas.written[i][1 + c];
        }
    }
    return true;
}
