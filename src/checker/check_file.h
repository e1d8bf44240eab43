#pragma once

#include "findings/findings.h"
#include "platform/file_system.h"
#include "report.h"

// What is done with a file's findings besides saying them: nothing, a fix written beside it,
// or the fix shown as a diff.
enum class FixMode { none, fix, diff };

struct CheckOptions {
    bool notes = false;
    FixMode fix = FixMode::none;
    // A fix may take the place of a file that holds something else.
    bool force = false;
    ReportFormat format = ReportFormat::text;
};

// What checking one file came to: nothing left to say, a finding with no fix, or a file that
// could not be read or a fix that could not be written.
enum class CheckOutcome { clean, flagged, trouble };

// Reads the palette at `path` as the converter would and prints one line for each of its
// findings, in the form `options.format` names (compilers' by default: PATH:LINE:COLUMN:
// SEVERITY: SENTENCE). Notes are printed only with `options.notes`. With a fix mode, a file
// whose findings have a fix gets it instead; a format other than text tells of each finding
// whether its file has one.
CheckOutcome check_file(const PathChar* path, const CheckOptions& options);

// Prints the findings, notes only where `notes` is set. Returns whether one is not a note.
bool print_findings(const PathChar* path, const Findings& found, bool notes);
bool print_findings(const ReportedFile& file, const Findings& found, bool notes);

// Fixes the file at `path`, whose findings are `findings`, as `options` say, and prints what
// came of it.
CheckOutcome fix_file(const PathChar* path, const Findings& found, const CheckOptions& options);
