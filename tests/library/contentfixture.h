#ifndef KITWRIGHT_LIBRARY_CONTENTFIXTURE_H
#define KITWRIGHT_LIBRARY_CONTENTFIXTURE_H

// A minimal content file for the tests, assembled here byte by byte: the 16-byte header, the
// INDE directory with five entries, and MIDI and SOUN tables with named entries whose data are
// empty. Nothing of the production encoders is used.

#include <QByteArray>
#include <QStringList>

namespace fixture {

inline void le16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

inline void le32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

inline QByteArray nameField(const QString &name)
{
    QByteArray field = name.toLatin1().left(20);
    field.append(QByteArray(20 - field.size(), '\0'));
    return field;
}

// A counted chunk (MIDI or SOUN) with entries of `entrySize` bytes.
inline QByteArray table(const char *tag, const QStringList &names, int entrySize)
{
    QByteArray b(tag, 4);
    le32(b, quint32(16 + names.size() * entrySize));
    le16(b, quint16(names.size()));
    le32(b, 0);
    le16(b, 0);
    for (const QString &name : names) {
        QByteArray entry = nameField(name);
        le32(entry, 0); // data offset
        le32(entry, 0); // data length
        entry.append(QByteArray(entrySize - entry.size(), '\0'));
        b.append(entry);
    }
    return b;
}

inline QByteArray contentFile(const QStringList &sounds, const QStringList &midis)
{
    const QByteArray midi = table("MIDI", midis, 32);
    const QByteArray soun = table("SOUN", sounds, 40);
    const quint32 indeSize = 16 + 5 * 8;
    const quint32 midiAt = 16 + indeSize;
    const quint32 sounAt = midiAt + quint32(midi.size());

    QByteArray b;
    le32(b, 0x15900CF1);
    le16(b, 0x7E32);
    le16(b, 1);
    le32(b, 0);
    le32(b, 0); // checksum, not looked at by the reader
    b.append("INDE", 4);
    le32(b, indeSize);
    le16(b, 5);
    le32(b, 0);
    le16(b, 0);
    const char *const tags[] = {"PARA", "INTE", "SKIT", "MIDI", "SOUN"};
    const quint32 offsets[] = {0, 0, 0, midiAt, sounAt};
    for (int i = 0; i < 5; ++i) {
        b.append(tags[i], 4);
        le32(b, offsets[i]);
    }
    return b + midi + soun;
}

// A file that passes the header check but has no directory.
inline QByteArray headerOnly()
{
    return contentFile({}, {}).left(16);
}

} // namespace fixture

#endif
