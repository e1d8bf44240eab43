// The compilers' form, the checker's own: FILE:LINE:COLUMN: SEVERITY: SENTENCE, and for a line
// about the file itself FILE[:LINE]: LABEL: SENTENCE. Names are printed as the system prints
// them, so that a console shows every character.
#include <cinttypes>
#include <cstdio>

#include "report.h"

namespace {

ReportText sentence;
ReportText line;

}  // namespace

void text_finding(const ReportedFile& file, const Finding& finding) {
    const int place = std::snprintf(line.bytes, sizeof line.bytes, ":%" PRIu64 ":%" PRIu64 ": %s: ", finding.at.line,
                                    finding.at.column, severity_name(finding.severity));
    line.length = static_cast<std::size_t>(place);
    sentence_of(file, finding, sentence);
    append(line, sentence.bytes);
    append(line, "\n");
    print_path(file.path);
    print_text(line.bytes);
}

void text_message(const ReportedFile& file, const Message& message) {
    char place[24] = "";
    if (message.line > 0) {
        (void)std::snprintf(place, sizeof place, ":%" PRIu64, message.line);
    }
    print_path(file.path);
    print_text(place);
    print_text(": ");
    print_text(message_label(message.kind));
    print_text(": ");
    print_text(message.text);
    if (message.named != nullptr) {
        print_path(message.named);
    }
    print_text(message.after);
    print_text("\n");
}
