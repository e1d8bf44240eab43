// The checker's --fix and --diff: the fix is planned by the fixes' own code, which the page
// runs too; here it is only read, shown or written, and said.

#include "check_file.h"
#include "core/conversion_driver.h"
#include "fixes/fix_diff.h"
#include "fixes/fixed_text.h"
#include "fixes/plan_fix.h"
#include "write_fixed.h"

namespace {

// The file, one byte past the most a fix reads, so that a larger one is known to be larger.
unsigned char file_bytes[kMostFixBytes + 1];
constinit MeantColours meant{};
constinit Refused why{};
unsigned char fixed_text[kFixedTextRoom];
DiffScratch diff_scratch;
PathChar fixed_name[kLongestPath + 16];

// The file as the reporter is told of it, once its bytes are read.
ReportedFile reported{};

void print_refusal() {
    char sentence[kFixSentenceRoom];
    write_refusal_sentence(why, sentence, sizeof sentence);
    report_message(reported, Message{MessageKind::not_fixed, sentence, nullptr, "", why.line});
}

bool print_diff_piece(void* /*context*/, const char* bytes, std::size_t size) {
    print_raw(bytes, size);
    return !standard_output_failed();
}

// The diff's labels: the names as the command line gave them, in UTF-8.
char old_label[3 * (kLongestPath + 16)];
char new_label[3 * (kLongestPath + 16)];

CheckOutcome show_diff(const PathChar* path, std::size_t input_size, std::size_t fixed_size) {
    if (!fixed_path(path, fixed_name, sizeof fixed_name / sizeof fixed_name[0])) {
        report_message(reported, Message{MessageKind::fix_name_too_long, "the fixed palette's name would be too long"});
        return CheckOutcome::trouble;
    }
    path_as_utf8(path, old_label, sizeof old_label);
    path_as_utf8(fixed_name, new_label, sizeof new_label);
    write_fix_diff(file_bytes, input_size, meant.shown_as_text, fixed_text, fixed_size, old_label, new_label,
                   diff_scratch, DiffOutput{nullptr, print_diff_piece});
    return CheckOutcome::clean;
}

CheckOutcome write_fix(const PathChar* path, std::size_t fixed_size, bool force) {
    const FixedWrite outcome =
        write_fixed(path, fixed_text, fixed_size, force, fixed_name, sizeof fixed_name / sizeof fixed_name[0]);
    switch (outcome) {
    case FixedWrite::written:
    case FixedWrite::replaced: {
        char sentence[kFixSentenceRoom + 2] = ": ";
        write_fix_sentence(meant, sentence + 2, sizeof sentence - 2);
        report_message(reported, Message{MessageKind::fixed, outcome == FixedWrite::written ? "wrote " : "replaced ",
                                         fixed_name, sentence});
        return CheckOutcome::clean;
    }
    case FixedWrite::unchanged:
        report_message(reported, Message{MessageKind::fixed_already, "", fixed_name, " holds the palette it means"});
        return CheckOutcome::clean;
    case FixedWrite::kept:
        report_message(reported, Message{MessageKind::fix_name_taken, "", fixed_name,
                                         " holds another file, which is left as it is; remove it, or fix with --force"});
        return CheckOutcome::trouble;
    case FixedWrite::is_the_input:
        report_message(reported, Message{MessageKind::fix_name_is_input, "the fixed palette's name, ", fixed_name,
                                         ", leads to the file itself, which is left as it is"});
        return CheckOutcome::trouble;
    case FixedWrite::name_too_long:
        report_message(reported, Message{MessageKind::fix_name_too_long, "the fixed palette's name would be too long"});
        return CheckOutcome::trouble;
    case FixedWrite::failed:
        report_message(reported, Message{MessageKind::cannot_write_fix, "can't write ", fixed_name});
        return CheckOutcome::trouble;
    }
    return CheckOutcome::trouble;
}

}  // namespace

CheckOutcome fix_file(const PathChar* path, const Findings& found, const CheckOptions& options) {
    std::size_t size = 0;
    reported = ReportedFile{path};
    if (!read_file_start(path, file_bytes, sizeof file_bytes, size)) {
        report_message(reported, Message{MessageKind::cannot_open, "can't open: ", nullptr, open_failure_reason()});
        return CheckOutcome::trouble;
    }
    if (text_file_failed()) {
        report_message(reported, Message{MessageKind::cannot_read, "can't read: ", nullptr, read_failure_reason()});
        return CheckOutcome::trouble;
    }
    reported = ReportedFile{path, false, file_bytes, size};
    switch (plan_fix(found, file_bytes, size, meant, why)) {
    case FixPlan::nothing_to_fix:
        print_findings(reported, found, options.notes);
        return CheckOutcome::clean;
    case FixPlan::refused:
        print_findings(reported, found, options.notes);
        if (options.fix != FixMode::none) {
            print_refusal();
        }
        return CheckOutcome::flagged;
    case FixPlan::fixed:
        reported.fix = true;
        break;
    }
    // Asked only whether there is a fix, for a format that tells it.
    if (options.fix == FixMode::none) {
        return print_findings(reported, found, options.notes) ? CheckOutcome::flagged : CheckOutcome::clean;
    }
    const std::size_t fixed_size = write_fixed_text(meant, fixed_text, sizeof fixed_text);
    return options.fix == FixMode::diff ? show_diff(path, size, fixed_size) : write_fix(path, fixed_size, options.force);
}
