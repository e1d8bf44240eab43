#pragma once

// The fast paths that the reading rules in text_palette_reader.cpp may take. Each one reads
// exactly what the rules would read from the same bytes, or reads nothing and says so; the
// rules are complete without them. x86-64 has them, 64-bit Arm in its usual little-endian
// form, and WebAssembly built with SIMD128: elsewhere, and with HUEBRIDGE_PORTABLE_SCAN, none
// is built and every function below reads nothing. dispatch.cpp chooses among the kernels,
// one file per instruction set.

#include <cstddef>

#include "core/palette_entry.h"
#include "core/riff_palette_writer.h"

#if !defined(HUEBRIDGE_PORTABLE_SCAN)
#if defined(__x86_64__)
#define HUEBRIDGE_FAST_PATHS 1
#define HUEBRIDGE_X86_FAST_PATHS 1
#elif defined(__aarch64__) && defined(__ARM_NEON) && defined(__AARCH64EL__)
// The NEON kernel reads its masks out of vector registers as little-endian words.
#define HUEBRIDGE_FAST_PATHS 1
#define HUEBRIDGE_NEON_FAST_PATHS 1
#elif defined(__wasm_simd128__)
#define HUEBRIDGE_FAST_PATHS 1
#define HUEBRIDGE_SIMD128_FAST_PATHS 1
#endif
#endif

// Which fast paths a conversion takes, from none to all; each platform has its own.
#if defined(HUEBRIDGE_X86_FAST_PATHS)
enum class ScanPath {
    rules_only,
    // Runs of white space and of token bytes a block at a time, and an entry from one block.
    sse2,
    // The above, and runs of plain lines in bulk.
    avx2,
};
#elif defined(HUEBRIDGE_NEON_FAST_PATHS)
enum class ScanPath {
    rules_only,
    // All that the x86-64 paths take, in NEON's 128-bit vectors.
    neon,
};
#elif defined(HUEBRIDGE_SIMD128_FAST_PATHS)
enum class ScanPath {
    rules_only,
    // All that the x86-64 paths take, in WebAssembly's 128-bit vectors.
    simd128,
};
#else
enum class ScanPath { rules_only };
#endif

#if defined(HUEBRIDGE_FAST_PATHS)

// The first byte in [p, end) that may not be white space: every byte before it is. Returns p
// when it reads nothing.
const unsigned char* fast_skip_white_space(const unsigned char* p, const unsigned char* end);

// The first byte in [p, end) that may be white space or 0x1A: no byte before it is. Returns p
// when it reads nothing.
const unsigned char* fast_skip_token(const unsigned char* p, const unsigned char* end);

// Reads one entry from the bytes at `next` as read_entry would, and moves `next` past it, when
// it can see all three numbers end before `end`; otherwise returns false and reads nothing.
bool fast_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry);

// read_plain_entries on the bytes [next, end): see text_palette_reader.h.
int fast_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room);

// The fastest path this processor can take. 64-bit Arm needs no detection, as every such
// processor has NEON, and WebAssembly has none: a module built with SIMD128 runs only where it
// is there. The conversion takes it unless told otherwise.
ScanPath fastest_scan_path();

// Makes the conversion take `path` from now on, or the fastest path where this processor
// cannot take `path`. For the tests and the fuzz target, which compare each path with the
// rules alone; the tool never calls it.
void use_scan_path(ScanPath path);

#else

inline const unsigned char* fast_skip_white_space(const unsigned char* p, const unsigned char*) {
    return p;
}

inline const unsigned char* fast_skip_token(const unsigned char* p, const unsigned char*) {
    return p;
}

inline bool fast_read_entry(const unsigned char*&, const unsigned char*, PaletteEntry&) {
    return false;
}

inline int fast_read_plain_entries(const unsigned char*&, const unsigned char*, PaletteEntry&, EntryRoom) {
    return -1;
}

inline ScanPath fastest_scan_path() {
    return ScanPath::rules_only;
}

inline void use_scan_path(ScanPath) {}

#endif
