// Every reading over one file: the colours where those that take it agree, never a choice
// between two.
#include <cstring>

#include "meant_colours.h"
#include "text_reading.h"

namespace {

// The length is stored because some signatures hold zero bytes, at which a string function would
// stop: "II*\0" counts 4.
struct Signature {
    const char* bytes;
    std::size_t length;
    Refusal kind;
};

// Files that are plainly something else, told by their first bytes.
constexpr Signature kSignatures[] = {
    {"\x89PNG\r\n\x1a\n", 8, Refusal::image},
    {"GIF87a", 6, Refusal::image},
    {"GIF89a", 6, Refusal::image},
    {"\xff\xd8\xff", 3, Refusal::image},
    {"II*\0", 4, Refusal::image},
    {"MM\0*", 4, Refusal::image},
    {"PK\x03\x04", 4, Refusal::archive},
    {"PK\x05\x06", 4, Refusal::archive},
    {"\x1f\x8b", 2, Refusal::archive},
    {"7z\xbc\xaf\x27\x1c", 6, Refusal::archive},
    {"Rar!\x1a\x07", 6, Refusal::archive},
    {"\xfd" "7zXZ\0", 6, Refusal::archive},
    {"\x7f" "ELF", 4, Refusal::executable},
    {"\xfe\xed\xfa\xce", 4, Refusal::executable},
    {"\xfe\xed\xfa\xcf", 4, Refusal::executable},
    {"\xce\xfa\xed\xfe", 4, Refusal::executable},
    {"\xcf\xfa\xed\xfe", 4, Refusal::executable},
    {"\0asm", 4, Refusal::executable},
};

// The size is compared first, so memcmp does not read past the end of a short file.
bool starts_with(const unsigned char* bytes, std::size_t size, const char* text, std::size_t length) {
    return size >= length && std::memcmp(bytes, text, length) == 0;
}

bool foreign_file(const unsigned char* bytes, std::size_t size, Refusal& kind) {
    for (const Signature& signature : kSignatures) {
        if (starts_with(bytes, size, signature.bytes, signature.length)) {
            kind = signature.kind;
            return true;
        }
    }
    // A bitmap's reserved fields are zero, which keeps a text that begins with "BM" apart; a
    // Windows program's "MZ" is told by the "PE" header that it points to.
    if (starts_with(bytes, size, "BM", 2) && size >= 10 && (bytes[6] | bytes[7] | bytes[8] | bytes[9]) == 0) {
        kind = Refusal::image;
        return true;
    }
    // "RIFF" alone is not enough to turn a file away, because palettes come in that container too
    // and read_riff_colours has yet to see them. Only the form type at byte 8 marks an image.
    if (starts_with(bytes, size, "RIFF", 4) && size >= 12 && std::memcmp(bytes + 8, "WEBP", 4) == 0) {
        kind = Refusal::image;
        return true;
    }
    if (starts_with(bytes, size, "MZ", 2) && size >= 64) {
        // The offset is stored little-endian: 80 00 00 00 is 128, so the file needs at least 132
        // bytes. Comparing pe with size - 4 avoids a sum that could overflow, and size - 4 cannot
        // wrap because size is at least 64 here.
        const std::size_t pe = static_cast<std::size_t>(bytes[60]) | static_cast<std::size_t>(bytes[61]) << 8 |
                               static_cast<std::size_t>(bytes[62]) << 16 | static_cast<std::size_t>(bytes[63]) << 24;
        if (pe <= size - 4 && starts_with(bytes + pe, size - pe, "PE\0\0", 4)) {
            kind = Refusal::executable;
            return true;
        }
    }
    return false;
}

// Only the colours and their order count; source, encoding and noted changes may differ. The
// counts are compared first, so both arrays are filled as far as memcmp looks.
bool same_colours(const MeantColours& a, const MeantColours& b) {
    return a.count == b.count &&
           std::memcmp(a.rgb, b.rgb, static_cast<std::size_t>(a.count) * sizeof a.rgb[0]) == 0;
}

using Reading = bool (*)(const unsigned char*, std::size_t, MeantColours&, Refused&);

// The order matters where several readings agree: `out` keeps the source and changes of the first
// that takes the file.
constexpr Reading kReadings[] = {read_riff_colours,      read_adobe_table_colours, read_gimp_colours,
                                 read_paint_net_colours, read_hex_list_colours,    read_jasc_colours};

}  // namespace

bool read_meant_colours(const unsigned char* bytes, std::size_t size, MeantColours& out, Refused& why) {
    out = MeantColours{};
    why = Refused{};
    Refusal kind = Refusal::other_format;
    // The three refusals before any reading runs carry jasc_pal as their source and 0 as their
    // line.
    if (size > kMostFixBytes) {
        return refuse(why, ColourSource::jasc_pal, Refusal::too_large, 0);
    }
    if (size == 0) {
        return refuse(why, ColourSource::jasc_pal, Refusal::empty, 0);
    }
    if (foreign_file(bytes, size, kind)) {
        return refuse(why, ColourSource::jasc_pal, kind, 0);
    }
    bool taken = false;
    // Where no reading takes the file, the refusal of the one that read furthest into it.
    Refused furthest{};
    MeantColours colours;
    Refused refused;
    for (const Reading reading : kReadings) {
        if (reading(bytes, size, colours, refused)) {
            if (!taken) {
                // Later readings are still run after this, since one that takes the file with
                // other colours makes it ambiguous.
                out = colours;
                taken = true;
            } else if (!same_colours(out, colours)) {
                // `why` names both readings, the first in source and the second in other. `out`
                // still holds the first one's colours, so the caller must go by the return value.
                refuse(why, out.source, Refusal::ambiguous, 0);
                why.other = colours.source;
                return false;
            }
        } else if (refused.reason != Refusal::other_format &&
                   (furthest.reason == Refusal::other_format || refused.line > furthest.line)) {
            furthest = refused;
        }
    }
    if (taken) {
        // Refusals by the other readings went to `refused`, so `why` is still as it was cleared at
        // the start.
        return true;
    }
    why = furthest;
    // other_format speaks for one reading; for the file as a whole it becomes not_a_palette.
    if (why.reason == Refusal::other_format) {
        why.reason = Refusal::not_a_palette;
    }
    return false;
}
