#ifndef KITWRIGHT_SOUNDSECTION_H
#define KITWRIGHT_SOUNDSECTION_H

// The sound section of a generation: every distinct user sound key of the pads becomes one
// item of the SOUN table (named after the first pad that uses it), the pads' two sound
// references are set, and each item's data is made ready: library files converted to raw PCM
// into numbered files of the temporary folder, embedded sounds pointed at their bytes inside
// their imported content file.

#include "generationinput.h"

// Phase 1: the references, in kit order (preset kits first), pad order, first sound then
// second. Internal sounds at or beyond internalSoundCount become 0xFFFF. Progress 9 after the
// preset kits and 11 after the user kits.
void resolveSoundReferences(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                            int internalSoundCount, QVector<DataItem> &items,
                            Reporter *reporter = nullptr);

// Both phases, with the messages of a failure; progress 9 to 92. More than 1200 distinct user
// sounds, or sounds whose known and estimated lengths exceed the file's 32-bit offsets, are
// refused before any conversion.
// Each item's entry in `sources` (when given) is the stored entry an embedded sound is copied
// from, and empty for a library sound.
bool buildSoundSection(GenerationInput &input, int internalSoundCount, QVector<DataItem> &items,
                       QVector<SoundEntry> *sources = nullptr);

#endif
