#pragma once

// The one way the tests of generated palettes ask for a fix: as the checker and the page plan
// it, from the one view of the whole file, its findings and the reading of its kind.

#include <cstddef>

#include "file_check_support.h"

inline FixPlan plan_fix_of(const unsigned char* bytes, std::size_t size, MeantColours& meant, Refused& why) {
    const FileCheck& check = test_support::check_of(bytes, size, 0, 1);
    meant = check.meant;
    why = check.why;
    return check.plan;
}
