#ifndef KITWRIGHT_IMAGEFILL_H
#define KITWRIGHT_IMAGEFILL_H

// Fills a generation image from the kit lists and the data items: the inverse of reading kits
// out of an image (kits/kitimage). Every slot is written whole, so nothing of an earlier run
// stays in it.

#include "contentimage.h"
#include "dataitem.h"
#include "kitrecord.h"

#include <QStringList>
#include <QVector>

// The kit's name keeps the bytes it was read with while unchanged; `utf8` (when given) says
// whether it was encoded anew as UTF-8.
KitEntry kitEntryFromRecord(const KitRecord &kit, bool *utf8 = nullptr);
PadEntry padEntryFromRecord(const PadRecord &pad);

// P and U, the kit entries (at most 50 in all) and their pads, and the SOUN and MIDI tables
// from the items (name, length, source path and offset). An item with an entry in
// soundSources / midiSources takes that entry's own bytes (those a read keeps beside name,
// offset and length): the entry it was copied from in an imported file. The others are 0.
// Such an item keeps that entry's name bytes while its name still reads from them (a MIDI
// name also when only the letter case of its ".mid" differs). The names encoded anew as UTF-8
// (which the device may not show) go into `utf8Names`, each once.
void fillImage(ContentImage &image, const QVector<KitRecord> &presetKits,
               const QVector<KitRecord> &userKits, const QVector<DataItem> &soundItems,
               const QVector<DataItem> &midiItems, const QVector<SoundEntry> &soundSources = {},
               const QVector<MidiEntry> &midiSources = {}, QStringList *utf8Names = nullptr);

#endif
