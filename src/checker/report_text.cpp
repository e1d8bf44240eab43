// The compilers' form, the checker's own: FILE:LINE:COLUMN: SEVERITY: SENTENCE, and for a line
// about the file itself FILE[:LINE]: LABEL: SENTENCE. Names are printed as the system prints
// them, so that a console shows every character.
#include <cinttypes>
#include <cstdio>

#include "report.h"

void text_finding(const ReportedFile& file, const Finding& finding) {
    char line[kSentenceRoom + 64];
    const int place = std::snprintf(line, sizeof line, ":%" PRIu64 ":%" PRIu64 ": %s: ", finding.at.line,
                                    finding.at.column, severity_name(finding.severity));
    const std::size_t used = place > 0 ? static_cast<std::size_t>(place) : 0;
    const std::size_t length = used + write_sentence(finding, line + used, sizeof line - used - 1, advice_for(file));
    line[length] = '\n';
    line[length + 1] = '\0';
    print_path(file.path);
    print_text(line);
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
