#pragma once

// The fix of one file, decided from its view and its findings, for the checker and the page
// alike: the findings say whether a fix is called for, the view's kind which reading can give the
// colours meant, and that reading, where it can, which colours those are.

#include <cstddef>

#include "findings/findings.h"
#include "meant_colours.h"

enum class FixPlan {
    nothing_to_fix,  // no error and no warning: the file converts as it means
    fixed,           // the colours meant are in `meant`
    refused,         // a finding remains that no fix mends, for the reason in `why`
};

// Where the kind of a file says it is no palette at all (an image, an archive, a program,
// swatches), which no reading takes, why; other_format where its reading is to judge.
Refusal refusal_of(FileKind kind);

// Whether the findings call for a fix at all: an error or a warning among them. Notes lose
// nothing, so a file with notes alone has nothing to fix.
bool fix_called_for(const Findings& findings);

// The fix of the file whose view is `view` and whose findings are `findings`. The view must hold
// all it keeps of the file (holds_all_it_keeps) where a fix is called for.
FixPlan plan_fix(const FileView& view, const Findings& findings, MeantColours& meant, Refused& why);
