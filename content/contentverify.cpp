#include "contentverify.h"

#include "contentchecksum.h"
#include "contentreader.h"
#include "littleendian.h"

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
            checkData(image->midi, image->chunkOffset(MidiChunk), size, "MIDI entry", found);
            checkData(image->sound, image->chunkOffset(SounChunk), size, "sound entry", found);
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
