#pragma once

// What one file comes to, decided once for every front end: its view, its findings, and its
// fix where they call for one. The checker and the page's module both hand it the file piece by
// piece, as they read it, and read everything they say of the file from here.

#include "plan_fix.h"

// Its fields in the order that packs them.
struct FileCheck {
    Refused why;
    MeantColours meant;
    Findings findings;
    FileView view;
    FixPlan plan = FixPlan::nothing_to_fix;
    FixChoices choices;
    bool decided = false;
};

// Starts the check of a new file, its fix made as `choices` say where the file cannot say.
void begin_file_check(FileCheck& check, const FixChoices& choices = FixChoices{});

// Takes the next piece of the file, after which it ends where it is the `last`. Returns true
// once the findings and the fix are decided, after which no more of the file is wanted: the
// reading's end and what follows it, the file's head, and, where a fix is called for, the file
// as far as a fix reads it.
bool check_file_piece(FileCheck& check, const unsigned char* bytes, std::size_t size, bool last);
