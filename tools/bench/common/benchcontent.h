#ifndef KITWRIGHT_BENCHCONTENT_H
#define KITWRIGHT_BENCHCONTENT_H

// A content file of `sounds` stored sounds of `soundLength` bytes each (header, directory, an
// empty MIDI table, the SOUN table and its data), written byte by byte and streamed, so that it
// may be larger than what fits in memory.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace benchcontent {

inline void le16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

inline void le32(QByteArray &b, quint32 v)
{
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

inline QByteArray countedChunkHead(const char *tag, quint32 length, int count)
{
    QByteArray b(tag, 4);
    le32(b, length);
    le16(b, quint32(count));
    le32(b, 0);
    le16(b, 0);
    return b;
}

inline void fill(QByteArray &b, int count, char value)
{
    b.append(QByteArray(count, value));
}

// Sound i is named "Sound i"; its bytes follow a pattern of its own. With `importable`, empty
// PARA, INTE and SKIT chunks come first, as a content file that an import reads has them.
inline bool writeSoundContentFile(const QString &path, int sounds, quint32 soundLength,
                                  bool importable = false)
{
    QByteArray chunks;
    quint32 paraAt = 0, inteAt = 0, skitAt = 0;
    const quint32 indeAt = 16, indeSize = 16 + 5 * 8;
    if (importable) {
        paraAt = indeAt + indeSize;
        chunks += "PARA";
        le32(chunks, 16);
        fill(chunks, 8, '\0');
        inteAt = paraAt + 16;
        chunks += "INTE";
        le32(chunks, 32);
        le16(chunks, 0); // no internal MIDI names
        le16(chunks, 0); // no internal sound names
        fill(chunks, 18, '\0');
        le16(chunks, 0);
        skitAt = inteAt + 32;
        const int tableCRows = 5, tableCRowLength = 8, tableDLength = 15;
        const int tail = tableCRows * tableCRowLength + tableDLength;
        chunks += "SKIT";
        le32(chunks, quint32(24 + tail));
        chunks += char(0); // preset kits
        chunks += char(0); // user kits
        chunks += char(160);
        chunks += char(80);
        le16(chunks, quint32(tail));
        le16(chunks, 0);
        chunks += char(tableCRows);
        chunks += char(tableCRowLength);
        chunks += char(tableDLength);
        fill(chunks, 5, '\0');
        fill(chunks, tail, '\0');
    }
    const quint32 midiAt = indeAt + indeSize + quint32(chunks.size()), midiSize = 16;
    const quint32 sounAt = midiAt + midiSize;
    const quint32 entries = 40 * sounds;
    const quint32 sounSize = 16 + entries + sounds * soundLength;

    QByteArray head;
    le32(head, 0x15900CF1);
    le16(head, 0x7E32);
    le16(head, 1);
    le32(head, 0);
    le32(head, 0);
    head += countedChunkHead("INDE", indeSize, 5);
    const char *const tags[] = {"PARA", "INTE", "SKIT", "MIDI", "SOUN"};
    const quint32 offsets[] = {paraAt, inteAt, skitAt, midiAt, sounAt};
    for (int i = 0; i < 5; ++i) {
        head.append(tags[i], 4);
        le32(head, offsets[i]);
    }
    head += chunks;
    head += countedChunkHead("MIDI", midiSize, 0);
    head += countedChunkHead("SOUN", sounSize, sounds);
    for (int i = 0; i < sounds; ++i) {
        QByteArray name = QByteArray("Sound ") + QByteArray::number(i);
        name.append(QByteArray(20 - name.size(), '\0'));
        head += name;
        le32(head, 16 + entries + quint32(i) * soundLength);
        le32(head, soundLength);
        head.append(QByteArray(12, '\0'));
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    QByteArray block(int(soundLength), '\0');
    for (int i = 0; i < sounds; ++i) {
        for (quint32 k = 0; k < soundLength; ++k)
            block[int(k)] = char((k * 7 + quint32(i)) & 0xFF);
        if (file.write(block) != block.size())
            return false;
    }
    return file.flush();
}

} // namespace benchcontent

#endif
