#include "check_file.h"

namespace {

// Static, like the converter's: their size does not belong on the stack.
constinit FileCheck check{};
unsigned char piece[64 * 1024];

// Reads the open file into the check, piece by piece, as far as the check wants it: the only
// reading of the file. False where a read failed on the way.
bool read_into_check(File file, const FixChoices& choices) {
    begin_file_check(check, choices);
    for (bool decided = false; !decided;) {
        const std::size_t got = read_some(file, piece, sizeof piece);
        if (got == 0 && read_failed()) {
            return false;
        }
        decided = check_file_piece(check, piece, got, got == 0);
    }
    return true;
}

}  // namespace

void print_findings(const ReportedFile& file, const Findings& found, bool notes) {
    for (int i = 0; i < found.count; ++i) {
        const Finding& finding = found.items[i];
        if (notes || finding.severity != Severity::note) {
            report_finding(file, finding);
        }
    }
}

CheckOutcome check_file(const PathChar* path, const CheckOptions& options) {
    File file{};
    if (!open_input(path, file)) {
        report_message(ReportedFile{path}, Message{MessageKind::cannot_open, "can't open: ", nullptr, open_failure_reason()});
        return CheckOutcome::trouble;
    }
    if (!read_into_check(file, options.choices)) {
        report_message(ReportedFile{path}, Message{MessageKind::cannot_read, "can't read: ", nullptr, read_failure_reason()});
        close_file(file);
        return CheckOutcome::trouble;
    }
    // The file stays open while it is fixed, so that the fix's name is known not to lead to it.
    const CheckOutcome outcome = fix_file(path, file, check, options);
    close_file(file);
    return outcome;
}
