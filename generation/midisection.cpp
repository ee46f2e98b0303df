/*
 * Collects the MIDI items of a generation, points the pads at them and prepares where each item's
 * bytes are read from. buildMidiSection resolves the references, checks the count, locates or
 * converts each item and finally merges equal ones. Pad references are indexes into the item list,
 * so until the merge items may only be appended; the merge renumbers list and references together.
 * The stored entries run parallel to the items by index.
 */
#include "midisection.h"

#include "generationtexts.h"
#include "itemreference.h"
#include "midiconvert.h"
#include "storeditem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString midiConversionText(int code)
{
    switch (code) {
    case 10:
        return mainWindowTr("Error opening MIDI file!");
    case 11:
    case 12:
    case 13:
        return mainWindowTr("MIDI format error!");
    case 20:
        return mainWindowTr("Error writing MIDI file!");
    default:
        return mainWindowTr("Error converting MIDI!");
    }
}

namespace {

// Whether two items' data bytes are the same, read in blocks from where each lies.
bool sameData(const DataItem &a, const DataItem &b)
{
    if (a.dataLength != b.dataLength)
        return false;
    // Two items that point at the same bytes are equal without opening a file.
    if (a.sourcePath == b.sourcePath && a.sourceOffset == b.sourceOffset)
        return true;
    // A file that cannot be opened or positioned counts as different, so its item is kept rather
    // than merged.
    QFile first(a.sourcePath);
    QFile second(b.sourcePath);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) ||
        !first.seek(a.sourceOffset) || !second.seek(b.sourceOffset))
        return false;
    constexpr quint32 kBlock = 65536;
    for (quint32 left = a.dataLength; left > 0;) {
        // 70000 bytes are compared as one block of 65536 and one of 4464.
        const qint64 n = std::min(left, kBlock);
        const QByteArray x = first.read(n);
        // A short read on either side also counts as a difference.
        if (x.size() != n || x != second.read(n))
            return false;
        left -= quint32(n);
    }
    return true;
}

// Removes the single-track files that a cancelled section wrote into the temporary folder.
void removeConvertedMidi(const QVector<DataItem> &items, const QString &tempDirPath)
{
    for (const DataItem &item : items) {
        if (QFileInfo(item.key).absolutePath() == QFileInfo(tempDirPath).absoluteFilePath())
            QFile::remove(item.key);
    }
}

} // namespace

QString storedMidiName(const QString &name)
{
    // "Intro.MID" and "Intro" both give "Intro.mid". Only one ending is taken off, so
    // "Intro.mid.mid" stays as it is.
    const QLatin1String ending(".mid");
    // Leaves four bytes of the field for the ending.
    constexpr int kBaseWidth = kItemNameWidth - 4;
    QString base = name;
    if (base.endsWith(ending, Qt::CaseInsensitive))
        base.chop(4);
    // The bytes the base is stored as, read back: whole characters only.
    base = decodeName(storedNameBytes(base.left(kBaseWidth), kBaseWidth), kBaseWidth);
    return base + ending;
}

QVector<ListedItem> listedMidiItems(const QVector<QVector<ListedItem>> &midiListGroups)
{
    QVector<ListedItem> rows;
    for (const QVector<ListedItem> &group : midiListGroups) {
        for (const ListedItem &row : group) {
            const QString key = row.key.trimmed();
            // Ends this group only: rows after an internal item are not looked at, and the next
            // group starts afresh.
            if (parseItemKey(key).form == ItemKey::Form::Internal)
                break;
            rows.append({row.name.trimmed(), key});
        }
    }
    return rows;
}

void mergeEqualMidiItems(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                         QVector<DataItem> &items, QVector<MidiEntry> &sources)
{
    // For items A, B, A again and C, target becomes 0, 1, 0, 2: a pad reference 0x8002 turns into
    // 0x8000 and 0x8003 into 0x8002.
    QVector<int> target(items.size()); // each item's index after the merge
    QVector<DataItem> kept;
    QVector<MidiEntry> keptSources;
    for (int k = 0; k < items.size(); ++k) {
        const QByteArray name = encodeName(items[k].name, kItemNameWidth);
        int same = -1;
        for (int j = 0; j < kept.size() && same < 0; ++j) {
            // The name is tested first, so files are read only for items whose encoded names
            // agree.
            if (encodeName(kept[j].name, kItemNameWidth) == name && sameData(kept[j], items[k]))
                same = j;
        }
        if (same >= 0) {
            target[k] = same;
            continue;
        }
        // Taken before the append, when the size is still the index the item is about to get.
        target[k] = kept.size();
        kept.append(items[k]);
        // A missing source becomes an empty entry, which keeps keptSources in step with kept.
        keptSources.append(k < sources.size() ? sources[k] : MidiEntry());
    }
    // Nothing was merged, so every index is still right and references and sources stay untouched.
    if (kept.size() == items.size())
        return;
    for (QVector<KitRecord> *kits : {&presetKits, &userKits}) {
        for (KitRecord &kit : *kits) {
            for (PadRecord &pad : kit.pads) {
                const PadReference ref = decodePadReference(pad.midiRef);
                // Internal and empty references hold no index into items and must not be
                // renumbered.
                if (pad.midiKey.isEmpty() || ref.form != PadReference::Stored)
                    continue;
                if (ref.index < target.size())
                    pad.midiRef = storedPadReference(target[ref.index]);
            }
        }
    }
    items = kept;
    sources = keptSources;
}

void resolveMidiReferences(QVector<KitRecord> &presetKits, QVector<KitRecord> &userKits,
                           const QVector<QVector<ListedItem>> &midiListGroups,
                           int internalMidiCount, QVector<DataItem> &items)
{
    // References count from the start of the list, so items left from an earlier call would shift
    // them.
    items.clear();
    for (QVector<KitRecord> *kits : {&presetKits, &userKits}) {
        for (KitRecord &kit : *kits) {
            for (PadRecord &pad : kit.pads) {
                // A pad without a MIDI key keeps the reference it had.
                if (!pad.midiKey.isEmpty())
                    pad.midiRef =
                        resolveItemReference(pad.midiKey, pad.midiName, internalMidiCount, items);
            }
        }
    }
    // Added after the pads' items, so references already given stay valid and an item used by a
    // pad keeps the name from that pad.
    for (const ListedItem &row : listedMidiItems(midiListGroups)) {
        // Because items grows in the loop, this also drops a key that the list holds twice.
        const bool known = std::any_of(items.begin(), items.end(),
                                       [&](const DataItem &item) { return item.key == row.key; });
        if (!known)
            items.append(DataItem{row.name, row.key, 0, 0});
    }
}

bool buildMidiSection(GenerationInput &input, int internalMidiCount, QVector<DataItem> &items,
                      QVector<MidiEntry> *sources)
{
    Reporter &reporter = *input.reporter;
    KitState &kits = *input.kits;
    resolveMidiReferences(kits.presetKits, kits.userKits, input.midiListGroups, internalMidiCount,
                          items);
    // Tested before any conversion. 101 items are refused even if merging would have brought them
    // down to 100.
    if (items.size() > kMaxGeneratedMidiItems) {
        reportError(reporter, mainWindowTr("The number of MIDI file is exceeded 100!"));
        return false;
    }

    QVector<MidiEntry> stored(items.size());
    for (int k = 0; k < items.size(); ++k) {
        if (reporter.cancelled()) {
            removeConvertedMidi(items.mid(0, k), input.tempDirPath);
            return false;
        }
        DataItem &item = items[k];
        const ItemKey key = parseItemKey(item.key);
        if (key.form == ItemKey::Form::Embedded) {
            const ImportedContent *content = findImportedContent(kits.importedContents, key.path);
            if (!content) {
                reportError(reporter, mainWindowTr("pcdx file error!") + crlf() +
                                          QStringLiteral("Error:0021"));
                return false;
            }
            StoredItemLocation location;
            // The item's offset has 32 bits; a larger one would be cut and point at other bytes.
            if (!storedMidiLocation(content->image, key.index, location) ||
                location.offset > 0xFFFFFFFFu) {
                reportError(reporter, mainWindowTr("pcdx file error!") + crlf() +
                                          QStringLiteral("Error:0022"));
                return false;
            }
            // An empty path means the bytes lie in the imported content file itself.
            item.sourcePath = location.path.isEmpty() ? content->path : location.path;
            item.sourceOffset = quint32(location.offset);
            item.dataLength = location.length;
            // Keeps the entry's own bytes and stored name for the item; library files keep the
            // default entry.
            stored[k] = content->image.midi.entries[size_t(key.index)];
        } else {
            // Numbered by position before the merge, so item 3 is "M00003" and the files used in
            // the end can have gaps in their numbers.
            const QString output = QDir::toNativeSeparators(
                input.tempDirPath + QDir::separator() + numberedTempName(QStringLiteral("M"), k));
            // The encoded paths are temporaries that live until the call returns, so the converter
            // may use the pointers only during it.
            const quint8 code = convertMidiToSingleTrack(
                QFile::encodeName(item.key).constData(), QFile::encodeName(output).constData(),
                MidiStepping::ToNextEvent, input.midiTextOutput);
            if (code != kMidiConverted) {
                reportError(reporter,
                            item.key + QLatin1Char(':') + crlf() + midiConversionText(code));
                return false;
            }
            const QFileInfo converted(output);
            // The length has to fit the 32-bit dataLength, and an empty file is no usable result.
            if (!converted.exists() || converted.size() == 0 || converted.size() > 0xFFFFFFFF)
                return false;
            item.dataLength = quint32(converted.size());
            item.sourcePath = output;
            item.sourceOffset = 0;
        }
        // Done before the merge, which compares names: "Fill" and "Fill.MID" are equal only once
        // both are "Fill.mid". Keys, not names, were used for the lookups above.
        item.name = storedMidiName(item.name);
    }
    // Needs the path, offset, length and final name of every item, so it comes after the loop.
    mergeEqualMidiItems(kits.presetKits, kits.userKits, items, stored);
    // Copied after the merge so that the entries still match the items by index.
    if (sources)
        *sources = stored;
    return true;
}
