#pragma once

// What the sentences of the findings share. Only the sentences' own files include it.

#include "findings.h"
#include "sentence_format.h"

// The text as the file writes it, in single quotes: its printable ASCII bytes, up to the first
// of any other, and "..." where the note kept less than all of it.
void quote(Sentence& s, const TextNote& text);

// A number and the text written right after it, as one: 127 and .5 as '127.5'.
void quote_joined(Sentence& s, const TextNote& first, const TextNote& second);

// A byte as a reader would type it: the character itself where it is printable ASCII.
void quote_byte(Sentence& s, unsigned char byte);

// What the entries from the finding's first on hold once the reading has stopped.
void repeat_from(Sentence& s, const Finding& f);

// The sentences of the entries' numbers; nothing for other kinds.
void write_entry_sentence(Sentence& s, const Finding& f);

// The sentences of where the reading stopped and of what follows it; false for other kinds.
bool write_end_sentence(Sentence& s, const Finding& f);
