#ifndef KITWRIGHT_MIDISECTION_H
#define KITWRIGHT_MIDISECTION_H

// The MIDI section of a generation: the pads' MIDI keys become items of the MIDI table (and
// their references), then every other user MIDI file of the MIDI list is added, at most 100 in
// all (counted before equal items are merged); library files are rewritten as single-track files
// "M00000", "M00001", ... in the temporary folder, and items stored in an imported content file
// point at their bytes there.

#include "generationinput.h"

constexpr int kMaxGeneratedMidiItems = 100;

// The rows of the MIDI list whose items are written, in order, with their names and keys
// trimmed: each group is left at its first internal item, since preset groups hold only those.
QVector<ListedItem> listedMidiItems(const QVector<QVector<ListedItem>> &midiListGroups);
// The message of a MIDI conversion's result code.
QString midiConversionText(int code);

// Phase 1 and 2: pad references (internal patterns at or beyond internalMidiCount become
// 0xFFFF), then the list's items; a group is left at its first internal item.
void resolveMidiReferences(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                           const QVector<QVector<ListedItem>> &midiListGroups,
                           int internalMidiCount, QVector<DataItem> &items);

// The name a generated MIDI entry is stored under, always ending in ".mid": the name without
// a ".mid" ending (in any letter case), cut to 16 characters and to 16 bytes of its field,
// then ".mid".
QString storedMidiName(const QString &name);

// Items whose stored name and data bytes equal those of an earlier item are written once: each
// such item goes, and the pads that referred to it refer to the earlier one (the references of
// the items after it move down). The MIDI list keeps a library file beside the stored copy that
// an import of a file written from it brings, and the two would otherwise both be written.
// sources, when not empty, follows items.
void mergeEqualMidiItems(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                         QVector<DataItem> &items, QVector<MidiEntry> &sources);

// All phases with their messages; the items are merged as above once their data is ready.
// Each item's entry in `sources` (when given) is the stored entry it is copied from, and empty
// for a library file.
bool buildMidiSection(GenerationInput &input, int internalMidiCount, QVector<DataItem> &items,
                      QVector<MidiEntry> *sources = nullptr);

#endif
