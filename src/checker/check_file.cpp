/*
 * Checks one palette file and prints its findings, a line each. The file is read into a static
 * run, which list_findings turns into static findings after the file is closed, so only one file
 * can be checked at a time. A finding that is not a note makes the outcome flagged, and notes
 * never change it.
 */
#include "check_file.h"

#include <cinttypes>
#include <cstdio>

#include "core/conversion_driver.h"
#include "findings/findings.h"

namespace {

// Static, like the converter's: their size does not belong on the stack.
constinit CheckRun run{};
constinit Findings findings{};

void print_finding(const PathChar* path, const Finding& finding) {
    char line[kSentenceRoom + 64];
    const int place = std::snprintf(line, sizeof line, ":%" PRIu64 ":%" PRIu64 ": %s: ", finding.at.line,
                                    finding.at.column, severity_name(finding.severity));
    const std::size_t used = place > 0 ? static_cast<std::size_t>(place) : 0;
    // One byte is held back from the sentence's room, because the newline overwrites its
    // terminator and the new terminator needs a place after that.
    const std::size_t length = used + write_sentence(finding, line + used, sizeof line - used - 1);
    line[length] = '\n';
    line[length + 1] = '\0';
    print_path(path);
    print_text(line);
}

}  // namespace

CheckOutcome check_file(const PathChar* path, bool notes) {
    TextInput input;
    if (!open_text_file(path, input)) {
        print_path(path);
        print_text(": error: can't open: ");
        print_text(open_failure_reason());
        print_text("\n");
        return CheckOutcome::unreadable;
    }
    begin_check(run);
    check_input(run, input);
    check_bytes(run, input);
    close_text_file();

    list_findings(run, findings);
    CheckOutcome outcome = CheckOutcome::clean;
    for (int i = 0; i < findings.count; ++i) {
        const Finding& finding = findings.items[i];
        if (finding.severity != Severity::note) {
            outcome = CheckOutcome::flagged;
        } else if (!notes) {
            continue;
        }
        print_finding(path, finding);
    }
    return outcome;
}
