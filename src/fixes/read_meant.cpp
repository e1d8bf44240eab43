// Every reading over one file: the colours where those that take it agree, never a choice
// between two. Images, archives and programs never reach here: their findings refuse a fix.
#include <cstring>

#include "meant_colours.h"
#include "text_reading.h"

namespace {

bool same_colours(const MeantColours& a, const MeantColours& b) {
    return a.count == b.count &&
           std::memcmp(a.rgb, b.rgb, static_cast<std::size_t>(a.count) * sizeof a.rgb[0]) == 0;
}

using Reading = bool (*)(const unsigned char*, std::size_t, MeantColours&, Refused&);

constexpr Reading kReadings[] = {read_riff_colours,      read_adobe_table_colours, read_gimp_colours,
                                 read_paint_net_colours, read_hex_list_colours,    read_jasc_colours};

}  // namespace

bool read_meant_colours(const unsigned char* bytes, std::size_t size, MeantColours& out, Refused& why) {
    out = MeantColours{};
    why = Refused{};
    if (size > kMostFixBytes) {
        return refuse(why, ColourSource::jasc_pal, Refusal::too_large, 0);
    }
    if (size == 0) {
        return refuse(why, ColourSource::jasc_pal, Refusal::empty, 0);
    }
    bool taken = false;
    // Where no reading takes the file, the refusal of the one that read furthest into it.
    Refused furthest{};
    MeantColours colours;
    Refused refused;
    for (const Reading reading : kReadings) {
        if (reading(bytes, size, colours, refused)) {
            if (!taken) {
                out = colours;
                taken = true;
            } else if (!same_colours(out, colours)) {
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
        return true;
    }
    why = furthest;
    if (why.reason == Refusal::other_format) {
        why.reason = Refusal::not_a_palette;
    }
    return false;
}
