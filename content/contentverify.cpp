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
            using Reader = bool (*)(ContentImage &, QIODevice *, QString *);
            const Reader readers[] = {readInte, readSkit, readMidi, readSoun};
            for (Reader read : readers) {
                if (!read(*image, device, &reason))
                    found << reason;
            }
            const struct {
                ChunkId chunk;
                quint32 length;
            } chunks[] = {{ParaChunk, image->para.length},
                          {InteChunk, image->inte.length},
                          {SkitChunk, image->skit.length},
                          {MidiChunk, image->midi.length},
                          {SounChunk, image->sound.length}};
            for (const auto &c : chunks) {
                const quint32 offset = image->chunkOffset(c.chunk);
                if (offset != 0 && quint64(offset) + c.length > size)
                    found << QStringLiteral("%1 chunk at offset %2 with length %3 ends beyond "
                                            "the end of the file")
                                 .arg(tagText(kKnownChunkTags[size_t(c.chunk)]))
                                 .arg(offset)
                                 .arg(c.length);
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
