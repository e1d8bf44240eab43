#pragma once

// The fix of one file, decided from its findings and its bytes, for the checker and the page
// alike: each finding's kind says whether a reading of the colours meant can mend it, and the
// readings say, where they can, which colours those are.

#include <cstddef>

#include "findings/findings.h"
#include "meant_colours.h"

enum class FixPlan {
    nothing_to_fix,  // no error and no warning: the file converts as it means
    fixed,           // the colours meant are in `meant`
    refused,         // a finding remains that no fix mends, for the reason in `why`
};

// Where the kind of a finding says the file is no palette at all (an image, an archive, a
// program, swatches), which no reading takes, why; other_format where the readings are to
// judge, as they judge values, fractions, second palettes and the rest themselves.
Refusal refusal_of(FindingKind kind);

// Whether the findings call for a fix at all: an error or a warning among them. Notes lose
// nothing, so a file with notes alone has nothing to fix.
bool fix_called_for(const Findings& findings);

// The fix of the file whose findings are `findings` and whose first bytes, `size` of them (the
// whole file where it is at most kMostFixBytes), are `bytes`.
FixPlan plan_fix(const Findings& findings, const unsigned char* bytes, std::size_t size, MeantColours& meant,
                 Refused& why);
