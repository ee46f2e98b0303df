#ifndef KITWRIGHT_MIDITEXT_H
#define KITWRIGHT_MIDITEXT_H

// The text of a text-like meta event written for a terminal: control characters never pass.

#include <cstdint>
#include <cstdio>

// Writes text to out. Well-formed UTF-8 passes as it is, except the control characters (C0,
// DEL and C1), which are written as \xNN or \u00NN; any byte that is not part of well-formed
// UTF-8 is written as \xNN.
void writeEscapedMidiText(FILE *out, const unsigned char *text, uint32_t length);

#endif
