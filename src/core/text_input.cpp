// The reader's input: its pieces as they come, its end, the white space between tokens, and
// the look past the reading that a record asks for. The only code that fetches bytes.
#include "text_input.h"

#include "fast_paths/fast_paths.h"

void end_input(TextInput& input, const unsigned char* end_of_text) {
    if (!input.ended) {
        input.ended = true;
        input.end_of_text = end_of_text;
        if (input.record != nullptr) {
            note_end(*input.record, end_of_text);
        }
    }
    input.next = input.end;
}


// Out of line, so that the test of the bytes at hand stays small wherever it is made.
[[gnu::noinline]] bool refill(TextInput& input) {
    if (input.refill != nullptr) {
        while (input.refill(input)) {
            if (input.record != nullptr) {
                note_piece(*input.record, input.next, input.end);
            }
            if (input.next != input.end) {
                return true;
            }
        }
    }
    if (!input.more_to_come) {
        end_input(input, nullptr);
    }
    return false;
}

void skip_white_space_noting_lines(TextInput& input, ReadingRecord& record, bool padding) {
    while (have_byte(input)) {
        const unsigned char* p = input.next;
        for (; p != input.end && (is_white_space(*p) || (padding && *p == kEndOfText)); ++p) {
            if (*p == '\r' || *p == '\n') {
                pass_line_end(record, p);
            }
        }
        input.next = p;
        if (p != input.end) {
            return;
        }
    }
}


TextInput text_input_from_memory(const void* bytes, std::size_t size) {
    TextInput input;
    input.next = static_cast<const unsigned char*>(bytes);
    input.end = input.next + size;
    return input;
}

void begin_piece(TextInput& input, const unsigned char* bytes, std::size_t size, bool last) {
    input.next = bytes;
    input.end = bytes + size;
    input.more_to_come = !last;
    if (input.record != nullptr) {
        note_piece(*input.record, input.next, input.end);
    }
}

// White space: any amount of it, across pieces, the fast path taking a run where it can.
void skip_white_space(TextInput& input) {
    if (input.record != nullptr) {
        skip_white_space_noting_lines(input, *input.record, false);
        return;
    }
    while (have_byte(input)) {
        const unsigned char* p = fast_skip_white_space(input.next, input.end);
        while (p != input.end && is_white_space(*p)) {
            ++p;
        }
        input.next = p;
        if (p != input.end) {
            return;
        }
    }
}

bool read_following(TextInput& input, FollowingReading& following) {
    using Step = FollowingReading::Step;
    ReadingRecord& record = *input.record;
    if (following.step == Step::start) {
        following.step = Step::white_space;
        if (input.ended) {
            // Past the 0x1A that ended the text the look goes on, as the reading never did.
            if (input.end_of_text == nullptr) {
                following.step = Step::done;
                return true;
            }
            input.next = input.end_of_text + 1;
            input.end_of_text = nullptr;
            input.ended = false;
            following.after_end_of_text = true;
        }
    }
    if (following.step == Step::white_space) {
        skip_white_space_noting_lines(input, record, following.after_end_of_text);
        if (paused(input)) {
            return false;
        }
        if (input.ended) {
            following.step = Step::done;
            return true;
        }
        record.anything_follows = true;
        record.following.at = place_of(record, input.next);
        following.step = Step::token;
    }
    if (following.step == Step::token) {
        // Up to the next white space; a 0x1A here is one more byte of the token.
        while (have_byte(input)) {
            const unsigned char* p = input.next;
            while (p != input.end && !is_white_space(*p)) {
                ++p;
            }
            note_bytes(record.following, input.next, p);
            input.next = p;
            if (p != input.end) {
                break;
            }
        }
        if (paused(input)) {
            return false;
        }
        following.step = Step::done;
    }
    return true;
}
