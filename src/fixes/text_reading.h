#pragma once

// What the text readings share: their start and end, the colours they add, and how they refuse.

#include <cstddef>
#include <cstdint>

#include "meant_colours.h"
#include "view/text_lines.h"

// A reading over the lines of a text: it claims the file once a line shows that the file is of
// its format, and from then on a line it cannot take is a refusal rather than another format.
struct TextReading {
    MeantColours& out;
    Refused& why;
    ColourSource source;
    TextLines lines;
    Line line;
    bool claimed = false;
};

void begin_text_reading(TextReading& reading, const FileView& view);

// The next line, false at the end of the text or where it stops it: then `why` says whether
// that was a refusal.
bool next_text_line(TextReading& reading, LineRead& read);

// After the last line: the refusal where the lines did not end well, or where no colour was
// read; otherwise what every text reading adds to its colours.
bool end_text_reading(TextReading& reading, LineRead read);

// Sets the reading's refusal; always false.
bool refuse(TextReading& reading, Refusal reason, long long value = 0, long long expected = 0);
bool refuse(Refused& why, ColourSource source, Refusal reason, std::uint32_t line, long long value = 0,
            long long expected = 0);

// A refusal where the file is the reading's, and another format where it has not claimed it.
bool not_a_colour_line(TextReading& reading);

// Notes a comment whose text starts at `text_at`, where it holds any.
void note_comment(TextReading& reading, std::size_t text_at);

// Adds a colour; false, refused, past the 256th or with a value outside 0 to 255.
bool add_colour(TextReading& reading, const long long (&rgb)[3]);

// Colours written with an alpha at one end, #RRGGBBAA (CSS) or #AARRGGBB (Android and .NET)
// alike, kept as written until the whole file shows which end it is: the one that is FF in
// every colour while the other end is not, so that the colours are opaque and the alpha drops
// with nothing lost. Where both ends or neither are FF throughout, the colours differ with its
// place and nothing tells it.
struct AlphaPlaces {
    unsigned char written[kMostMeantColours][4] = {};
    bool with_alpha[kMostMeantColours] = {};
    int count = 0;
    std::uint32_t first_line = 0;
};

// Adds a colour of four bytes as written, read as #RRGGBBAA until place_alphas decides which
// end its alpha is at.
bool add_colour_with_alpha(TextReading& reading, AlphaPlaces& alphas, const unsigned (&bytes)[4]);

// After the last colour: each one with an alpha read from its place, or the refusal.
bool place_alphas(TextReading& reading, const AlphaPlaces& alphas);

// The bytes of 8 hexadecimal digits, or of 4 each doubled, all of them known to be hexadecimal.
void hex_bytes(const unsigned char* digits, std::size_t count, unsigned (&bytes)[4]);

// The colour of 6 hexadecimal digits (RRGGBB), or of 3 (RGB, each digit doubled, as CSS reads
// it), all of them known to be hexadecimal.
void hex_colour(const unsigned char* digits, std::size_t count, long long (&rgb)[3]);

// Whether the line from `from` on is the first line of a text palette of a known kind, so that
// one met after the first palette's colours starts a second.
bool is_signature_line(const Line& line, std::size_t from);

// A JASC-PAL signature at `from`, in any case, with '-', '_', a space or nothing between its
// words; `after` is where it ends.
bool is_jasc_signature(const Line& line, std::size_t from, std::size_t& after);
