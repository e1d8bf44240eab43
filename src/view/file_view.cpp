/*
 * Copies the start of a file into the view while the same pieces feed the check, then has the kind
 * decided once.
 */
#include "file_view.h"

#include <cstring>

void begin_view(FileView& view) {
    begin_check(view.run);
    view.size = 0;
    view.passed = 0;
    view.all_passed = false;
    view.encoding = TextEncoding::ascii;
    view.text_from = 0;
    view.kind = FileKind::jasc_text;
    view.decided = false;
}

bool view_piece(FileView& view, const unsigned char* bytes, std::size_t size, bool last) {
    const std::size_t room = kViewBytes - view.size;
    const std::size_t kept = size < room ? size : room;
    if (kept > 0) {
        std::memcpy(view.bytes + view.size, bytes, kept);
        view.size += kept;
    }
    // Counts bytes that found no room too, so passed exceeds size for a larger file, which
    // holds_whole_file relies on.
    view.passed += size;
    view.all_passed = last;
    if (!view.run.done) {
        check_piece(view.run, bytes, size, last);
    }
    // Exactly 1024 bytes still wait; 1025, or the last piece, decide.
    if (!view.decided && view.run.done && (view.size > kHeadBytes || last)) {
        decide_kind(view);
        view.decided = true;
    }
    return view.decided;
}
