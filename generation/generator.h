#ifndef KITWRIGHT_GENERATOR_H
#define KITWRIGHT_GENERATOR_H

// A whole generation of a content file from the kits, the MIDI list and the imported files:
// the checks, the re-reading of the content files that pads refer to, the sound and MIDI
// sections, the image, the layout, the writing with its checksum, the verification of what was
// written and, when the chosen file exists, its replacement in one step by the new file written
// beside it. Messages and progress (1 to 100) go through the input's reporter; nothing is left
// of the new file after a failure, and an existing file is only ever replaced by a verified one.

#include "generationinput.h"

// The content files that pad keys point into: first and second sound keys of every pad of the
// preset kits, then the user kits, then the MIDI keys in the same order; each path once.
QStringList referencedContentPaths(const QVector<KitRecord> &presetKits,
                                   const QVector<KitRecord> &userKits);

GenerationResult generateContentFile(GenerationInput &input);

#endif
