#include "check_file.h"

#include "core/conversion_driver.h"

namespace {

// Static, like the converter's: their size does not belong on the stack.
constinit CheckRun run{};
constinit Findings findings{};

}  // namespace

bool print_findings(const PathChar* path, const Findings& found, bool notes) {
    return print_findings(ReportedFile{path}, found, notes);
}

bool print_findings(const ReportedFile& file, const Findings& found, bool notes) {
    bool serious = false;
    for (int i = 0; i < found.count; ++i) {
        const Finding& finding = found.items[i];
        if (finding.severity != Severity::note) {
            serious = true;
        } else if (!notes) {
            continue;
        }
        report_finding(file, finding);
    }
    return serious;
}

CheckOutcome check_file(const PathChar* path, const CheckOptions& options) {
    TextInput input;
    if (!open_text_file(path, input)) {
        report_message(ReportedFile{path}, Message{MessageKind::cannot_open, "can't open: ", nullptr, open_failure_reason()});
        return CheckOutcome::trouble;
    }
    begin_check(run);
    check_input(run, input);
    check_bytes(run, input);
    close_text_file();
    if (text_file_failed()) {
        report_message(ReportedFile{path}, Message{MessageKind::cannot_read, "can't read: ", nullptr, read_failure_reason()});
        return CheckOutcome::trouble;
    }
    list_findings(run, findings);

    if (options.fix != FixMode::none || report_reads_file(options.format)) {
        return fix_file(path, findings, options);
    }
    return print_findings(path, findings, options.notes) ? CheckOutcome::flagged : CheckOutcome::clean;
}
