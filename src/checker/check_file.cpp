#include "check_file.h"

#include <cinttypes>
#include <cstdio>

#include "findings/findings.h"

namespace {

// Static, like the converter's: their size does not belong on the stack.
constinit FindingsRun run{};
constinit Findings findings{};
unsigned char buffer[64 * 1024];

void print_finding(const PathChar* path, const Finding& finding) {
    char line[kSentenceRoom + 64];
    const int place = std::snprintf(line, sizeof line, ":%" PRIu64 ":%" PRIu64 ": %s: ", finding.at.line,
                                    finding.at.column, severity_name(finding.severity));
    const std::size_t used = place > 0 ? static_cast<std::size_t>(place) : 0;
    const std::size_t length = used + write_sentence(finding, line + used, sizeof line - used - 1);
    line[length] = '\n';
    line[length + 1] = '\0';
    print_path(path);
    print_text(line);
}

}  // namespace

CheckOutcome check_file(const PathChar* path, bool notes) {
    File file{};
    if (!open_input(path, file)) {
        print_path(path);
        print_text(": error: can't open: ");
        print_text(open_failure_reason());
        print_text("\n");
        return CheckOutcome::unreadable;
    }
    begin_findings(run);
    // A read error ends the text as it ends the conversion's.
    for (bool more = true; more;) {
        const std::size_t got = read_some(file, buffer, sizeof buffer);
        more = findings_bytes(run, buffer, got, got == 0);
    }
    close_file(file);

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
