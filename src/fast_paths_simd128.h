#pragma once

// The WebAssembly kernel behind fast_paths.h; fast_paths.cpp calls it. Each function has the
// contract of the function of fast_paths.h that it serves.

#include "fast_paths.h"

#if defined(HUEBRIDGE_SIMD128_FAST_PATHS)

const unsigned char* simd128_skip_white_space(const unsigned char* p, const unsigned char* end);
const unsigned char* simd128_skip_token(const unsigned char* p, const unsigned char* end);
bool simd128_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry);
int simd128_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                               unsigned char* bytes, int count);

#endif
