// The checker's --fix and --diff: the fix is planned by the fixes' own code, which the page
// runs too; here it is only read, shown or written, and said.
#include <cinttypes>
#include <cstdio>

#include "check_file.h"
#include "fixes/fix_diff.h"
#include "fixes/fixed_text.h"
#include "write_fixed.h"

namespace {

unsigned char fixed_text[kFixedTextRoom];
DiffScratch diff_scratch;
PathChar fix_path[kLongestPath + 16];

void print_fix_sentence(const MeantColours& meant) {
    char sentence[kFixSentenceRoom];
    write_fix_sentence(meant, sentence, sizeof sentence);
    print_text(sentence);
}

void print_refusal(const PathChar* path, const Refused& why) {
    char sentence[kFixSentenceRoom];
    write_refusal_sentence(why, sentence, sizeof sentence);
    char place[24] = "";
    if (why.line > 0) {
        (void)std::snprintf(place, sizeof place, ":%" PRIu32, why.line);
    }
    print_path(path);
    print_text(place);
    print_text(": not fixed: ");
    print_text(sentence);
    print_text("\n");
}

bool print_diff_piece(void* /*context*/, const char* bytes, std::size_t size) {
    print_raw(bytes, size);
    return !standard_output_failed();
}

// The diff's labels: the names as the command line gave them, in UTF-8.
char old_label[3 * (kLongestPath + 16)];
char new_label[3 * (kLongestPath + 16)];

CheckOutcome show_diff(const PathChar* path, const FileCheck& check, std::size_t fixed_size) {
    if (!fixed_path(path, fix_path, sizeof fix_path / sizeof fix_path[0])) {
        print_path(path);
        print_text(": error: the fixed palette's name would be too long\n");
        return CheckOutcome::trouble;
    }
    path_as_utf8(path, old_label, sizeof old_label);
    path_as_utf8(fix_path, new_label, sizeof new_label);
    // A diff tool ends with 1 where it shows a change: the file is not fixed yet.
    if (!write_fix_diff(check.view.bytes, check.view.size, check.meant.shown_as_text, fixed_text, fixed_size,
                        old_label, new_label, diff_scratch, DiffOutput{nullptr, print_diff_piece})) {
        return CheckOutcome::trouble;
    }
    return CheckOutcome::flagged;
}

CheckOutcome write_fix(const PathChar* path, File file, const MeantColours& meant, std::size_t fixed_size, bool force) {
    const FixedWrite outcome =
        write_fixed(path, file, fixed_text, fixed_size, force, fix_path, sizeof fix_path / sizeof fix_path[0]);
    print_path(path);
    switch (outcome) {
    case FixedWrite::written:
    case FixedWrite::replaced:
        print_text(outcome == FixedWrite::written ? ": fixed: wrote " : ": fixed: replaced ");
        print_path(fix_path);
        print_text(": ");
        print_fix_sentence(meant);
        print_text("\n");
        return CheckOutcome::fixed;
    case FixedWrite::unchanged:
        print_text(": fixed already: ");
        print_path(fix_path);
        print_text(" holds the palette it means\n");
        return CheckOutcome::fixed;
    case FixedWrite::kept:
        print_text(": error: ");
        print_path(fix_path);
        print_text(" holds another file, which is left as it is; remove it, or fix with --force\n");
        return CheckOutcome::trouble;
    case FixedWrite::is_the_input:
        print_text(": error: the fixed palette's name, ");
        print_path(fix_path);
        print_text(", leads to the file itself, which is left as it is\n");
        return CheckOutcome::trouble;
    case FixedWrite::name_too_long:
        print_text(": error: the fixed palette's name would be too long\n");
        return CheckOutcome::trouble;
    case FixedWrite::failed:
        print_text(": error: can't write ");
        print_path(fix_path);
        print_text("\n");
        return CheckOutcome::trouble;
    }
    return CheckOutcome::trouble;
}

}  // namespace

CheckOutcome fix_file(const PathChar* path, File file, const FileCheck& check, const CheckOptions& options) {
    switch (check.plan) {
    case FixPlan::nothing_to_fix:
        print_findings(path, check.findings, options.notes);
        return CheckOutcome::clean;
    case FixPlan::refused:
        print_findings(path, check.findings, options.notes);
        print_refusal(path, check.why);
        return CheckOutcome::flagged;
    case FixPlan::fixed:
        break;
    }
    const std::size_t fixed_size = write_fixed_text(check.meant, fixed_text, sizeof fixed_text);
    return options.fix == FixMode::diff ? show_diff(path, check, fixed_size)
                                        : write_fix(path, file, check.meant, fixed_size, options.force);
}
