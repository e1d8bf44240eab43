// Checks what holds for any input bytes at all: the palette is well formed, and it is the same
// whichever way the bytes reach the reader, however often they are converted, and whichever
// fast paths read them: each path reads what the rules alone read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "core/conversion_driver.h"
#include "core/fast_paths/fast_paths.h"
#include "findings/findings.h"
#include "fixes/fix_diff.h"
#include "fixes/fixed_text.h"
#include "fixes/file_check.h"
#include "fix_support.h"
#include "palette_formats.h"

namespace {

constexpr unsigned char kHeader[24] = {
    'R', 'I', 'F', 'F',
    0x14, 0x04, 0x00, 0x00,  // 1044: the file less 8
    'P', 'A', 'L', ' ',
    'd', 'a', 't', 'a',
    0x08, 0x04, 0x00, 0x00,  // 1032: from the version to the end
    0x00, 0x03,              // version
    0x00, 0x01,              // 256 entries
};

void require(bool holds, const char* property) {
    if (!holds) {
        (void)std::fprintf(stderr, "fuzz_convert: violated: %s\n", property);
        std::abort();
    }
}

// How a source cuts the input into pieces.
enum class Cut { whole, single_bytes, by_input_bytes, by_hash };

// Hands the input to the reader piece by piece. Each piece is copied into a block of exactly
// its size, freed at the next refill, so that AddressSanitizer catches a read past a piece or
// through a pointer kept from an earlier one.
struct PieceSource {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    Cut cut = Cut::whole;
    std::uint64_t state = 0;
    std::size_t offset = 0;
    std::size_t pieces = 0;
    std::size_t first_end_of_text = 0;  // offset of the first 0x1A, or size
    bool exhausted = false;
    std::unique_ptr<unsigned char[]> piece;
};

std::size_t next_piece_size(PieceSource& source) {
    const std::size_t left = source.size - source.offset;
    std::size_t size = left;
    switch (source.cut) {
    case Cut::whole:
        break;
    case Cut::single_bytes:
        size = 1;
        break;
    case Cut::by_input_bytes:
        // Sizes the fuzzer steers directly, from 1 to 96: across the 16-byte blocks and the
        // 64-byte windows of the fast paths.
        size = 1 + source.data[source.pieces % source.size] % 96u;
        break;
    case Cut::by_hash: {
        source.state ^= source.state << 13;
        source.state ^= source.state >> 7;
        source.state ^= source.state << 17;
        // Mostly short odd pieces, now and then a long one.
        size = (source.state & 7u) == 0 ? 1 + (source.state >> 8) % 1024u : 1 + 2 * ((source.state >> 8) % 12u);
        break;
    }
    }
    return size < left ? size : left;
}

bool refill_piece(TextInput& input) {
    auto& source = *static_cast<PieceSource*>(input.source);
    require(!source.exhausted, "no refill after the source has reported its end");
    require(source.offset <= source.first_end_of_text, "nothing after a 0x1A byte is asked for");
    source.piece.reset();
    if (source.offset == source.size) {
        source.exhausted = true;
        return false;
    }
    const std::size_t size = next_piece_size(source);
    source.piece = std::make_unique<unsigned char[]>(size);
    std::memcpy(source.piece.get(), source.data + source.offset, size);
    source.offset += size;
    ++source.pieces;
    input.next = source.piece.get();
    input.end = source.piece.get() + size;
    return true;
}

TextInput text_input_from_pieces(PieceSource& source) {
    TextInput input;
    input.refill = refill_piece;
    input.source = &source;
    return input;
}

PieceSource make_source(const unsigned char* data, std::size_t size, Cut cut) {
    PieceSource source;
    source.data = data;
    source.size = size;
    source.cut = cut;
    const void* end_of_text = size == 0 ? nullptr : std::memchr(data, 0x1A, size);
    source.first_end_of_text = end_of_text == nullptr ? size : static_cast<std::size_t>(
        static_cast<const unsigned char*>(end_of_text) - data);
    // FNV-1a of the input seeds the piece sizes, so a replayed input is cut the same way.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ data[i]) * 0x100000001b3u;
    }
    source.state = hash | 1u;
    return source;
}

// Every component at full width and what read_entry returned, entry by entry: more than the
// low 8 bits that reach the palette.
struct Trace {
    PaletteEntry entries[kPaletteEntries];
    int results[kPaletteEntries];
};

bool same(const Trace& a, const Trace& b) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        const PaletteEntry& x = a.entries[i];
        const PaletteEntry& y = b.entries[i];
        if (x.red != y.red || x.green != y.green || x.blue != y.blue || a.results[i] != b.results[i]) {
            return false;
        }
    }
    return true;
}

void trace_entries(TextInput& input, Trace& trace) {
    PaletteEntry entry;
    skip_header(input);
    bool ended = false;
    for (int i = 0; i < kPaletteEntries; ++i) {
        const PaletteEntry before = entry;
        const int result = read_entry(input, entry);
        require(result >= -1 && result <= 3, "read_entry returns -1 to 3");
        require(!ended || result == -1, "an ended input stays ended");
        ended = result == -1;
        const int assigned = result < 0 ? 0 : result;
        require(assigned > 0 || entry.red == before.red, "red not read keeps its value");
        require(assigned > 1 || entry.green == before.green, "green not read keeps its value");
        require(assigned > 2 || entry.blue == before.blue, "blue not read keeps its value");
        trace.entries[i] = entry;
        trace.results[i] = result;
    }
}

void check_palette(const RiffPalette& palette, const Trace& trace) {
    require(palette.length == kRiffPaletteSize, "the palette is 1052 bytes");
    require(std::memcmp(palette.bytes, kHeader, sizeof kHeader) == 0, "the 24-byte header is constant");
    for (int i = 0; i < kPaletteEntries; ++i) {
        const unsigned char* const bytes = palette.bytes + sizeof kHeader + 4 * static_cast<std::size_t>(i);
        const PaletteEntry& entry = trace.entries[i];
        require(bytes[0] == (static_cast<std::uint32_t>(entry.red) & 0xFFu), "red is written as its low 8 bits");
        require(bytes[1] == (static_cast<std::uint32_t>(entry.green) & 0xFFu), "green is written as its low 8 bits");
        require(bytes[2] == (static_cast<std::uint32_t>(entry.blue) & 0xFFu), "blue is written as its low 8 bits");
        require(bytes[3] == 0, "every flags byte is 0");
    }
    const unsigned char* const trailer = palette.bytes + kRiffPaletteSize - 4;
    require(trailer[0] == 0 && trailer[1] == 0 && trailer[2] == 0 && trailer[3] == 0,
            "the palette ends with four zero bytes");
}

// Converts from a buffer holding other bytes each time, so that a byte left unwritten shows.
void convert_into(TextInput input, Conversion& conversion, unsigned char fill) {
    begin_conversion(conversion);
    std::memset(conversion.palette.bytes + conversion.palette.length, fill,
                sizeof conversion.palette.bytes - conversion.palette.length);
    convert(conversion, input);
}

bool same(const Findings& a, const Findings& b) {
    if (a.count != b.count) {
        return false;
    }
    for (int i = 0; i < a.count; ++i) {
        const Finding& x = a.items[i];
        const Finding& y = b.items[i];
        char x_sentence[kSentenceRoom];
        char y_sentence[kSentenceRoom];
        write_sentence(x, x_sentence, sizeof x_sentence);
        write_sentence(y, y_sentence, sizeof y_sentence);
        if (x.kind != y.kind || x.severity != y.severity || x.at.offset != y.at.offset || x.at.line != y.at.line ||
            x.at.column != y.at.column || x.first_entry != y.first_entry || x.last_entry != y.last_entry ||
            std::strcmp(x_sentence, y_sentence) != 0) {
            return false;
        }
    }
    return true;
}

Conversion first;
Conversion again;
Conversion cut;
Trace first_trace;
Trace cut_trace;
FileCheck whole_check;
FileCheck cut_check;
FileCheck fixed_check;

// Feeds the input to a file's check in pieces cut as `how` says, each in a block of exactly its
// size, until it wants no more.
void check_in_pieces(const unsigned char* data, std::size_t size, Cut how, FileCheck& check) {
    PieceSource pieces = make_source(data, size, how);
    begin_file_check(check);
    for (bool done = false; !done;) {
        const std::size_t from = pieces.offset;
        if (from < size) {
            pieces.offset += next_piece_size(pieces);
            ++pieces.pieces;
        }
        const bool last = pieces.offset == size;
        const std::size_t piece_size = pieces.offset - from;
        const auto piece = std::make_unique<unsigned char[]>(piece_size);
        if (piece_size > 0) {
            std::memcpy(piece.get(), data + from, piece_size);
        }
        done = check_file_piece(check, piece.get(), piece_size, last);
        require(!last || done, "the end of the input decides the check");
    }
    require(check.view.run.bytes_read <= size, "reading stops within the input");
}

unsigned char fixed_text[kFixedTextRoom];
DiffScratch diff_scratch;
char diff[64 * 1024];

// What --fix would write for the input: a palette that converts to exactly the colours meant,
// in which the checker finds nothing but the note on fewer than 256 colours, and which needs no
// fix of its own; and a diff to it that never fails but for its room.
void check_fix(const unsigned char* data, std::size_t size) {
    if (whole_check.plan != FixPlan::fixed) {
        return;
    }
    const MeantColours& meant = whole_check.meant;
    require(meant.count > 0 && meant.count <= kPaletteEntries, "a fix holds 1 to 256 colours");
    const std::size_t length = write_fixed_text(meant, fixed_text, sizeof fixed_text);
    require(length > 0, "the fixed text fits its room");
    begin_file_check(fixed_check);
    require(check_file_piece(fixed_check, fixed_text, length, true), "the fixed text decides its check");
    const Findings& fixed_findings = fixed_check.findings;
    for (int i = 0; i < fixed_findings.count; ++i) {
        require(fixed_findings.items[i].kind == FindingKind::fewer_than_256_colours, "the fix is clean to the checker");
    }
    for (int i = 0; i < kPaletteEntries; ++i) {
        const unsigned char* const entry = entry_bytes(fixed_check.view.run.conversion.palette, i);
        const unsigned char* const colour = meant.rgb[i < meant.count ? i : meant.count - 1];
        require(entry[0] == colour[0] && entry[1] == colour[1] && entry[2] == colour[2],
                "the fix converts to the colours meant, the last carried over");
    }
    require(fixed_check.plan == FixPlan::nothing_to_fix, "a fixed palette needs no fix");
    DiffBuffer buffer{diff, sizeof diff};
    write_fix_diff(data, size, meant.shown_as_text, fixed_text, length, "a", "b", diff_scratch,
                   DiffOutput{&buffer, write_to_buffer});
}

Conversion written_conversion;
MeantColours written_meant;
Refused written_why;

// The fix of a palette that the input writes: its first byte picks the variant, its second the
// encoding of a text, its third the count of colours less one, and the bytes after them, over
// again as often as needed, the colours. Where the variant's bytes tell its colours, the fix
// gives exactly those, or finds nothing to fix in a file that converts to them; where they do
// not, it refuses.
void check_written_palette(const unsigned char* data, std::size_t size) {
    namespace pf = palette_formats;
    if (size < 4) {
        return;
    }
    const auto variant = static_cast<pf::Variant>(data[0] % pf::kVariants);
    const auto encoding = pf::is_text(variant) ? static_cast<pf::Encoding>(data[1] % pf::kEncodings)
                                               : pf::Encoding::as_written;
    std::vector<pf::Rgb> colours(std::size_t{1} + data[2]);
    for (std::size_t i = 0; i < 3 * colours.size(); ++i) {
        colours[i / 3][i % 3] = data[3 + i % (size - 3)];
    }
    const pf::Written written = pf::write_palette(colours, variant, encoding);
    const auto* bytes = reinterpret_cast<const unsigned char*>(written.bytes.data());
    const FixPlan plan = plan_fix_of(bytes, written.bytes.size(), written_meant, written_why);
    // A table whose bytes could be text may be a clean text palette too.
    if (plan == FixPlan::nothing_to_fix && written.also_text) {
        return;
    }
    if (plan == FixPlan::nothing_to_fix) {
        begin_conversion(written_conversion);
        TextInput input = text_input_from_memory(bytes, written.bytes.size());
        convert(written_conversion, input);
        for (int i = 0; i < kPaletteEntries; ++i) {
            const unsigned char* const entry = entry_bytes(written_conversion.palette, i);
            const pf::Rgb& colour = written.meant[std::min(static_cast<std::size_t>(i), written.meant.size() - 1)];
            require(entry[0] == colour[0] && entry[1] == colour[1] && entry[2] == colour[2],
                    "a written palette with nothing to fix converts to its colours");
        }
        return;
    }
    const bool read_as_text = written.also_text && written_meant.source != ColourSource::adobe_table;
    if (!written.certain) {
        require(plan == FixPlan::refused || (plan == FixPlan::fixed && read_as_text),
                "the fix refuses a written palette whose colours are not certain, or reads a text in it");
        return;
    }
    require(plan == FixPlan::fixed, "the fix takes a written palette whose colours are certain");
    require(static_cast<std::size_t>(written_meant.count) == written.meant.size(),
            "the fix of a written palette gives as many colours as it holds");
    for (int i = 0; i < written_meant.count; ++i) {
        const pf::Rgb& colour = written.meant[static_cast<std::size_t>(i)];
        require(std::equal(colour.begin(), colour.end(), written_meant.rgb[i]),
                "the fix of a written palette gives its colours, in order");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // What the rules alone make of the bytes, read as one piece.
    const ScanPath fastest = fastest_scan_path();
    use_scan_path(ScanPath::rules_only);
    convert_into(text_input_from_memory(data, size), first, 0x00);
    TextInput whole = text_input_from_memory(data, size);
    trace_entries(whole, first_trace);
    check_palette(first.palette, first_trace);

    convert_into(text_input_from_memory(data, size), again, 0xFF);
    require(std::memcmp(first.palette.bytes, again.palette.bytes, kRiffPaletteSize) == 0,
            "the same input gives the same palette");

    for (int path = 0; path <= static_cast<int>(fastest); ++path) {
        use_scan_path(static_cast<ScanPath>(path));
        for (const Cut how : {Cut::whole, Cut::single_bytes, Cut::by_input_bytes, Cut::by_hash}) {
            PieceSource source = make_source(data, size, how);
            convert_into(text_input_from_pieces(source), cut, static_cast<unsigned char>(0x5A + static_cast<int>(how)));
            require(std::memcmp(first.palette.bytes, cut.palette.bytes, kRiffPaletteSize) == 0,
                    "the palette depends on neither the path nor how the input is cut into pieces");

            PieceSource trace_source = make_source(data, size, how);
            TextInput input = text_input_from_pieces(trace_source);
            trace_entries(input, cut_trace);
            require(same(first_trace, cut_trace), "no number depends on the path or how the input is cut into pieces");
        }
    }
    use_scan_path(fastest);

    // Fed as the page feeds it, each piece once, in a block of exactly its size that is freed
    // after the call, with a record kept of the reading: the same palette, every entry read the
    // same, and the same findings however the input is cut.
    check_in_pieces(data, size, Cut::whole, whole_check);
    const CheckRun& whole_run = whole_check.view.run;
    require(std::memcmp(first.palette.bytes, whole_run.conversion.palette.bytes, kRiffPaletteSize) == 0,
            "the findings leave the palette as the conversion writes it");
    for (int i = 0; i < kPaletteEntries; ++i) {
        require(whole_run.record.entries[i].result == first_trace.results[i], "the record keeps what every entry read");
    }
    for (const Cut how : {Cut::single_bytes, Cut::by_input_bytes, Cut::by_hash}) {
        check_in_pieces(data, size, how, cut_check);
        const CheckRun& cut_run = cut_check.view.run;
        require(std::memcmp(first.palette.bytes, cut_run.conversion.palette.bytes, kRiffPaletteSize) == 0,
                "the findings leave the palette as the conversion writes it, however the input is cut");
        for (int i = 0; i < kPaletteEntries; ++i) {
            require(cut_run.record.entries[i].result == first_trace.results[i],
                    "fed piece by piece, every entry reads the same");
        }
        require(same(whole_check.findings, cut_check.findings),
                "the findings do not depend on how the input is cut into pieces");
        require(cut_check.view.kind == whole_check.view.kind && cut_check.view.encoding == whole_check.view.encoding,
                "the kind of a file does not depend on how it is cut into pieces");
        require(cut_check.plan == whole_check.plan &&
                    (cut_check.plan != FixPlan::fixed || (cut_check.meant.count == whole_check.meant.count &&
                                                          std::memcmp(cut_check.meant.rgb, whole_check.meant.rgb,
                                                                      sizeof cut_check.meant.rgb) == 0)),
                "the fix does not depend on how the file is cut into pieces");
    }
    check_fix(data, size);
    check_written_palette(data, size);
    return 0;
}
