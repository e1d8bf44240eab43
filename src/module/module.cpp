// The WebAssembly module's interface to the page's script. The script writes each piece of the
// file where piece() says and calls push(), which reads it whole: the module keeps of a piece
// only what the file's view keeps, its first bytes, so its memory is that view's and the largest
// piece's, whatever the file. Every word and sentence the page shows of a file comes from here.
// It imports nothing: its memory grows by the instruction, not by a call out.
#include <cstddef>
#include <cstring>
#include <new>

#include "core/fast_paths/fast_paths.h"
#include "fixes/file_check.h"
#include "fixes/fixed_name.h"
#include "fixes/fixed_text.h"

extern "C" unsigned char __heap_base;

namespace {

constexpr std::size_t kPageSize = 64 * 1024;

// Zero at load, and made a check by begin(): a record with any byte set at load would be carried
// whole in the module's data.
alignas(FileCheck) unsigned char check_storage[sizeof(FileCheck)];
FileCheck& check = *reinterpret_cast<FileCheck*>(check_storage);
const CheckRun& run = check.view.run;
const Findings& found = check.findings;

// The fix of the file last read: the text it writes, and that text converted, the palette the
// command line makes of it.
unsigned char fixed_text[kFixedTextRoom];
std::size_t fixed_text_length = 0;
// The fix read as the file is, for its palette and what each entry read.
alignas(CheckRun) unsigned char fixed_storage[sizeof(CheckRun)];
CheckRun& fixed = *reinterpret_cast<CheckRun*>(fixed_storage);
// A file's name in UTF-8, which the script writes here for the name of its fix.
char file_name[1024];

// The text asked for last, and its length.
char text[kSentenceRoom + 1024];
std::size_t text_size = 0;

const char* give_text(std::size_t size) {
    text_size = size;
    return text;
}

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

const Finding& finding(int i) {
    return found.items[i];
}

}  // namespace

#define HUEBRIDGE_EXPORT(name) extern "C" __attribute__((export_name(name)))

HUEBRIDGE_EXPORT("begin") void begin() {
    new (check_storage) FileCheck;
    begin_file_check(check);
    fixed_text_length = 0;
}

// Where the script writes the next `size` bytes; null when memory cannot grow that far. The
// script reads addresses and sizes unsigned, since they may pass 2 to the power 31.
HUEBRIDGE_EXPORT("piece") unsigned char* piece(std::size_t size) {
    return make_room(size) ? piece_bytes : nullptr;
}

// Reads the `size` bytes written at piece(); `last` says the file ends after them. Returns
// whether the palette, its findings and its fix are decided, after which the rest of the file
// is not needed.
HUEBRIDGE_EXPORT("push") bool push(std::size_t size, bool last) {
    if (!check_file_piece(check, piece_bytes, size, last)) {
        return false;
    }
    fixed_text_length = 0;
    if (check.plan == FixPlan::fixed) {
        fixed_text_length = write_fixed_text(check.meant, fixed_text, sizeof fixed_text);
        new (fixed_storage) CheckRun;
        begin_check(fixed);
        check_piece(fixed, fixed_text, fixed_text_length, true);
    }
    return true;
}

// The RIFF palette, the file the command line writes.
HUEBRIDGE_EXPORT("palette") const unsigned char* palette() { return run.conversion.palette.bytes; }
HUEBRIDGE_EXPORT("palette_size") std::size_t palette_size() { return run.conversion.palette.length; }
// Entry `i`'s colour as 0xRRGGBB, and how many of its components were read from the file: 3,
// fewer where the others were carried over, or -1 once the text had ended.
HUEBRIDGE_EXPORT("colour") unsigned colour(int i) {
    const unsigned char* const bytes = entry_bytes(run.conversion.palette, i);
    return static_cast<unsigned>(bytes[0]) << 16 | static_cast<unsigned>(bytes[1]) << 8 | bytes[2];
}
HUEBRIDGE_EXPORT("components_read") int components_read(int i) { return run.record.entries[i].result; }
// Positions go out as doubles, exact up to 2 to the power 53.
HUEBRIDGE_EXPORT("bytes_read") double bytes_read() { return static_cast<double>(run.bytes_read); }

// Each text below is written where text_length() then tells its size.
HUEBRIDGE_EXPORT("text_length") std::size_t text_length() { return text_size; }
HUEBRIDGE_EXPORT("summary") const char* summary() { return give_text(write_summary(found, text, sizeof text)); }

// The findings, in their order.
HUEBRIDGE_EXPORT("finding_count") int finding_count() { return found.count; }
HUEBRIDGE_EXPORT("finding_severity") const char* finding_severity(int i) {
    const char* const name = severity_name(finding(i).severity);
    std::strcpy(text, name);
    return give_text(std::strlen(name));
}
HUEBRIDGE_EXPORT("finding_sentence") const char* finding_sentence(int i) {
    const FixAdvice advice = check.plan == FixPlan::fixed ? FixAdvice::page_fix : FixAdvice::by_hand;
    return give_text(write_sentence(finding(i), text, sizeof text, advice));
}
HUEBRIDGE_EXPORT("finding_line") double finding_line(int i) { return static_cast<double>(finding(i).at.line); }
HUEBRIDGE_EXPORT("finding_column") double finding_column(int i) { return static_cast<double>(finding(i).at.column); }
HUEBRIDGE_EXPORT("finding_offset") double finding_offset(int i) { return static_cast<double>(finding(i).at.offset); }
HUEBRIDGE_EXPORT("finding_first_entry") int finding_first_entry(int i) { return finding(i).first_entry; }
HUEBRIDGE_EXPORT("finding_last_entry") int finding_last_entry(int i) { return finding(i).last_entry; }

// The fix of the file just read: 0 where there is nothing to fix, 1 where it is fixed, 2 where a
// finding has no fix.
HUEBRIDGE_EXPORT("fix") int fix() { return static_cast<int>(check.plan); }
// What the fix does, or why there is none.
HUEBRIDGE_EXPORT("fix_sentence") const char* fix_sentence() {
    return give_text(check.plan == FixPlan::fixed ? write_fix_sentence(check.meant, text, sizeof text)
                                                  : write_refusal_sentence(check.why, text, sizeof text));
}
HUEBRIDGE_EXPORT("fix_line") int fix_line() { return static_cast<int>(check.why.line); }
HUEBRIDGE_EXPORT("fixed_text") const unsigned char* fixed_text_bytes() { return fixed_text; }
HUEBRIDGE_EXPORT("fixed_text_size") std::size_t fixed_text_size() { return fixed_text_length; }
HUEBRIDGE_EXPORT("fixed_palette") const unsigned char* fixed_palette() { return fixed.conversion.palette.bytes; }
HUEBRIDGE_EXPORT("fixed_palette_size") std::size_t fixed_palette_size() { return fixed.conversion.palette.length; }
HUEBRIDGE_EXPORT("fixed_colour") unsigned fixed_colour(int i) {
    const unsigned char* const bytes = entry_bytes(fixed.conversion.palette, i);
    return static_cast<unsigned>(bytes[0]) << 16 | static_cast<unsigned>(bytes[1]) << 8 | bytes[2];
}
HUEBRIDGE_EXPORT("fixed_components_read") int fixed_components_read(int i) { return fixed.record.entries[i].result; }

// Where the script writes a name of `size` bytes, and the name of its fix, written as text.
HUEBRIDGE_EXPORT("name_room") char* name_room(std::size_t size) { return size < sizeof file_name ? file_name : nullptr; }
HUEBRIDGE_EXPORT("fixed_name") const char* page_fix_name(std::size_t size) {
    file_name[size] = '\0';
    return give_text(name_of_fix(file_name, text, sizeof text, false) ? std::strlen(text) : 0);
}

// For the tests, which compare what the module reads by its fast paths with the rules alone.
HUEBRIDGE_EXPORT("use_rules_only") void use_rules_only(bool rules_only) {
    use_scan_path(rules_only ? ScanPath::rules_only : fastest_scan_path());
}
