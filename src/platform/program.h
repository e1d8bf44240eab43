#pragma once

// What the programs' entries ask of the system beside their files: the arguments as the user
// meant them, and whether the console goes when the program ends. One version per system, in
// program_posix.cpp and program_windows.cpp.

#include "platform/file_system.h"

struct Arguments {
    int count;
    PathChar** values;
};

// The arguments handed to the entry. On Linux the shell has expanded them already, so they are
// returned as they are. On Windows, where the shell leaves * and ? to the program, an argument
// with either outside quotes and none inside is replaced by the names it matches, in the order
// Explorer lists them; one that matches nothing stays as typed, and one with a * or ? in quotes
// is never expanded.
Arguments expand_arguments(int argc, PathChar** argv);

// Whether the console window closes when this program ends, because no other program holds it:
// on Windows, a console program started by a double click or by dropping files on it. Never
// when standard input or output is not that console.
bool console_closes_at_exit();

// Waits until a key is pressed in the console.
void wait_for_key();
