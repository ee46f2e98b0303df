#ifndef KITWRIGHT_IMAGEFILL_H
#define KITWRIGHT_IMAGEFILL_H

// Fills a generation image from the kit lists and the data items: the inverse of reading kits
// out of an image (kits/kitimage). Every slot is written whole, so nothing of an earlier run
// stays in it.

#include "contentimage.h"
#include "dataitem.h"
#include "kitrecord.h"

#include <QVector>

KitEntry kitEntryFromRecord(const KitRecord &kit);
PadEntry padEntryFromRecord(const PadRecord &pad);

// P and U, the kit entries (at most 50 in all) and their pads, and the SOUN and MIDI tables
// from the items (name, length, source path and offset). An item with an entry in
// soundSources / midiSources takes that entry's own bytes (those a read keeps beside name,
// offset and length): the entry it was copied from in an imported file. The others are 0.
void fillImage(ContentImage &image, const QVector<KitRecord> &presetKits,
               const QVector<KitRecord> &userKits, const QVector<DataItem> &soundItems,
               const QVector<DataItem> &midiItems, const QVector<SoundEntry> &soundSources = {},
               const QVector<MidiEntry> &midiSources = {});

#endif
