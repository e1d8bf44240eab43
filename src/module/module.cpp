// The WebAssembly module's interface to the page's script. The script writes each piece of the
// file where piece() says and calls push(), which reads it whole: the module keeps nothing of
// a piece once push() returns, so its memory is that of the largest piece, whatever the file.
// It imports nothing: its memory grows by the instruction, not by a call out.
#include <cstddef>
#include <new>

#include "core/fast_paths/fast_paths.h"
#include "findings/findings.h"

extern "C" unsigned char __heap_base;

namespace {

constexpr std::size_t kPageSize = 64 * 1024;

// Zero at load, and made a run by begin(): a record with any byte set at load would be carried
// whole in the module's data.
alignas(FindingsRun) unsigned char run_storage[sizeof(FindingsRun)];
FindingsRun& run = *reinterpret_cast<FindingsRun*>(run_storage);
constinit Findings found{};
char sentence[kSentenceRoom];
std::size_t sentence_length = 0;

// Each piece in turn, from the start of the heap.
unsigned char* const piece_bytes = &__heap_base;

bool make_room(std::size_t size) {
    const std::size_t needed = reinterpret_cast<std::size_t>(piece_bytes) + size;
    const std::size_t have = __builtin_wasm_memory_size(0) * kPageSize;
    if (needed <= have) {
        return true;
    }
    const std::size_t pages = (needed - have + kPageSize - 1) / kPageSize;
    return __builtin_wasm_memory_grow(0, pages) != static_cast<std::size_t>(-1);
}

}  // namespace

#define HUEBRIDGE_EXPORT(name) extern "C" __attribute__((export_name(name)))

HUEBRIDGE_EXPORT("begin") void begin() {
    new (run_storage) FindingsRun;
    begin_findings(run);
    found.count = 0;
}

// Where the script writes the next `size` bytes; null when memory cannot grow that far. The
// script reads addresses and sizes unsigned, since they may pass 2 to the power 31.
HUEBRIDGE_EXPORT("piece") unsigned char* piece(std::size_t size) {
    return make_room(size) ? piece_bytes : nullptr;
}

// Reads the `size` bytes written at piece(); `last` says the file ends after them. Returns
// whether the palette and its findings are complete, after which the rest of the file is not
// needed.
HUEBRIDGE_EXPORT("push") bool push(std::size_t size, bool last) {
    if (findings_bytes(run, piece_bytes, size, last)) {
        return false;
    }
    list_findings(run, found);
    return true;
}

HUEBRIDGE_EXPORT("palette") const unsigned char* palette() { return run.report.palette.bytes; }
HUEBRIDGE_EXPORT("palette_size") std::size_t palette_size() { return run.report.palette.length; }
HUEBRIDGE_EXPORT("components") const signed char* components() { return run.report.components; }
HUEBRIDGE_EXPORT("stop_kind") int stop_kind() { return static_cast<int>(run.report.stop); }
HUEBRIDGE_EXPORT("stop_byte") int stop_byte() { return run.report.stop_byte; }
// Positions go out as doubles, exact up to 2 to the power 53.
HUEBRIDGE_EXPORT("stop_offset") double stop_offset() { return static_cast<double>(run.report.stop_at.offset); }
HUEBRIDGE_EXPORT("stop_line") double stop_line() { return static_cast<double>(run.report.stop_at.line); }
HUEBRIDGE_EXPORT("stop_column") double stop_column() { return static_cast<double>(run.report.stop_at.column); }

// The findings, in their order; each sentence is written where finding_sentence() says.
HUEBRIDGE_EXPORT("finding_count") int finding_count() { return found.count; }
HUEBRIDGE_EXPORT("finding_severity") int finding_severity(int i) { return static_cast<int>(found.items[i].severity); }
HUEBRIDGE_EXPORT("finding_line") double finding_line(int i) { return static_cast<double>(found.items[i].at.line); }
HUEBRIDGE_EXPORT("finding_column") double finding_column(int i) { return static_cast<double>(found.items[i].at.column); }
HUEBRIDGE_EXPORT("finding_offset") double finding_offset(int i) { return static_cast<double>(found.items[i].at.offset); }
HUEBRIDGE_EXPORT("finding_first_entry") int finding_first_entry(int i) { return found.items[i].first_entry; }
HUEBRIDGE_EXPORT("finding_last_entry") int finding_last_entry(int i) { return found.items[i].last_entry; }
HUEBRIDGE_EXPORT("finding_sentence") const char* finding_sentence(int i) {
    sentence_length = write_sentence(found.items[i], sentence, sizeof sentence);
    return sentence;
}
HUEBRIDGE_EXPORT("finding_sentence_length") std::size_t finding_sentence_length() { return sentence_length; }

// For the tests, which compare what the module reads by its fast paths with the rules alone.
HUEBRIDGE_EXPORT("use_rules_only") void use_rules_only(bool rules_only) {
    use_scan_path(rules_only ? ScanPath::rules_only : fastest_scan_path());
}
