#pragma once

#include "fixes/file_check.h"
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
    // Each file that converts as it means, and each fix, is converted beside it as huebridge
    // converts it.
    bool convert = false;
    // What the user says of what a file cannot say itself.
    FixChoices choices;
    ReportFormat format = ReportFormat::text;
};

// What checking one file came to: nothing to fix; a fix written, or there already; a finding left
// with no fix, or a fix only shown; or a file that could not be read or a fix that could not be
// written.
enum class CheckOutcome { clean, fixed, flagged, trouble };

// Reads the palette at `path` as the converter would and prints one line for each of its
// findings, in the form `options.format` names (compilers' by default: PATH:LINE:COLUMN:
// SEVERITY: SENTENCE). Notes are printed only with `options.notes`. With a fix mode, a file
// whose findings have a fix gets it instead; a format other than text tells of each finding
// whether its file has one.
CheckOutcome check_file(const PathChar* path, const CheckOptions& options);

// Prints the findings, notes only where `notes` is set.
void print_findings(const ReportedFile& file, const Findings& found, bool notes);

// Fixes the file at `path`, open as `file` and checked as `check`, as `options` say, and prints
// what came of it.
CheckOutcome fix_file(const PathChar* path, File file, const FileCheck& check, const CheckOptions& options);
