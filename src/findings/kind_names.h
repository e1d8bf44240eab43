#pragma once

// A stable name for each kind of finding, for the forms that programs read: the same word in
// every release, whatever the sentence says.

#include "findings.h"

// The kind's name in lower case with hyphens, as the enumerator is spelt: "png-image",
// "held-at-separator".
const char* kind_name(FindingKind kind);
