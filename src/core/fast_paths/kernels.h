#pragma once

// The kernels behind fast_paths.h, one file per instruction set; dispatch.cpp picks among
// them. Each has the contract of the function of fast_paths.h that it serves.

#include "fast_paths.h"

#if defined(HUEBRIDGE_X86_FAST_PATHS)

// sse2.cpp
const unsigned char* sse2_skip_white_space(const unsigned char* p, const unsigned char* end);
const unsigned char* sse2_skip_token(const unsigned char* p, const unsigned char* end);
bool sse2_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry);

// avx2.cpp, to be called only where the processor has AVX2 and BMI.
int avx2_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room);

#endif

#if defined(HUEBRIDGE_NEON_FAST_PATHS)

// neon.cpp
const unsigned char* neon_skip_white_space(const unsigned char* p, const unsigned char* end);
const unsigned char* neon_skip_token(const unsigned char* p, const unsigned char* end);
bool neon_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry);
int neon_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room);

#endif

#if defined(HUEBRIDGE_SIMD128_FAST_PATHS)

// simd128.cpp
const unsigned char* simd128_skip_white_space(const unsigned char* p, const unsigned char* end);
const unsigned char* simd128_skip_token(const unsigned char* p, const unsigned char* end);
bool simd128_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry);
int simd128_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                               EntryRoom room);

#endif
