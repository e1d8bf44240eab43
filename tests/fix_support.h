#pragma once

// The one way the tests of generated palettes ask for a fix: as the checker and the page plan
// it, from the findings of the whole file, then the readings of its bytes.

#include <cstddef>

#include "findings/check_run.h"
#include "findings/findings.h"
#include "fixes/meant_colours.h"
#include "fixes/plan_fix.h"

inline FixPlan plan_fix_of(const unsigned char* bytes, std::size_t size, MeantColours& meant, Refused& why) {
    // Too large for a stack; one call at a time.
    static CheckRun run;
    static Findings found;
    begin_check(run);
    check_piece(run, bytes, size, true);
    list_findings(run, found);
    return plan_fix(found, bytes, size, meant, why);
}
