/*
 * Sends each finding and message of a run to the formatter of the chosen form, and holds the text
 * helpers those formatters share. begin_report stores the form, and the later calls read it, so it
 * has to run before the first line is reported and end_report after the last. Sentences are put
 * together in ReportText buffers, which cut what does not fit. One reader of UTF-8 serves both the
 * column count and the JSON strings, so a malformed sequence counts as one character in the first
 * and prints as one U+FFFD in the second.
 */
#include "report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Text until begin_report says otherwise; end_report leaves it as it was.
ReportFormat chosen = ReportFormat::text;

// Compares unit by unit because a PathChar may be wider than a char. A shorter `text` stops at its
// own zero, which differs from the letter expected; a longer one, "jsonl" against "json", fails
// the last test.
bool same(const PathChar* text, const char* word) {
    for (; *word != '\0'; ++text, ++word) {
        if (*text != static_cast<PathChar>(*word)) {
            return false;
        }
    }
    return *text == 0;
}

// How many bytes of `bytes` make its first character, and whether they are one in UTF-8:
// where they are not, the most that could have begun one, which a decoder shows as one U+FFFD.
std::size_t utf8_character(const unsigned char* bytes, std::size_t size, bool& valid) {
    const unsigned char lead = bytes[0];
    valid = lead < 0x80;
    if (valid) {
        return 1;
    }
    std::size_t length = 0;
    // Bounds for the second byte alone. After some leads they are narrower: E0 and F0 shut out
    // overlong forms, ED the surrogates, and F4 what lies above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms, so they fall to the last branch with stray
    // continuation bytes and leads above F4, each a bad character of one byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    std::size_t taken = 1;
    for (; taken < length && taken < size; ++taken) {
        const unsigned char next = bytes[taken];
        if (next < low || next > high) {
            // The byte that does not fit is left for the next call: E2 82 41 gives 2, not valid,
            // and 41 is then read as a character of its own.
            return taken;
        }
        // From the third byte on, any continuation byte will do.
        low = 0x80;
        high = 0xBF;
    }
    // Fewer than `length` means the bytes ran out in the middle of the character.
    valid = taken == length;
    return taken;
}

}  // namespace

// Names match exactly, capitals included, and `format` is left untouched where none does.
bool format_named(const PathChar* name, ReportFormat& format) {
    constexpr struct {
        const char* name;
        ReportFormat format;
    } kFormats[] = {{"text", ReportFormat::text},
                    {"github", ReportFormat::github},
                    {"json", ReportFormat::json},
                    {"sarif", ReportFormat::sarif}};
    for (const auto& known : kFormats) {
        if (same(name, known.name)) {
            format = known.format;
            return true;
        }
    }
    return false;
}

void begin_report(ReportFormat format) {
    chosen = format;
    // SARIF is one document around all its results, so it alone needs an opening and an end.
    if (format == ReportFormat::sarif) {
        sarif_begin();
    }
}

void end_report() {
    if (chosen == ReportFormat::sarif) {
        sarif_end();
    }
}

void report_finding(const ReportedFile& file, const Finding& finding) {
    switch (chosen) {
    case ReportFormat::text:
        return text_finding(file, finding);
    case ReportFormat::github:
        return github_finding(file, finding);
    case ReportFormat::json:
        return json_finding(file, finding);
    case ReportFormat::sarif:
        return sarif_finding(file, finding);
    }
}

void report_message(const ReportedFile& file, const Message& message) {
    switch (chosen) {
    case ReportFormat::text:
        return text_message(file, message);
    case ReportFormat::github:
        return github_message(file, message);
    case ReportFormat::json:
        return json_message(file, message);
    case ReportFormat::sarif:
        return sarif_message(file, message);
    }
}

const char* message_label(MessageKind kind) {
    // The kinds named here must be the ones message_severity calls notes, since titled_sentence_of
    // puts this label before notes only.
    switch (kind) {
    case MessageKind::not_fixed:
        return "not fixed";
    case MessageKind::fixed:
        return "fixed";
    case MessageKind::fixed_already:
        return "fixed already";
    case MessageKind::not_converted:
        return "not converted";
    default:
        return "error";
    }
}

Severity message_severity(MessageKind kind) {
    // A fix written, found already or refused says nothing the findings did not; the rest are
    // the checker's own failures.
    switch (kind) {
    case MessageKind::not_fixed:
    case MessageKind::fixed:
    case MessageKind::fixed_already:
    case MessageKind::not_converted:
        return Severity::note;
    // A kind added without a case of its own counts as an error.
    default:
        return Severity::error;
    }
}

// Lists each kind without a default; the empty name is left for a value outside the enum.
const char* message_name(MessageKind kind) {
    switch (kind) {
    case MessageKind::cannot_open:
        return "cannot-open";
    case MessageKind::cannot_read:
        return "cannot-read";
    case MessageKind::not_fixed:
        return "not-fixed";
    case MessageKind::fixed:
        return "fixed";
    case MessageKind::fixed_already:
        return "fixed-already";
    case MessageKind::fix_name_taken:
        return "fix-name-taken";
    case MessageKind::fix_name_shared:
        return "fix-name-shared";
    case MessageKind::fix_name_is_input:
        return "fix-name-is-input";
    case MessageKind::fix_name_too_long:
        return "fix-name-too-long";
    case MessageKind::cannot_write_fix:
        return "cannot-write-fix";
    case MessageKind::not_converted:
        return "not-converted";
    case MessageKind::cannot_write_palette:
        return "cannot-write-palette";
    }
    return "";
}

std::uint64_t character_column(const ReportedFile& file, const Finding& finding) {
    // Meaningless for column 0, which the next test turns away before this is used.
    const std::uint64_t before = finding.at.column - 1;
    // Only a file's first bytes may be at hand, so an offset past them cannot be counted; nor can
    // a column that would put the line's start before the file's.
    if (file.bytes == nullptr || finding.at.column == 0 || finding.at.offset > file.size || before > finding.at.offset) {
        return 0;
    }
    const auto end = static_cast<std::size_t>(finding.at.offset);
    // Steps back to the line's start: offset 10 in column 5 gives 6. If bytes 6 to 9 are two
    // characters of two bytes each, the result is column 3.
    std::size_t at = end - static_cast<std::size_t>(before);
    std::uint64_t characters = 0;
    while (at < end) {
        bool valid = false;
        // Bounded by the finding's place, so a character that reaches past it counts as one; at
        // least one byte is taken each time, so the loop ends.
        at += utf8_character(file.bytes + at, end - at, valid);
        ++characters;
    }
    return characters + 1;
}

void append(ReportText& text, const char* utf8) {
    const std::size_t length = std::strlen(utf8);
    // One byte is kept for the zero. `length` must never pass that limit, or the subtraction would
    // wrap. A cut may fall inside a character, which print_json_string then shows as U+FFFD.
    const std::size_t room = sizeof text.bytes - 1 - text.length;
    const std::size_t taken = std::min(length, room);
    std::memcpy(text.bytes + text.length, utf8, taken);
    text.length += taken;
    text.bytes[text.length] = '\0';
}

void append_path(ReportText& text, const PathChar* path) {
    // The room passed includes the zero, and the length is measured afterwards, since a long path
    // may have been cut.
    path_as_utf8(path, text.bytes + text.length, sizeof text.bytes - text.length);
    text.length += std::strlen(text.bytes + text.length);
}

void sentence_of(const ReportedFile& file, const Finding& finding, ReportText& out) {
    out.length = write_sentence(finding, out.bytes, sizeof out.bytes, advice_for(file));
}

void sentence_of(const Message& message, ReportText& out) {
    // Starts over whatever the buffer held, so callers can reuse one without emptying it.
    out.length = 0;
    append(out, message.text);
    if (message.named != nullptr) {
        append_path(out, message.named);
    }
    append(out, message.after);
}

void titled_sentence_of(const Message& message, ReportText& out) {
    // The other forms show an error's severity themselves; a note would lose whether it was
    // "fixed" or "not converted".
    if (message_severity(message.kind) != Severity::note) {
        sentence_of(message, out);
        return;
    }
    // A second buffer is needed because sentence_of would overwrite the label in `out`.
    static ReportText sentence;
    sentence_of(message, sentence);
    out.length = 0;
    append(out, message_label(message.kind));
    append(out, ": ");
    append(out, sentence.bytes);
}

void print_json_string(const char* utf8) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8);
    // Short runs go out together; the escapes one by one.
    char run[256];
    std::size_t used = 0;
    auto flush = [&] {
        run[used] = '\0';
        print_text(run);
        used = 0;
    };
    auto put = [&](const char* piece) {
        const std::size_t length = std::strlen(piece);
        // Keeps a byte free for the zero that flush writes. A piece has at most six bytes, so it
        // fits once the run is emptied.
        if (used + length >= sizeof run) {
            flush();
        }
        std::memcpy(run + used, piece, length);
        used += length;
    };
    put("\"");
    // The zero that ends the text ends a character cut short before it, as any byte but a
    // continuation does: the text needs no other bound.
    for (std::size_t at = 0; bytes[at] != '\0';) {
        bool valid = false;
        const std::size_t length = utf8_character(bytes + at, SIZE_MAX, valid);
        const unsigned char c = bytes[at];
        // Room for the longest escape, or for one character as it is.
        char escaped[sizeof "\\u001f"] = {};
        const char* piece = escaped;
        // Tested first, so that no malformed byte reaches the plain copy below; the whole
        // malformed sequence becomes one escape.
        if (!valid) {
            piece = "\\ufffd";
        } else if (c == '"' || c == '\\') {
            escaped[0] = '\\';
            escaped[1] = static_cast<char>(c);
        } else if (c < 0x20) {
            (void)std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        } else {
            // At most four bytes go into seven zeroed ones, so the piece still ends with a zero.
            std::memcpy(escaped, bytes + at, length);
        }
        put(piece);
        at += length;
    }
    put("\"");
    // Without this the closing quote, and whatever still waits in the run, would never be printed.
    flush();
}
