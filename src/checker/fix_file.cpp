// What the checker says of a checked file, and its --fix and --diff: the fix is planned by the
// fixes' own code as the file is read, which the page runs too; here it is only shown or
// written, and said.
#include <vector>

#include "check_file.h"
#include "core/conversion_driver.h"
#include "fixes/fix_diff.h"
#include "fixes/fixed_text.h"
#include "write_fixed.h"

namespace {

// Holds the fix of one file at a time: fix_file fills it, and show_diff, write_fix and convert_fix
// read it before the next file's fix takes its place.
unsigned char fixed_text[kFixedTextRoom];
DiffScratch diff_scratch;
// Set by show_diff and write_fix, and read again by convert_fix, which therefore may run only
// after write_fix has named a fix.
PathChar fix_path[kLongestPath + 16];

// The fixes this run has written, each with its input, so that no input's fix takes the place
// of another's: --force replaces only what was there before the run.
struct WrittenFix {
    FileIdentity fix;
    FileIdentity input;
    // The pointer is kept, not a copy of the text, so a path given to fix_file must stay in place
    // until the run's last file is done.
    const PathChar* input_path;
};
// Grows through the whole run and is never cleared; a fix found already in place is entered too.
std::vector<WrittenFix> written_fixes;

// Both parts must match, since an index tells files apart only within its own volume.
bool same_identity(const FileIdentity& a, const FileIdentity& b) {
    return a.volume == b.volume && a.index == b.index;
}

// The fix of another input that this run wrote at `fix_name`, if that is what the name holds now.
const WrittenFix* fix_of_another(const PathChar* fix_name, File input) {
    FileIdentity input_identity{};
    File existing{};
    // Null here lets the write go ahead: nothing is recorded yet, or there is nothing to compare.
    // No return on this line leaves `existing` open, since opening it is the last test.
    if (written_fixes.empty() || !identify_file(input, input_identity) || !open_input(fix_name, existing)) {
        return nullptr;
    }
    FileIdentity identity{};
    const bool known = identify_file(existing, identity);
    // Closed before the search, so that neither return below has a handle to give back.
    close_file(existing);
    for (const WrittenFix& written : written_fixes) {
        // An input named twice on the command line meets its own fix the second time; its identity
        // equals `written.input`, so it is not taken for another's.
        if (known && same_identity(written.fix, identity) && !same_identity(written.input, input_identity)) {
            return &written;
        }
    }
    return nullptr;
}

// Runs after the write, when the name leads to the file that now holds the fix. Where either
// identity cannot be had, nothing is recorded, and the fix itself still stands.
void remember_fix(const PathChar* fix_name, File input, const PathChar* input_path) {
    WrittenFix written{{}, {}, input_path};
    File fix{};
    if (!identify_file(input, written.input) || !open_input(fix_name, fix)) {
        return;
    }
    if (identify_file(fix, written.fix)) {
        written_fixes.push_back(written);
    }
    close_file(fix);
}

// Converts beside `input_path`, open as `input`, as huebridge converts it: the same palette, the
// same bytes, at the same name, through the same writing.
CheckOutcome convert_beside(const PathChar* input_path, File input, const ReportedFile& reported,
                            const RiffPalette& palette) {
    File output{};
    // The order matters: the palette is written only to an output that the first call has opened.
    if (!open_palette_output(input_path, input, output) || !finish_palette_output(output, palette)) {
        report_message(reported, Message{MessageKind::cannot_write_palette, "can't write ", input_path, ".ms"});
        return CheckOutcome::trouble;
    }
    return CheckOutcome::clean;
}

void say_not_converted(const ReportedFile& reported) {
    report_message(reported, Message{MessageKind::not_converted,
                                     "its colours would not be those it means, so no RIFF palette is written"});
}

// The fix just written, converted beside it as huebridge would convert it.
Conversion fixed_conversion;

CheckOutcome convert_fix(std::size_t fixed_size, const ReportedFile& reported) {
    // The same object serves each fix of the run, so it has to be started afresh before the text
    // goes in.
    begin_conversion(fixed_conversion);
    // Converts the bytes still in `fixed_text` rather than reading the file back; the fix is
    // opened below only because convert_beside needs its input open.
    TextInput text = text_input_from_memory(fixed_text, fixed_size);
    convert(fixed_conversion, text);
    File fix{};
    if (!open_input(fix_path, fix)) {
        report_message(reported, Message{MessageKind::cannot_write_palette, "can't write ", fix_path, ".ms"});
        return CheckOutcome::trouble;
    }
    // A failure in here is reported under the fix's own name, not the input's.
    const CheckOutcome outcome = convert_beside(fix_path, fix, ReportedFile{fix_path}, fixed_conversion.palette);
    close_file(fix);
    // convert_beside calls success `clean`, but this file had findings and was fixed; trouble
    // passes through as it is.
    return outcome == CheckOutcome::clean ? CheckOutcome::fixed : outcome;
}

void print_refusal(const ReportedFile& reported, const Refused& why) {
    char sentence[kFixSentenceRoom];
    write_refusal_sentence(why, sentence, sizeof sentence);
    // The empty name and ending are spelled out only to reach the last field, the line the refusal
    // is about.
    report_message(reported, Message{MessageKind::not_fixed, sentence, nullptr, "", why.line});
}

// False once standard output has failed, so that the diff's writer can learn that its bytes are
// lost.
bool print_diff_piece(void* /*context*/, const char* bytes, std::size_t size) {
    print_raw(bytes, size);
    return !standard_output_failed();
}

// The diff's labels: the names as the command line gave them, in UTF-8.
ReportText old_label;
ReportText new_label;

CheckOutcome show_diff(const PathChar* path, const ReportedFile& reported, const FileCheck& check,
                       std::size_t fixed_size) {
    // Only works out the name for the label; no file is opened or written. The size is counted in
    // PathChar units, which are wider than a byte on Windows.
    if (!fixed_path(path, fix_path, sizeof fix_path / sizeof fix_path[0])) {
        report_message(reported, Message{MessageKind::fix_name_too_long, "the fixed palette's name would be too long"});
        return CheckOutcome::trouble;
    }
    // The labels are reused from file to file, and append_path adds at `length`, so each must be
    // emptied first.
    old_label.length = 0;
    append_path(old_label, path);
    new_label.length = 0;
    append_path(new_label, fix_path);
    // A diff tool ends with 1 where it shows a change: the file is not fixed yet.
    if (!write_fix_diff(check.view.bytes, check.view.size, check.meant.shown_as_text, fixed_text, fixed_size,
                        old_label.bytes, new_label.bytes, diff_scratch, DiffOutput{nullptr, print_diff_piece})) {
        return CheckOutcome::trouble;
    }
    return CheckOutcome::flagged;
}

CheckOutcome write_fix(const PathChar* path, File file, const ReportedFile& reported, const MeantColours& meant,
                       std::size_t fixed_size, bool force) {
    // A name that does not fit skips this test without a word; write_fixed's own outcome then
    // decides what is reported.
    if (fixed_path(path, fix_path, sizeof fix_path / sizeof fix_path[0])) {
        // Must come before write_fixed: with `force` the other input's fix would be replaced, and
        // without it the user would be told to use --force, which this test would still refuse.
        if (const WrittenFix* earlier = fix_of_another(fix_path, file)) {
            static ReportText earlier_input;
            earlier_input.length = 0;
            append(earlier_input, ", is the fix of ");
            append_path(earlier_input, earlier->input_path);
            append(earlier_input, " too, written by this run; this file's fix is written nowhere");
            report_message(reported,
                           Message{MessageKind::fix_name_shared, "its fix's name, ", fix_path, earlier_input.bytes});
            return CheckOutcome::trouble;
        }
    }
    const FixedWrite outcome =
        write_fixed(path, file, fixed_text, fixed_size, force, fix_path, sizeof fix_path / sizeof fix_path[0]);
    // An unchanged fix counts as well: if a later input's fix has the same name, --force must not
    // replace the one this input relies on.
    if (outcome == FixedWrite::written || outcome == FixedWrite::replaced || outcome == FixedWrite::unchanged) {
        remember_fix(fix_path, file, path);
    }
    switch (outcome) {
    case FixedWrite::written:
    case FixedWrite::replaced: {
        // The sentence is written over the zero after ": ", with two bytes less room, so the line
        // reads "wrote ", the fix's name, ": " and the sentence.
        char sentence[kFixSentenceRoom + 2] = ": ";
        write_fix_sentence(meant, sentence + 2, sizeof sentence - 2);
        report_message(reported, Message{MessageKind::fixed, outcome == FixedWrite::written ? "wrote " : "replaced ",
                                         fix_path, sentence});
        return CheckOutcome::fixed;
    }
    // Counts as fixed, so a second run over the same files ends with the same status as the first.
    case FixedWrite::unchanged:
        report_message(reported, Message{MessageKind::fixed_already, "", fix_path, " holds the palette it means"});
        return CheckOutcome::fixed;
    case FixedWrite::kept:
        report_message(reported, Message{MessageKind::fix_name_taken, "", fix_path,
                                         " holds another file, which is left as it is; remove it, or fix with --force"});
        return CheckOutcome::trouble;
    case FixedWrite::is_the_input:
        report_message(reported, Message{MessageKind::fix_name_is_input, "the fixed palette's name, ", fix_path,
                                         ", leads to the file itself, which is left as it is"});
        return CheckOutcome::trouble;
    case FixedWrite::name_too_long:
        report_message(reported, Message{MessageKind::fix_name_too_long, "the fixed palette's name would be too long"});
        return CheckOutcome::trouble;
    case FixedWrite::failed:
        report_message(reported, Message{MessageKind::cannot_write_fix, "can't write ", fix_path});
        return CheckOutcome::trouble;
    }
    // Each outcome listed above returns by itself; this answers for a value outside them.
    return CheckOutcome::trouble;
}

}  // namespace

// Settles first what the plan alone decides, then what the options ask. Only a file with a fix,
// under --fix or --diff, gets as far as the shared buffers.
CheckOutcome fix_file(const PathChar* path, File file, const FileCheck& check, const CheckOptions& options) {
    // `fix` follows the plan and not the mode, so that findings printed without --fix can still
    // advise running it.
    ReportedFile reported{path, check.plan == FixPlan::fixed, check.view.bytes, check.view.size};
    switch (check.plan) {
    case FixPlan::nothing_to_fix:
        print_findings(reported, check.findings, options.notes);
        // The palette was already made while the file was checked, so it is written without a
        // second conversion.
        return options.convert ? convert_beside(path, file, reported, check.view.run.conversion.palette)
                               : CheckOutcome::clean;
    case FixPlan::refused:
        print_findings(reported, check.findings, options.notes);
        // Why there is no fix is said only to a user who asked for one, by --fix or --diff.
        if (options.fix != FixMode::none) {
            print_refusal(reported, check.why);
        }
        if (options.convert) {
            say_not_converted(reported);
        }
        return CheckOutcome::flagged;
    case FixPlan::fixed:
        break;
    }
    if (options.fix == FixMode::none) {
        print_findings(reported, check.findings, options.notes);
        if (options.convert) {
            say_not_converted(reported);
        }
        return CheckOutcome::flagged;
    }
    // From here the findings are not printed; the diff, or the message about the fix, stands in
    // their place.
    const std::size_t fixed_size = write_fixed_text(check.meant, fixed_text, sizeof fixed_text);
    if (options.fix == FixMode::diff) {
        return show_diff(path, reported, check, fixed_size);
    }
    const CheckOutcome written = write_fix(path, file, reported, check.meant, fixed_size, options.force);
    // Only a fix that stands is converted. If its conversion then fails, the outcome becomes
    // trouble though the fix stays written.
    return written == CheckOutcome::fixed && options.convert ? convert_fix(fixed_size, reported) : written;
}
