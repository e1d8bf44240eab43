// The in-memory conversion, without the process and the file system around it: a typical
// palette, and the long runs a damaged or hostile file can hold before its colours.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/conversion_driver.h"

namespace {

// 256 colours with CR LF line ends; its three components differ from each other and from
// entry to entry, and take one, two and three digits. bench/run.sh writes the same bytes.
std::string typical_palette() {
    std::string text = "JASC-PAL\r\n0100\r\n256\r\n";
    char line[32];
    for (int i = 0; i < 256; ++i) {
        std::snprintf(line, sizeof line, "%d %d %d\r\n", i * 37 % 256, (i * 91 + 17) % 256,
                      (i * 151 + 101) % 256);
        text += line;
    }
    return text;
}

constexpr std::size_t kLongRun = std::size_t{16} << 20;

// All six white-space bytes, mixed, so that no one of them gets a shortcut.
std::string white_space_run(std::size_t size) {
    static constexpr char kWhite[] = {' ', '\t', '\n', '\v', '\f', '\r'};
    std::string run(size, ' ');
    unsigned state = 1;
    for (char& c : run) {
        state = state * 1103515245u + 12345u;
        c = kWhite[(state >> 16) % sizeof kWhite];
    }
    return run;
}

std::string long_white_space() {
    return white_space_run(kLongRun) + typical_palette();
}

std::string huge_header_token() {
    const std::string palette = typical_palette();
    // The token takes the place of the signature, so two header tokens and the colours follow.
    return std::string(kLongRun, 'A') + palette.substr(palette.find('\r'));
}

struct Pieces {
    const std::string* text;
    std::size_t offset;
    std::size_t piece;
};

// Hands the text over in pieces the size of the tool's read buffer, as its reads do.
bool next_piece(TextInput& input) {
    auto& pieces = *static_cast<Pieces*>(input.source);
    const std::size_t left = pieces.text->size() - pieces.offset;
    if (left == 0) {
        return false;
    }
    const std::size_t size = left < pieces.piece ? left : pieces.piece;
    input.next = reinterpret_cast<const unsigned char*>(pieces.text->data()) + pieces.offset;
    input.end = input.next + size;
    pieces.offset += size;
    return true;
}

void convert_once(const std::string& text, std::size_t piece, RiffPalette& palette) {
    palette.length = 0;
    TextInput input;
    Pieces pieces{&text, 0, piece};
    if (piece == 0) {
        input = text_input_from_memory(text.data(), text.size());
    } else {
        input.refill = next_piece;
        input.source = &pieces;
    }
    convert_palette(input, palette);
}

RiffPalette converted(const std::string& text) {
    RiffPalette palette;
    convert_once(text, 0, palette);
    return palette;
}

const std::string typical = typical_palette();
const RiffPalette expected = converted(typical);

void convert(benchmark::State& state, const std::string& text, std::size_t piece) {
    RiffPalette palette;
    for (auto _ : state) {
        convert_once(text, piece, palette);
        benchmark::DoNotOptimize(palette.bytes);
        benchmark::ClobberMemory();
    }
    // Every input ends in the typical palette's colours, so every one converts to its bytes.
    if (palette.length != kRiffPaletteSize || std::memcmp(palette.bytes, expected.bytes, kRiffPaletteSize) != 0) {
        state.SkipWithError("the conversion differs from the typical palette's");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

const std::string white_space = long_white_space();
const std::string header_token = huge_header_token();

void typical_palette_whole(benchmark::State& state) { convert(state, typical, 0); }
void typical_palette_in_pieces(benchmark::State& state) { convert(state, typical, 64 << 10); }
void long_white_space_whole(benchmark::State& state) { convert(state, white_space, 0); }
void long_white_space_in_pieces(benchmark::State& state) { convert(state, white_space, 64 << 10); }
void huge_header_token_whole(benchmark::State& state) { convert(state, header_token, 0); }
void huge_header_token_in_pieces(benchmark::State& state) { convert(state, header_token, 64 << 10); }

}  // namespace

BENCHMARK(typical_palette_whole);
BENCHMARK(typical_palette_in_pieces);
BENCHMARK(long_white_space_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(long_white_space_in_pieces)->Unit(benchmark::kMillisecond);
BENCHMARK(huge_header_token_whole)->Unit(benchmark::kMillisecond);
BENCHMARK(huge_header_token_in_pieces)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
