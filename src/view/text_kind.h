#pragma once

// The decision over a text's decoded lines, which decide_kind makes once the marks and sizes of
// the binary formats have said nothing.

#include "file_view.h"

// The kind of a text, from its first lines: GIMP's signature is its whole first line;
// Paint.NET's is a comment, or its colours show it; a list of hex colours has nothing else
// on its first lines but comments, one colour a line or several.
FileKind text_kind(const FileView& view);
