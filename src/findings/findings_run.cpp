// The findings' reading: the bytes go to the report, and besides, the file's first bytes are
// kept and, once the reading has stopped, the text after it is looked at.
#include <algorithm>
#include <cstring>

#include "findings.h"
#include "core/text_bytes.h"

void begin_findings(FindingsRun& run) {
    run = FindingsRun{};
    begin_report(run.report);
}

bool findings_bytes(FindingsRun& run, const unsigned char* bytes, std::size_t size, bool last) {
    if (run.done) {
        return false;
    }
    const std::uint64_t piece_at = run.offset;
    run.offset += size;
    // The kind of file is told from its first bytes, whatever the reading made of them.
    if (run.head_size < sizeof run.head) {
        const std::size_t kept = std::min<std::size_t>(sizeof run.head - run.head_size, size);
        if (kept > 0) {
            std::memcpy(run.head + run.head_size, bytes, kept);
        }
        run.head_size += static_cast<unsigned>(kept);
    }
    PaletteReport& report = run.report;
    if (report.stop == ReadingStop::unfinished) {
        report_bytes(report, bytes, size, last);
        // Only the text after the 256th entry, or after a 0x1A byte, is worth a look: a held
        // reading or the end of the file leaves none.
        run.tail_from = report.stop_at.offset;
        run.tail_at = report.stop_at;
        if (report.stop == ReadingStop::end_of_text) {
            advance_position(run.tail_at, &kEndOfText, 1);
            ++run.tail_from;
        }
        run.tail_done = report.stop == ReadingStop::stuck_at_byte || report.stop == ReadingStop::end_of_file;
    }
    if (report.stop != ReadingStop::unfinished && !run.tail_done && run.tail_from < run.offset) {
        const auto from = static_cast<std::size_t>(run.tail_from - piece_at);
        // After a 0x1A byte, more of them are only padding, as old systems left it.
        const bool padding = report.stop == ReadingStop::end_of_text;
        std::size_t i = from;
        while (i < size && (is_white_space(bytes[i]) || (padding && bytes[i] == kEndOfText))) {
            ++i;
        }
        advance_position(run.tail_at, bytes + from, i - from);
        run.tail_from = piece_at + i;
        if (i < size) {
            // After the 256th entry a 0x1A byte ends the text as it would end the reading.
            run.tail_found = bytes[i] != kEndOfText;
            run.tail_done = true;
        }
    }
    run.done = last || (report.stop != ReadingStop::unfinished && run.tail_done && run.head_size == sizeof run.head);
    return !run.done;
}
