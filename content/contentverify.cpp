#include "contentverify.h"

#include "contentchecksum.h"
#include "contentreader.h"

#include <QFile>

#include <memory>

namespace {

template <typename Table>
void checkData(const Table &table, quint32 chunkOffset, quint64 fileSize, const char *label,
               QStringList &problems)
{
    for (int i = 0; i < std::min<int>(table.count, int(table.entries.size())); ++i) {
        const auto &entry = table.entries[size_t(i)];
        if (quint64(chunkOffset) + entry.dataOffset + entry.dataLength > fileSize)
            problems << QStringLiteral("the data of %1 %2 lies outside the file")
                            .arg(QLatin1String(label))
                            .arg(i + 1);
    }
}

} // namespace

bool verifyContentFile(QIODevice *device, QStringList *problems)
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
            checkData(image->midi, image->chunkOffset(MidiChunk), size, "MIDI entry", found);
            checkData(image->sound, image->chunkOffset(SounChunk), size, "sound entry", found);
        }
        bool ok = false;
        const quint32 sum = contentWordSum(device, &ok);
        if (!ok)
            found << QStringLiteral("the file cannot be read to its end");
        else if (sum != kChecksumTotal)
            found << QStringLiteral("the words sum to 0x%1, not 0xffffffff")
                         .arg(sum, 8, 16, QLatin1Char('0'));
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
