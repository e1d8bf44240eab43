/*
 * Carries one conversion over a file in pieces: what must outlast a piece lives in the run, while
 * each piece gets a fresh input tied to the run's record. The look at what follows begins only
 * once the conversion is complete.
 */
#include "check_run.h"

void begin_check(CheckRun& run) {
    begin_conversion(run.conversion);
    begin_record(run.record);
    run.following = FollowingReading{};
    run.bytes_read = 0;
    run.done = false;
}

void check_input(CheckRun& run, TextInput& input) {
    input.record = &run.record;
}

namespace {

// On later calls it returns true at once, so bytes_read keeps the value from the call that
// completed the conversion.
bool converted(CheckRun& run, TextInput& input) {
    if (run.conversion.complete) {
        return true;
    }
    if (!convert(run.conversion, input)) {
        return false;
    }
    const ReadingRecord& record = run.record;
    if (!input.ended) {
        run.bytes_read = place_of(record, input.next).offset;
    } else {
        run.bytes_read = record.ended_at_end_of_text ? record.ended_at.offset : record.piece_end;
    }
    return true;
}

}  // namespace

bool check_bytes(CheckRun& run, TextInput& input) {
    // A finished run short-circuits and touches no more input.
    run.done = run.done || (converted(run, input) && read_following(input, run.following));
    return run.done;
}

bool check_piece(CheckRun& run, const unsigned char* bytes, std::size_t size, bool last) {
    TextInput input;
    check_input(run, input);
    begin_piece(input, bytes, size, last);
    return check_bytes(run, input);
}
