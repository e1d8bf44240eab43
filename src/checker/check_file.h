#pragma once

#include "platform/file_system.h"

// What checking one file came to.
enum class CheckOutcome { clean, flagged, unreadable };

// Reads the palette at `path` as the converter would, in pieces, and prints one line for each
// of its findings, in the form compilers use: PATH:LINE:COLUMN: SEVERITY: SENTENCE. Notes are
// printed only when `notes` is set. Writes no file.
CheckOutcome check_file(const PathChar* path, bool notes);
