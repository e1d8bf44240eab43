// Colours as JSON: one array of hex strings ("#102030", "#abc", "#102030FF") or of objects of r, g and b
// (red, green and blue), their keys in any order, any other key beside them dropped. Read a
// character at a time, since minified JSON is one line longer than a line keeps, with no
// allocation: what the reading keeps of a string is a few characters.
#include <algorithm>

#include "line_numbers.h"
#include "text_reading.h"

namespace {

// What a string's start is kept of: the longest colour, "#RRGGBBAA", and so any key read.
constexpr std::size_t kStringRoom = 9;

struct Json {
    TextReading text;
    AlphaPlaces alphas;
    unsigned char c = 0;     // the current character, where `more`
    bool more = false;
    LineRead read = LineRead::end;  // why there is none
};

void advance(Json& json) {
    json.read = next_text_character(json.text.lines, json.c);
    json.more = json.read == LineRead::line;
}

void skip_white(Json& json) {
    while (json.more && (json.c == ' ' || json.c == '\t' || json.c == '\n')) {
        advance(json);
    }
}

bool not_json_colour(Json& json) {
    return refuse(json.text, Refusal::not_a_json_colour);
}

// Zeros follow what is kept of the string, so a longer word differs from it there.
struct JsonString {
    unsigned char kept[kStringRoom] = {};
    std::size_t length = 0;
    bool escaped = false;
};

// A string, from its opening quote; false where it does not close on its line.
bool read_string(Json& json, JsonString& string) {
    string = JsonString{};
    for (advance(json); json.more && json.c != '"' && json.c != '\n'; advance(json)) {
        if (json.c == '\\') {
            string.escaped = true;
            advance(json);
            if (!json.more || json.c == '\n') {
                break;
            }
        }
        if (string.length < kStringRoom) {
            string.kept[string.length] = json.c;
        }
        ++string.length;
    }
    if (!json.more || json.c != '"') {
        return not_json_colour(json);
    }
    advance(json);
    return true;
}

bool string_is(const JsonString& string, const char* word) {
    std::size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (string.kept[i] != static_cast<unsigned char>(word[i])) {
            return false;
        }
    }
    return i == string.length && !string.escaped;
}

// A number: a colour's component is a whole number from 0 to 255.
bool read_component(Json& json, long long& value) {
    const bool negative = json.c == '-';
    if (negative) {
        advance(json);
    }
    if (!json.more || !is_digit(json.c)) {
        return not_json_colour(json);
    }
    value = 0;
    for (; json.more && is_digit(json.c); advance(json)) {
        value = std::min(value * 10 + (json.c - '0'), kMostValue);
    }
    if (json.more && (json.c == '.' || json.c == 'e' || json.c == 'E')) {
        return refuse(json.text, Refusal::fraction);
    }
    if (negative && value != 0) {
        return refuse(json.text, Refusal::value_out_of_range, -value);
    }
    return value <= 255 || refuse(json.text, Refusal::value_out_of_range, value);
}

// The value of a key that is not the colour's: a string, a number, true, false or null.
bool skip_scalar(Json& json) {
    if (json.c == '{' || json.c == '[') {
        return refuse(json.text, Refusal::nested);
    }
    if (json.c == '"') {
        JsonString ignored;
        return read_string(json, ignored);
    }
    const bool starts = json.c == '-' || is_digit(json.c) || is_letter(json.c);
    while (json.more && (json.c == '-' || json.c == '+' || json.c == '.' || is_digit(json.c) || is_letter(json.c))) {
        advance(json);
    }
    return starts || not_json_colour(json);
}

// One key of an object and its value: a component, the name, or another key's value.
bool read_member(Json& json, long long (&rgb)[3], bool (&seen)[3]) {
    JsonString key;
    if (json.c != '"' || !read_string(json, key)) {
        return not_json_colour(json);
    }
    skip_white(json);
    if (!json.more || json.c != ':') {
        return not_json_colour(json);
    }
    advance(json);
    skip_white(json);
    const char* const letters[] = {"r", "g", "b"};
    const char* const words[] = {"red", "green", "blue"};
    int component = -1;
    for (int i = 0; i < 3; ++i) {
        component = string_is(key, letters[i]) || string_is(key, words[i]) ? i : component;
    }
    if (!json.more || (component >= 0 && seen[component])) {
        return not_json_colour(json);
    }
    if (component < 0) {
        json.text.out.add(string_is(key, "name") ? Change::names : Change::other_keys);
        return skip_scalar(json);
    }
    seen[component] = true;
    return read_component(json, rgb[component]);
}

// {"r": 16, "g": 32, "b": 48}, from its '{'.
bool read_object(Json& json, long long (&rgb)[3]) {
    bool seen[3] = {};
    advance(json);
    for (skip_white(json); json.more && json.c != '}';) {
        if (!read_member(json, rgb, seen)) {
            return false;
        }
        skip_white(json);
        if (json.more && json.c == ',') {
            advance(json);
            skip_white(json);
            if (json.more && json.c == '}') {
                return not_json_colour(json);
            }
        } else if (!json.more || json.c != '}') {
            return not_json_colour(json);
        }
    }
    if (!json.more || !seen[0] || !seen[1] || !seen[2]) {
        return not_json_colour(json);
    }
    advance(json);
    return true;
}

// "#RRGGBB", "RRGGBB" or "#RGB", or with an alpha, "#RRGGBBAA" or "#AARRGGBB", whose place
// the whole array shows (AlphaPlaces); the colour is added.
bool read_hex_string(Json& json) {
    JsonString string;
    if (!read_string(json, string)) {
        return false;
    }
    const bool hash = string.kept[0] == '#';
    const std::size_t digits = string.length - (hash ? 1 : 0);
    const unsigned char* const d = string.kept + (hash ? 1 : 0);
    if (string.escaped || (digits != 6 && !(hash && (digits == 3 || digits == 4 || digits == 8)))) {
        return not_json_colour(json);
    }
    for (std::size_t i = 0; i < digits; ++i) {
        if (digit_value<16>(d[i]) >= 16) {
            return not_json_colour(json);
        }
    }
    if (digits == 4 || digits == 8) {
        unsigned bytes[4] = {};
        hex_bytes(d, digits, bytes);
        return add_colour_with_alpha(json.text, json.alphas, bytes);
    }
    long long rgb[3] = {};
    hex_colour(d, digits, rgb);
    return add_colour(json.text, rgb);
}

// Where the characters ran out inside the array: the text ended too soon, or did not decode.
bool ended_inside(Json& json) {
    return json.read == LineRead::end ? not_json_colour(json) : end_text_reading(json.text, json.read);
}

bool read_array(Json& json) {
    advance(json);
    for (skip_white(json); json.more && json.c != ']';) {
        long long rgb[3] = {};
        if (json.c == '[') {
            return refuse(json.text, Refusal::nested);
        }
        const bool read = json.c == '"'   ? read_hex_string(json)
                          : json.c == '{' ? read_object(json, rgb) && add_colour(json.text, rgb)
                                          : not_json_colour(json);
        if (!read) {
            return false;
        }
        skip_white(json);
        if (json.more && json.c == ',') {
            advance(json);
            skip_white(json);
            if (json.more && json.c == ']') {
                return not_json_colour(json);
            }
        } else if (!json.more) {
            return ended_inside(json);
        } else if (json.c != ']') {
            return not_json_colour(json);
        }
    }
    if (!json.more) {
        return ended_inside(json);
    }
    advance(json);
    skip_white(json);
    return !json.more || not_json_colour(json);
}

}  // namespace

bool read_json_colours(const FileView& view, MeantColours& out, Refused& why) {
    Json json{TextReading{out, why, ColourSource::json, {}, {}}, {}};
    begin_text_reading(json.text, view);
    advance(json);
    skip_white(json);
    if (!json.more || (json.c != '[' && json.c != '{')) {
        return refuse(json.text, Refusal::other_format);
    }
    json.text.claimed = true;
    if (json.c == '{') {
        return refuse(json.text, Refusal::nested);
    }
    if (!read_array(json)) {
        return false;
    }
    return end_text_reading(json.text, json.read) && place_alphas(json.text, json.alphas);
}
