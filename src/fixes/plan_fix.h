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

// The fix of the file whose view is `view` and whose findings are `findings`, with what the user
// said of what the file cannot say itself. The view must hold all it keeps of the file
// (holds_all_it_keeps) where a fix is called for.
FixPlan plan_fix(const FileView& view, const Findings& findings, const FixChoices& choices, MeantColours& meant,
                 Refused& why);

// A 6-bit value, 0 to 63, on the 8-bit scale, rounded: 42 is 170 and 63 is 255.
inline unsigned char scaled_from_six_bits(unsigned char value) {
    return static_cast<unsigned char>((value * 255u + 31u) / 63u);
}
