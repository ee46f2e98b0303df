#include "contentverify.h"

#include "contentchecksum.h"
#include "contentreader.h"
#include "littleendian.h"

#include <QFile>

#include <memory>

namespace {

// Each entry's data lies inside the file, and inside its own chunk after the table.
template <typename Table>
void checkData(const Table &table, quint32 chunkOffset, int entrySize, quint64 fileSize,
               const char *label, QStringList &problems)
{
    const int count = std::min<int>(table.count, int(table.entries.size()));
    const quint64 tableEnd = quint64(kCountedChunkHeadSize) + quint64(entrySize) * quint64(count);
    for (int i = 0; i < count; ++i) {
        const auto &entry = table.entries[size_t(i)];
        const quint64 end = quint64(entry.dataOffset) + entry.dataLength;
        if (quint64(chunkOffset) + end > fileSize)
            problems << QStringLiteral("the data of %1 %2 lies outside the file")
                            .arg(QLatin1String(label))
                            .arg(i + 1);
        else if (entry.dataOffset < tableEnd || end > table.length)
            problems << QStringLiteral("the data of %1 %2 (offset %3, length %4) lies outside "
                                       "its chunk's data (offset %5 to %6)")
                            .arg(QLatin1String(label))
                            .arg(i + 1)
                            .arg(entry.dataOffset)
                            .arg(entry.dataLength)
                            .arg(tableEnd)
                            .arg(table.length);
    }
}

// Each kit's pad block is where the reader found its pads: after the header, its tables and
// every kit entry, 15 pad entries per kit.
void checkPadBlocks(const SkitState &skit, QStringList &problems)
{
    const int kits = skit.presetCount + skit.userCount;
    const quint64 first = quint64(kSkitHeadFixedSize) +
                          quint64(skit.tableCRows) * skit.tableCRowLength + skit.tableDLength +
                          quint64(kits) * kKitEntrySize;
    for (int k = 0; k < kits; ++k) {
        const quint64 expected = first + quint64(k) * kPadCount * kPadEntrySize;
        const quint32 offset = skit.kits[size_t(k)].padBlockOffset;
        if (offset != expected)
            problems << QStringLiteral("kit %1 gives its pads at offset %2, but they are at %3")
                            .arg(k + 1)
                            .arg(offset)
                            .arg(expected);
    }
}

// A pad reference is 0xFFFF, an internal item below the INTE count, or 0x8000 + an entry of
// the table.
void checkReference(quint16 ref, int internalCount, int storedCount, int kit, int pad,
                    const char *what, QStringList &problems)
{
    if (ref == kRefNone)
        return;
    if (ref >= kRefUserBase && ref - kRefUserBase >= storedCount)
        problems << QStringLiteral("kit %1 pad %2: %3 reference 0x%4 is beyond the %5 stored items")
                        .arg(kit + 1)
                        .arg(pad + 1)
                        .arg(QLatin1String(what))
                        .arg(ref, 4, 16, QLatin1Char('0'))
                        .arg(storedCount);
    else if (ref < kRefUserBase && ref >= internalCount)
        problems << QStringLiteral("kit %1 pad %2: %3 reference %4 is beyond the %5 internal items")
                        .arg(kit + 1)
                        .arg(pad + 1)
                        .arg(QLatin1String(what))
                        .arg(ref)
                        .arg(internalCount);
}

void checkReferences(const ContentImage &image, bool soundsRead, bool midiRead,
                     QStringList &problems)
{
    for (int k = 0; k < image.kitCount(); ++k) {
        for (int i = 0; i < kPadCount; ++i) {
            const PadEntry &pad = image.skit.pads[size_t(k)][size_t(i)];
            if (soundsRead) {
                checkReference(pad.sound1Ref, image.inte.soundNameCount, image.sound.count, k, i,
                               "sound 1", problems);
                checkReference(pad.sound2Ref, image.inte.soundNameCount, image.sound.count, k, i,
                               "sound 2", problems);
            }
            if (midiRead)
                checkReference(pad.midiRef, image.inte.midiNameCount, image.midi.count, k, i,
                               "MIDI", problems);
        }
    }
}

} // namespace

namespace {

// Every check but the sum's; the word sum of the whole file goes into `sum` (when it could be
// read: `summed`).
QStringList checkContent(QIODevice *device, quint32 &sum, bool &summed)
{
    QStringList found;
    QString reason;
    if (!checkContentHeader(device, &reason)) {
        found << reason;
    } else {
        const quint64 size = quint64(device->size());
        auto image = std::make_unique<ContentImage>();
        image->initialise();
        if (!readDirectory(*image, device, &reason)) {
            found << reason;
        } else {
            // A chunk whose reader failed has no length to check.
            using Reader = bool (*)(ContentImage &, QIODevice *, QString *);
            const struct {
                Reader read;
                ChunkId chunk;
            } readers[] = {{readInte, InteChunk},
                           {readSkit, SkitChunk},
                           {readMidi, MidiChunk},
                           {readSoun, SounChunk}};
            bool read[kKnownChunkCount] = {true, false, false, false, false};
            for (const auto &r : readers) {
                read[r.chunk] = r.read(*image, device, &reason);
                if (!read[r.chunk])
                    found << reason;
            }
            const quint32 lengths[kKnownChunkCount] = {image->para.length, image->inte.length,
                                                       image->skit.length, image->midi.length,
                                                       image->sound.length};
            for (int c = 0; c < kKnownChunkCount; ++c) {
                const quint32 offset = image->chunkOffset(ChunkId(c));
                if (read[c] && offset != 0 && quint64(offset) + lengths[c] > size)
                    found << QStringLiteral("%1 chunk at offset %2 with length %3 ends beyond "
                                            "the end of the file")
                                 .arg(tagText(kKnownChunkTags[size_t(c)]))
                                 .arg(offset)
                                 .arg(lengths[c]);
            }
            checkData(image->midi, image->chunkOffset(MidiChunk), kMidiEntrySize, size,
                      "MIDI entry", found);
            checkData(image->sound, image->chunkOffset(SounChunk), kSoundEntrySize, size,
                      "sound entry", found);
            if (read[SkitChunk]) {
                checkPadBlocks(image->skit, found);
                if (read[InteChunk])
                    checkReferences(*image, read[SounChunk], read[MidiChunk], found);
            }
        }
        sum = contentWordSum(device, &summed);
        if (!summed)
            found << QStringLiteral("the file cannot be read to its end");
    }
    return found;
}

} // namespace

bool verifyContentFile(QIODevice *device, QStringList *problems)
{
    quint32 sum = 0;
    bool summed = false;
    QStringList found = checkContent(device, sum, summed);
    if (summed && sum != kChecksumTotal)
        found << QStringLiteral("the words sum to 0x%1, not 0xffffffff")
                     .arg(sum, 8, 16, QLatin1Char('0'));
    if (problems)
        *problems = found;
    return found.isEmpty();
}

bool verifyAndSealContentFile(QIODevice *device, QStringList *problems)
{
    quint32 sum = 0;
    bool summed = false;
    QStringList found = checkContent(device, sum, summed);
    ContentHeader header;
    if (found.isEmpty() && (!readContentHeader(device, header) || header.checksum != 0))
        found << QStringLiteral("the checksum field is not empty");
    if (found.isEmpty()) {
        // The field is 0, so the complement of the sum makes the whole sum 0xFFFFFFFF.
        std::array<quint8, 4> bytes{};
        writeLe32(bytes.data(), ~sum);
        std::array<quint8, 4> back{};
        if (!device->seek(kChecksumOffset) ||
            device->write(reinterpret_cast<const char *>(bytes.data()), 4) != 4 ||
            !device->seek(kChecksumOffset) ||
            device->read(reinterpret_cast<char *>(back.data()), 4) != 4 || back != bytes)
            found << QStringLiteral("the checksum cannot be written");
    }
    if (problems)
        *problems = found;
    return found.isEmpty();
}

bool verifyContentFile(const QString &path, QStringList *problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problems)
            *problems =
                QStringList{QStringLiteral("cannot open the file: %1").arg(file.errorString())};
        return false;
    }
    return verifyContentFile(&file, problems);
}
