// The fix over every variant of every format, for colour lists drawn at random from a fixed
// seed: where the variant's bytes tell its colours, the fix gives exactly those, in order (or
// finds nothing to fix, the file converting to them as it is); where they do not, it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/conversion.h"
#include "fix_support.h"
#include "palette_formats.h"

namespace {

namespace pf = palette_formats;
using pf::Rgb;
using pf::Variant;

// Which values a list is drawn from: any, or those that make one doubt or another show.
enum class Draw { any, printable, octal_digits, index_reds, opaque_reds, dark };

std::vector<unsigned char> pool_of(Draw draw) {
    std::vector<unsigned char> pool;
    for (int v = 0; v < 256; ++v) {
        const bool printable = v >= 0x20 && v < 0x7F;
        const bool octal_digits = v < 100 && v % 10 < 8 && v / 10 < 8;
        if (draw == Draw::printable ? printable : draw == Draw::octal_digits ? octal_digits : true) {
            pool.push_back(static_cast<unsigned char>(v));
        }
    }
    return pool;
}

// Values as distinct as the pool allows: across the whole list where it holds enough, else
// within each component; with the pool's edges (0 and 255 for any draw) among them.
std::vector<Rgb> draw_colours(std::mt19937& random, int count, Draw draw) {
    const std::vector<unsigned char> pool = pool_of(draw);
    const auto n = static_cast<std::size_t>(count);
    auto shuffled = [&](std::size_t length) {
        std::vector<unsigned char> values;
        while (values.size() < length) {
            std::vector<unsigned char> round = pool;
            std::shuffle(round.begin(), round.end(), random);
            values.insert(values.end(), round.begin(), round.end());
        }
        values.resize(length);
        return values;
    };
    std::vector<Rgb> colours(n);
    if (3 * n <= pool.size()) {
        std::vector<unsigned char> values = shuffled(3 * n);
        // The edges, each at a place of its own, where they were not drawn.
        for (const unsigned char edge : {pool.front(), pool.back()}) {
            if (std::find(values.begin(), values.end(), edge) == values.end()) {
                std::size_t at = random() % values.size();
                if (values[at] == (edge == pool.front() ? pool.back() : pool.front())) {
                    at = (at + 1) % values.size();
                }
                values[at] = edge;
            }
        }
        for (std::size_t i = 0; i < 3 * n; ++i) {
            colours[i / 3][i % 3] = values[i];
        }
    } else {
        for (std::size_t c = 0; c < 3; ++c) {
            const std::vector<unsigned char> values = shuffled(n);
            for (std::size_t i = 0; i < n; ++i) {
                colours[i][c] = values[i];
            }
        }
    }
    if (draw == Draw::dark) {
        // Values of 0 to 63, as a DOS program's 6-bit palette holds them.
        for (Rgb& colour : colours) {
            for (unsigned char& value : colour) {
                value = static_cast<unsigned char>(value % 64);
            }
        }
    }
    if (draw == Draw::index_reds || draw == Draw::opaque_reds) {
        const bool from_1 = (random() & 1u) != 0;
        for (std::size_t i = 0; i < n; ++i) {
            colours[i][0] = draw == Draw::opaque_reds ? 255 : static_cast<unsigned char>(std::min<std::size_t>(i + from_1, 255));
        }
    }
    return colours;
}

struct Drawn {
    std::vector<Rgb> colours;
    std::string how;
};

std::vector<Drawn> draws() {
    std::mt19937 random(20270102);
    std::vector<Drawn> lists;
    const Draw kinds[] = {Draw::any, Draw::printable, Draw::octal_digits, Draw::index_reds, Draw::opaque_reds, Draw::dark};
    const char* const kind_names[] = {"any", "printable", "octal digits", "index reds", "opaque reds", "dark"};
    const int fixed_counts[] = {1, 2, 3, 16, 85, 86, 186, 255, 256};
    for (int k = 0; k < 6; ++k) {
        std::vector<int> counts(std::begin(fixed_counts), std::end(fixed_counts));
        for (int i = 0; i < (kinds[k] == Draw::any ? 24 : 4); ++i) {
            counts.push_back(1 + static_cast<int>(random() % 256));
        }
        for (const int count : counts) {
            lists.push_back({draw_colours(random, count, kinds[k]), std::string(kind_names[k]) + ", " +
                                                                        std::to_string(count) + " colours"});
        }
    }
    return lists;
}

const std::vector<Drawn>& the_draws() {
    static const std::vector<Drawn> lists = draws();
    return lists;
}

std::string colour_text(const unsigned char* rgb) {
    return std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " + std::to_string(rgb[2]);
}

// What huebridge itself makes of a file the checker finds nothing to fix in: its 256 entries.
bool converts_to(const std::string& bytes, const std::vector<Rgb>& meant, std::string& wrong) {
    static Conversion conversion;
    begin_conversion(conversion);
    TextInput input = text_input_from_memory(bytes.data(), bytes.size());
    convert(conversion, input);
    for (int i = 0; i < kPaletteEntries; ++i) {
        const unsigned char* entry = entry_bytes(conversion.palette, i);
        const Rgb& want = meant[std::min<std::size_t>(static_cast<std::size_t>(i), meant.size() - 1)];
        if (entry[0] != want[0] || entry[1] != want[1] || entry[2] != want[2]) {
            wrong = "nothing to fix, yet entry " + std::to_string(i) + " converts to " + colour_text(entry) +
                    " for " + colour_text(want.data());
            return false;
        }
    }
    return true;
}

// Why the fix of a written file is wrong, or empty where it is right.
std::string fault_of(const pf::Written& written) {
    static MeantColours meant;
    static Refused why;
    const auto* bytes = reinterpret_cast<const unsigned char*>(written.bytes.data());
    const FixPlan plan = plan_fix_of(bytes, written.bytes.size(), meant, why);
    char sentence[kFixSentenceRoom];
    std::string wrong;
    // A file that huebridge already reads as meant needs no fix, certain or not; nor does a
    // table that is a clean text palette too.
    if (plan == FixPlan::nothing_to_fix && written.also_text) {
        return "";
    }
    if (plan == FixPlan::nothing_to_fix) {
        converts_to(written.bytes, written.meant, wrong);
        return wrong;
    }
    const bool read_as_text = written.also_text && meant.source != ColourSource::adobe_table;
    if (!written.certain) {
        if (plan == FixPlan::refused || (plan == FixPlan::fixed && read_as_text)) {
            return "";
        }
        write_fix_sentence(meant, sentence, sizeof sentence);
        return std::string("fixed, though ") + written.doubt + ": " + sentence;
    }
    if (plan == FixPlan::refused) {
        write_refusal_sentence(why, sentence, sizeof sentence);
        return "refused at line " + std::to_string(why.line) + ": " + sentence;
    }
    if (static_cast<std::size_t>(meant.count) != written.meant.size()) {
        return std::to_string(meant.count) + " colours fixed for " + std::to_string(written.meant.size());
    }
    for (int i = 0; i < meant.count; ++i) {
        const Rgb& want = written.meant[static_cast<std::size_t>(i)];
        if (!std::equal(want.begin(), want.end(), meant.rgb[i])) {
            return "colour " + std::to_string(i) + " fixed as " + colour_text(meant.rgb[i]) + " for " +
                   colour_text(want.data());
        }
    }
    return "";
}

// Every variant from `first` to `last`, in every encoding where it is text, over every list
// drawn; each way it goes wrong is reported once, with the first list it went wrong for and
// how many lists it went wrong for. Returns how many files were written with each doubt, and
// as "certain" with none, so that a test can hold the draws to making each doubt show.
std::map<std::string, int> check_variants(Variant first, Variant last) {
    std::map<std::string, int> written_with;
    for (int v = static_cast<int>(first); v <= static_cast<int>(last); ++v) {
        const auto variant = static_cast<Variant>(v);
        const int encodings = pf::is_text(variant) ? pf::kEncodings : 1;
        for (int e = 0; e < encodings; ++e) {
            const auto encoding = static_cast<pf::Encoding>(e);
            std::map<std::string, int> faults;
            std::string first_fault;
            for (const Drawn& drawn : the_draws()) {
                const pf::Written written = pf::write_palette(drawn.colours, variant, encoding);
                const std::string kind = written.certain ? "certain" : written.doubt;
                ++written_with[kind];
                const std::string fault = fault_of(written);
                if (!fault.empty() && faults[kind]++ == 0) {
                    first_fault += "\n  " + drawn.how + ": " + fault;
                }
            }
            for (const auto& [kind, lists] : faults) {
                ADD_FAILURE() << pf::variant_name(variant) << ", " << pf::encoding_name(encoding) << " (" << kind
                              << "): wrong for " << lists << " of " << the_draws().size() << " lists" << first_fault;
            }
        }
    }
    EXPECT_GT(written_with["certain"], 0);
    return written_with;
}

TEST(FormatsProperty, Gimp) {
    check_variants(Variant::gimp_as_saved, Variant::gimp_names);
}

TEST(FormatsProperty, PaintNet) {
    check_variants(Variant::paint_net_as_saved, Variant::paint_net_comments);
}

TEST(FormatsProperty, HexLists) {
    check_variants(Variant::hex_hash_upper, Variant::hex_comments);
}

TEST(FormatsProperty, ColourTables) {
    auto written = check_variants(Variant::table_768, Variant::table_772_transparent);
    EXPECT_GT(written["a colour table of text bytes alone, which could be a text"], 0);
    EXPECT_GT(written["a colour table of values no higher than 63, 6-bit or very dark"], 0);
}

TEST(FormatsProperty, RiffPalettes) {
    auto written = check_variants(Variant::riff_as_written, Variant::riff_explicit_reserved);
    EXPECT_GT(written["entries that are indexes into the system palette"], 0);
}

TEST(FormatsProperty, JascPalByHand) {
    auto written = check_variants(Variant::jasc_as_written, Variant::jasc_everything);
    EXPECT_GT(written["zero-padded numbers that could be octal"], 0);
    EXPECT_GT(written["four numbers whose fourth could be an alpha, or whose first an index"], 0);
}

}  // namespace
