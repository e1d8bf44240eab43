#pragma once

// How the checker says what it found, in the form its reader asks for: the compilers' lines,
// the public CI host's workflow annotations, JSON Lines or SARIF. Every line about a file goes
// through here; one small formatter per form (report_FORM.cpp) writes it.

#include <cstddef>
#include <cstdint>

#include "findings/findings.h"
#include "findings/kind_names.h"
#include "platform/file_system.h"

enum class ReportFormat { text, github, json, sarif };

// The format named `name` ("text", "github", "json" or "sarif"); false for any other.
bool format_named(const PathChar* name, ReportFormat& format);

// The file whose lines follow, and what the forms besides text say of it.
struct ReportedFile {
    const PathChar* path = nullptr;
    // Whether --fix writes, or wrote, a fix for it.
    bool fix = false;
    // Its first bytes, where they were read, so that a column counted in bytes can be counted
    // again in characters: `size` of them, none where `bytes` is null.
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

// What the checker says of a file besides its findings.
enum class MessageKind {
    cannot_open,
    cannot_read,
    not_fixed,
    fixed,
    fixed_already,
    fix_name_taken,
    fix_name_shared,
    fix_name_is_input,
    fix_name_too_long,
    cannot_write_fix,
    not_converted,
    cannot_write_palette,
};
inline constexpr int kMessageKinds = static_cast<int>(MessageKind::cannot_write_palette) + 1;

// One such line: the kind's label, then `text`, the name `named` where there is one, and
// `after`. `line` is where it stands, 0 where it is about no line.
struct Message {
    MessageKind kind;
    const char* text;
    const PathChar* named = nullptr;
    const char* after = "";
    std::uint64_t line = 0;
};

// Starts the report of a run, in `format`, which it keeps until end_report.
void begin_report(ReportFormat format);

void report_finding(const ReportedFile& file, const Finding& finding);

void report_message(const ReportedFile& file, const Message& message);

// Ends the report: what the form needs after its last line.
void end_report();

// What the formatters share.

// The label of the message in the text form ("error", "not fixed", "fixed"), its severity and
// its stable name for the other forms.
const char* message_label(MessageKind kind);
Severity message_severity(MessageKind kind);
const char* message_name(MessageKind kind);

// The finding's column counted in characters of UTF-8, as the forms for code scanning count
// it, from the file's bytes; 0 where those bytes were not read.
std::uint64_t character_column(const ReportedFile& file, const Finding& finding);

// Text in UTF-8 with a terminating zero, cut short to fit: a path, a sentence, a message.
inline constexpr std::size_t kReportTextRoom = 3 * (kLongestPath + 16) + 2 * kSentenceRoom;
struct ReportText {
    char bytes[kReportTextRoom];
    std::size_t length = 0;
};
void append(ReportText& text, const char* utf8);
void append_path(ReportText& text, const PathChar* path);

// The finding's or message's sentence, as the text form writes it after its label.
// The finding's sentence, whose advice is to run --fix where the file has a fix.
void sentence_of(const ReportedFile& file, const Finding& finding, ReportText& out);

// What a finding of `file` advises.
inline FixAdvice advice_for(const ReportedFile& file) {
    return file.fix ? FixAdvice::checker_fix : FixAdvice::by_hand;
}
void sentence_of(const Message& message, ReportText& out);
// The same with its label before it where the label is no severity ("not fixed: ..."), for the
// forms whose readers see the sentence alone.
void titled_sentence_of(const Message& message, ReportText& out);

// Prints `utf8` as a JSON string, quotes and all; a byte that is not UTF-8 is printed as
// U+FFFD, so that the output stays JSON whatever a file's name holds.
void print_json_string(const char* utf8);

// The formatters, one per form.
void text_finding(const ReportedFile& file, const Finding& finding);
void text_message(const ReportedFile& file, const Message& message);
void github_finding(const ReportedFile& file, const Finding& finding);
void github_message(const ReportedFile& file, const Message& message);
void json_finding(const ReportedFile& file, const Finding& finding);
void json_message(const ReportedFile& file, const Message& message);
void sarif_begin();
void sarif_finding(const ReportedFile& file, const Finding& finding);
void sarif_message(const ReportedFile& file, const Message& message);
void sarif_end();

// The workflow annotations' escapes, written at the end of `out`: in a message `%`, CR and LF;
// in a property's value (`property`), `:` and `,` as well.
void append_github_escaped(ReportText& out, const char* utf8, bool property);
