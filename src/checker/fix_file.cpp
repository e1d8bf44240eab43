// The checker's --fix and --diff: the fix is planned by the fixes' own code, which the page
// runs too; here it is only read, shown or written, and said.
#include <cinttypes>
#include <cstdio>

#include "check_file.h"
#include "core/conversion_driver.h"
#include "fixes/fix_diff.h"
#include "fixes/fixed_text.h"
#include "fixes/plan_fix.h"
#include "write_fixed.h"

namespace {

// The file, one byte past the most a fix reads, so that a larger one is known to be larger.
unsigned char file_bytes[kMostFixBytes + 1];
// The plan's results, shared by the functions below: plan_fix has to run first, then meant serves
// a fix and why a refusal. Being static, they hold one file's plan at a time.
constinit MeantColours meant{};
constinit Refused why{};
unsigned char fixed_text[kFixedTextRoom];
DiffScratch diff_scratch;
PathChar fixed_name[kLongestPath + 16];

// Takes the function that words the sentence, and calls it on the current plan in meant.
void print_sentence(std::size_t (*write)(const MeantColours&, char*, std::size_t)) {
    char sentence[kFixSentenceRoom];
    write(meant, sentence, sizeof sentence);
    print_text(sentence);
}

void print_refusal(const PathChar* path) {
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

// The result tells the diff's writer whether standard output still takes bytes. The context is
// unused, so show_diff passes a null one.
bool print_diff_piece(void* /*context*/, const char* bytes, std::size_t size) {
    print_raw(bytes, size);
    return !standard_output_failed();
}

// The diff's labels: the names as the command line gave them, in UTF-8.
char old_label[3 * (kLongestPath + 16)];
// Three bytes for each PathChar are enough even where it is a UTF-16 unit: U+20AC is one unit and
// three bytes, and a surrogate pair is two units and four bytes.
char new_label[3 * (kLongestPath + 16)];

// Writes no file: the fixed palette's name is worked out only to label the new side of the diff.
// Both texts are taken from the static buffers, which fix_file has to fill first.
CheckOutcome show_diff(const PathChar* path, std::size_t input_size, std::size_t fixed_size) {
    if (!fixed_path(path, fixed_name, sizeof fixed_name / sizeof fixed_name[0])) {
        print_path(path);
        print_text(": error: the fixed palette's name would be too long\n");
        return CheckOutcome::trouble;
    }
    path_as_utf8(path, old_label, sizeof old_label);
    path_as_utf8(fixed_name, new_label, sizeof new_label);
    write_fix_diff(file_bytes, input_size, meant.shown_as_text, fixed_text, fixed_size, old_label, new_label,
                   diff_scratch, DiffOutput{nullptr, print_diff_piece});
    return CheckOutcome::clean;
}

// Turns the result of write_fixed into one line of output and an outcome. A file that already
// holds the fixed palette counts as clean, just as a written one does.
CheckOutcome write_fix(const PathChar* path, std::size_t fixed_size, bool force) {
    const FixedWrite outcome =
        write_fixed(path, fixed_text, fixed_size, force, fixed_name, sizeof fixed_name / sizeof fixed_name[0]);
    // Each message below starts with the input's path, so it is printed once, before the cases.
    print_path(path);
    switch (outcome) {
    case FixedWrite::written:
    case FixedWrite::replaced:
        print_text(outcome == FixedWrite::written ? ": fixed: wrote " : ": fixed: replaced ");
        print_path(fixed_name);
        print_text(": ");
        print_sentence(write_fix_sentence);
        print_text("\n");
        return CheckOutcome::clean;
    case FixedWrite::unchanged:
        print_text(": fixed already: ");
        print_path(fixed_name);
        print_text(" holds the palette it means\n");
        return CheckOutcome::clean;
    case FixedWrite::kept:
        print_text(": error: ");
        print_path(fixed_name);
        print_text(" holds another file, which is left as it is; remove it, or fix with --force\n");
        return CheckOutcome::trouble;
    case FixedWrite::is_the_input:
        print_text(": error: the fixed palette's name, ");
        print_path(fixed_name);
        print_text(", leads to the file itself, which is left as it is\n");
        return CheckOutcome::trouble;
    case FixedWrite::name_too_long:
        print_text(": error: the fixed palette's name would be too long\n");
        return CheckOutcome::trouble;
    case FixedWrite::failed:
        print_text(": error: can't write ");
        print_path(fixed_name);
        print_text("\n");
        return CheckOutcome::trouble;
    }
    // Reached only by a value that has no case above, since every case returns.
    return CheckOutcome::trouble;
}

}  // namespace

CheckOutcome fix_file(const PathChar* path, const Findings& found, const CheckOptions& options) {
    std::size_t size = 0;
    if (!read_file_start(path, file_bytes, sizeof file_bytes, size)) {
        print_path(path);
        print_text(": error: can't open: ");
        print_text(open_failure_reason());
        print_text("\n");
        return CheckOutcome::trouble;
    }
    switch (plan_fix(found, file_bytes, size, meant, why)) {
    case FixPlan::nothing_to_fix:
        print_findings(path, found, options.notes);
        return CheckOutcome::clean;
    case FixPlan::refused:
        print_findings(path, found, options.notes);
        print_refusal(path);
        return CheckOutcome::flagged;
    // The only case that goes on past the switch, so from here on meant holds a complete plan. The
    // findings are not printed here, unlike in the other two cases.
    case FixPlan::fixed:
        break;
    }
    // The text is made before the mode is looked at, so a diff shows the same bytes that a fix
    // would write.
    const std::size_t fixed_size = write_fixed_text(meant, fixed_text, sizeof fixed_text);
    return options.fix == FixMode::diff ? show_diff(path, size, fixed_size) : write_fix(path, fixed_size, options.force);
}
