#include "check_file.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Static, like the converter's: their size does not belong on the stack.
constinit FileCheck check{};
unsigned char piece[64 * 1024];

// Reads the open file into the check, piece by piece, as far as the check wants it: the only
// reading of the file.
void read_into_check(File file, const FixChoices& choices) {
    begin_file_check(check, choices);
    for (bool decided = false; !decided;) {
        const std::size_t got = read_some(file, piece, sizeof piece);
        decided = check_file_piece(check, piece, got, got == 0);
    }
}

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

bool print_findings(const PathChar* path, const Findings& found, bool notes) {
    bool serious = false;
    for (int i = 0; i < found.count; ++i) {
        const Finding& finding = found.items[i];
        if (finding.severity != Severity::note) {
            serious = true;
        } else if (!notes) {
            continue;
        }
        print_finding(path, finding);
    }
    return serious;
}

CheckOutcome check_file(const PathChar* path, const CheckOptions& options) {
    File file{};
    if (!open_input(path, file)) {
        print_path(path);
        print_text(": error: can't open: ");
        print_text(open_failure_reason());
        print_text("\n");
        return CheckOutcome::trouble;
    }
    read_into_check(file, options.choices);
    // The file stays open while it is fixed, so that the fix's name is known not to lead to it.
    const CheckOutcome outcome = options.fix != FixMode::none ? fix_file(path, file, check, options)
                                 : print_findings(path, check.findings, options.notes) ? CheckOutcome::flagged
                                                                                       : CheckOutcome::clean;
    close_file(file);
    return outcome;
}
