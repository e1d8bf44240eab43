// The one place where the conversion's path is chosen: on x86-64 from the processor's
// features, at the first bulk reading; on 64-bit Arm and WebAssembly by the build.
#include "kernels.h"

#if defined(HUEBRIDGE_X86_FAST_PATHS)

#include <cpuid.h>
#include <immintrin.h>

#include <atomic>

namespace {

[[gnu::target("xsave")]] bool avx2_usable() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0) {
        return false;
    }
    // The system must also save and restore the 256-bit registers.
    if ((_xgetbv(0) & 6u) != 6u) {
        return false;
    }
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) != 0 && (ebx & bit_AVX2) != 0 && (ebx & bit_BMI) != 0;
}

// -1 until chosen. Set at the first use rather than by a static constructor, which would run
// at every start of the tool.
constinit std::atomic<int> chosen{-1};

ScanPath scan_path() {
    int path = chosen.load(std::memory_order_relaxed);
    if (path < 0) {
        path = static_cast<int>(fastest_scan_path());
        chosen.store(path, std::memory_order_relaxed);
    }
    return static_cast<ScanPath>(path);
}

// Every x86-64 has SSE2, so its paths need no choice made: only the rules alone turn them off.
// One compare, as this is asked for every entry.
bool sse2_taken() {
    return chosen.load(std::memory_order_relaxed) != static_cast<int>(ScanPath::rules_only);
}

}  // namespace

ScanPath fastest_scan_path() {
    return avx2_usable() ? ScanPath::avx2 : ScanPath::sse2;
}

void use_scan_path(ScanPath path) {
    const ScanPath fastest = fastest_scan_path();
    chosen.store(static_cast<int>(path < fastest ? path : fastest), std::memory_order_relaxed);
}

const unsigned char* fast_skip_white_space(const unsigned char* p, const unsigned char* end) {
    return sse2_taken() ? sse2_skip_white_space(p, end) : p;
}

const unsigned char* fast_skip_token(const unsigned char* p, const unsigned char* end) {
    return sse2_taken() ? sse2_skip_token(p, end) : p;
}

bool fast_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    return sse2_taken() && sse2_read_entry(next, end, entry);
}

int fast_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room) {
    return scan_path() == ScanPath::avx2 ? avx2_read_plain_entries(next, end, last, room) : -1;
}

#endif

#if defined(HUEBRIDGE_NEON_FAST_PATHS)

#include <atomic>

namespace {

// Every 64-bit Arm processor has NEON, so only the rules alone turn its kernel off. A relaxed
// load of it is a plain load.
constinit std::atomic<bool> neon_taken{true};

bool neon_on() {
    return neon_taken.load(std::memory_order_relaxed);
}

}  // namespace

ScanPath fastest_scan_path() {
    return ScanPath::neon;
}

void use_scan_path(ScanPath path) {
    neon_taken.store(path != ScanPath::rules_only, std::memory_order_relaxed);
}

const unsigned char* fast_skip_white_space(const unsigned char* p, const unsigned char* end) {
    return neon_on() ? neon_skip_white_space(p, end) : p;
}

const unsigned char* fast_skip_token(const unsigned char* p, const unsigned char* end) {
    return neon_on() ? neon_skip_token(p, end) : p;
}

bool fast_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    return neon_on() && neon_read_entry(next, end, entry);
}

int fast_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room) {
    return neon_on() ? neon_read_plain_entries(next, end, last, room) : -1;
}

#endif

#if defined(HUEBRIDGE_SIMD128_FAST_PATHS)

namespace {

// A module runs on one thread, and only the rules alone turn its kernel off.
constinit bool simd128_taken = true;

}  // namespace

ScanPath fastest_scan_path() {
    return ScanPath::simd128;
}

void use_scan_path(ScanPath path) {
    simd128_taken = path != ScanPath::rules_only;
}

const unsigned char* fast_skip_white_space(const unsigned char* p, const unsigned char* end) {
    return simd128_taken ? simd128_skip_white_space(p, end) : p;
}

const unsigned char* fast_skip_token(const unsigned char* p, const unsigned char* end) {
    return simd128_taken ? simd128_skip_token(p, end) : p;
}

bool fast_read_entry(const unsigned char*& next, const unsigned char* end, PaletteEntry& entry) {
    return simd128_taken && simd128_read_entry(next, end, entry);
}

int fast_read_plain_entries(const unsigned char*& next, const unsigned char* end, PaletteEntry& last,
                            EntryRoom room) {
    return simd128_taken ? simd128_read_plain_entries(next, end, last, room) : -1;
}

#endif
