#ifndef KITWRIGHT_CONTENTFIXTURE_H
#define KITWRIGHT_CONTENTFIXTURE_H

// Content files for tests and fuzz seeds, built byte by byte with helpers of their own (not
// with the production encoders), so that a mistake made in both places cannot pass unseen.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace fixture {

inline void u8(QByteArray &out, quint32 v)
{
    out.append(char(v & 0xFF));
}

inline void u16(QByteArray &out, quint32 v)
{
    u8(out, v);
    u8(out, v >> 8);
}

inline void u32(QByteArray &out, quint32 v)
{
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
}

inline void fill(QByteArray &out, int count, quint8 value)
{
    out.append(QByteArray(count, char(value)));
}

// A fixed-width name field of Latin-1 bytes, cut or padded with zeros.
inline QByteArray field(const QByteArray &text, int width)
{
    QByteArray f = text.left(width);
    f.append(QByteArray(width - f.size(), '\0'));
    return f;
}

inline void setU32(QByteArray &out, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

inline quint32 getU32(const QByteArray &in, int at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(in.at(at + i));
    return v;
}

struct Pad {
    quint16 sound1 = 0xFFFF;
    quint16 sound2 = 0xFFFF;
    quint16 midi = 0xFFFF;
};

struct Kit {
    QByteArray name;
    Pad pads[15];
};

struct Blob {
    QByteArray name;
    QByteArray data;
};

// A content file described by its parts. build() lays it out: header, INDE, PARA, INTE, SKIT,
// MIDI and SOUN back to back, with the directory listing `directoryTags` in order (known tags
// get their chunk's offset, any other tag the offset 0x01020304).
struct File {
    QList<QByteArray> directoryTags{"PARA", "INTE", "SKIT", "MIDI", "SOUN"};
    QByteArray paraBytes = QByteArray(8, '\0'); // what follows the PARA tag and length
    QStringList midiNames;
    QStringList soundNames;
    int presetKits = 0; // the first presetKits of `kits` are preset kits
    QList<Kit> kits;
    QList<Blob> midi;
    QList<Blob> sounds;
    int tableCRows = 5;
    int tableCRowLength = 8;
    int tableDLength = 15;
    bool wrongPadBlockOffsets = false;
    int intePadding = 0; // zero bytes after the internal names, inside INTE

    // Where build() put things.
    mutable quint32 paraAt = 0, inteAt = 0, skitAt = 0, midiAt = 0, sounAt = 0;

    QByteArray build() const
    {
        const int d = directoryTags.size();
        QByteArray para = chunk("PARA", paraBytes);

        QByteArray inte;
        u16(inte, quint32(midiNames.size()));
        u16(inte, quint32(soundNames.size()));
        fill(inte, 9, 0xA1); // table A
        fill(inte, 9, 0xB2); // table B
        u16(inte, 0);
        for (const QString &n : midiNames)
            inte.append(field(n.toUtf8(), 20));
        for (const QString &n : soundNames)
            inte.append(field(n.toUtf8(), 20));
        inte.append(QByteArray(intePadding, '\0'));
        inte = chunk("INTE", inte);

        const int tail = tableCRows * tableCRowLength + tableDLength;
        const int n = kits.size();
        QByteArray skit;
        u8(skit, quint32(presetKits));
        u8(skit, quint32(n - presetKits));
        u8(skit, 160);
        u8(skit, 80);
        u16(skit, quint32(tail));
        u16(skit, 0);
        u8(skit, quint32(tableCRows));
        u8(skit, quint32(tableCRowLength));
        u8(skit, quint32(tableDLength));
        fill(skit, 5, 0);
        for (int r = 0; r < tableCRows; ++r)
            fill(skit, tableCRowLength, quint8(0xC0 + r));
        fill(skit, tableDLength, 0xDD);
        const quint32 padsStart = quint32(24 + tail + 160 * n);
        for (int k = 0; k < n; ++k) {
            skit.append(field(kits[k].name, 13));
            u32(skit, wrongPadBlockOffsets ? 0xDEAD : padsStart + quint32(1200 * k));
            for (int i = 0; i < 6; ++i)
                u8(skit, quint32(k + i));      // kit bytes
            u32(skit, 2000 + quint32(k));      // kit word 1
            u32(skit, 3);                      // kit word 2
            fill(skit, 129, quint8(0x40 + k)); // kit extra bytes
        }
        for (int k = 0; k < n; ++k) {
            for (int i = 0; i < 15; ++i) {
                const Pad &p = kits[k].pads[i];
                u16(skit, p.sound1);
                u8(skit, 100);
                u16(skit, p.sound2);
                u8(skit, 101);
                u16(skit, p.midi);
                u8(skit, 127); // pad byte A
                u8(skit, 0);   // pad byte B
                fill(skit, 3, 0);
                u32(skit, i < 9 ? 0 : (i < 13 ? 1 : 7));
                u8(skit, 126);                 // pad byte D
                u8(skit, quint32(k * 15 + i)); // first pad extra byte marks the position
                fill(skit, 61, 0);
            }
        }
        skit = chunk("SKIT", skit);

        QByteArray midiChunk = table("MIDI", midi, 32);
        QByteArray sounChunk = table("SOUN", sounds, 40);

        paraAt = quint32(16 + 16 + 8 * d);
        inteAt = paraAt + quint32(para.size());
        skitAt = inteAt + quint32(inte.size());
        midiAt = skitAt + quint32(skit.size());
        sounAt = midiAt + quint32(midiChunk.size());

        QByteArray file;
        u32(file, 0x15900CF1);
        u16(file, 0x7E32);
        u16(file, 1);
        u32(file, 0);
        u32(file, 0);
        file.append("INDE");
        u32(file, quint32(16 + 8 * d));
        u16(file, quint32(d));
        u32(file, 0);
        u16(file, 0);
        for (const QByteArray &tag : directoryTags) {
            file.append(tag.left(4));
            u32(file, offsetOf(tag));
        }
        file.append(para).append(inte).append(skit).append(midiChunk).append(sounChunk);
        return file;
    }

    quint32 offsetOf(const QByteArray &tag) const
    {
        if (tag == "PARA")
            return paraAt;
        if (tag == "INTE")
            return inteAt;
        if (tag == "SKIT")
            return skitAt;
        if (tag == "MIDI")
            return midiAt;
        if (tag == "SOUN")
            return sounAt;
        return 0x01020304;
    }

    static QByteArray chunk(const char *tag, const QByteArray &body)
    {
        QByteArray c(tag);
        u32(c, quint32(8 + body.size()));
        return c + body;
    }

    static QByteArray table(const char *tag, const QList<Blob> &blobs, int entrySize)
    {
        QByteArray entries, data;
        quint32 at = quint32(16 + entrySize * blobs.size());
        for (int i = 0; i < blobs.size(); ++i) {
            entries.append(field(blobs[i].name, 20));
            u32(entries, at);
            u32(entries, quint32(blobs[i].data.size()));
            u8(entries, quint32(0x10 + i)); // MIDI byte A / sound word A low byte
            u8(entries, quint32(0x20 + i));
            u8(entries, quint32(0x30 + i));
            u8(entries, quint32(0x40 + i));
            fill(entries, entrySize - 32, 0x5A);
            at += quint32(blobs[i].data.size());
            data.append(blobs[i].data);
        }
        QByteArray c(tag);
        u32(c, quint32(16 + entries.size() + data.size()));
        u16(c, quint32(blobs.size()));
        u32(c, 0);
        u16(c, 0);
        return c + entries + data;
    }
};

// The word sum of a file as the device computes it, written plainly.
inline quint32 wordSum(const QByteArray &bytes)
{
    quint32 sum = 0;
    quint8 word[4] = {0, 0, 0, 0};
    int i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        for (int b = 0; b < 4; ++b)
            word[b] = quint8(bytes.at(i + b));
        sum += quint32(word[0]) | quint32(word[1]) << 8 | quint32(word[2]) << 16 |
               quint32(word[3]) << 24;
    }
    if (i < bytes.size()) {
        for (int b = 0; i + b < bytes.size(); ++b)
            word[b] = quint8(bytes.at(i + b));
        sum += quint32(word[0]) | quint32(word[1]) << 8 | quint32(word[2]) << 16 |
               quint32(word[3]) << 24;
    }
    return sum;
}

// A file with its checksum at offset 12.
inline QByteArray sealed(QByteArray file)
{
    setU32(file, 12, ~wordSum(file));
    return file;
}

// A Standard MIDI File of format 0 with one track of these event bytes, at 96 ticks a beat.
inline QByteArray midiFile(const QByteArray &events)
{
    QByteArray smf("MThd\0\0\0\6\0\0\0\1\0\x60", 14);
    smf.append("MTrk");
    for (int shift = 24; shift >= 0; shift -= 8)
        u8(smf, quint32(events.size()) >> shift);
    return smf + events;
}

// A small well-formed file with internal names, two kits, two MIDI files and two sounds.
inline File sampleFile()
{
    File f;
    f.midiNames = QStringList{"Rock Beat", "Shuffle"};
    f.soundNames = QStringList{"Kick 1", "Snare 1", "Hi-Hat"};
    f.presetKits = 1;
    Kit preset;
    preset.name = "Factory";
    preset.pads[0].sound1 = 0;      // internal sound 0
    preset.pads[0].midi = 1;        // internal MIDI 1
    preset.pads[1].sound1 = 0x8000; // user sound 0
    preset.pads[1].sound2 = 0x8001; // user sound 1
    Kit user;
    user.name = "My Kit";
    user.pads[14].sound1 = 2;
    user.pads[3].midi = 0x8001;
    f.kits = {preset, user};
    f.midi = {{"groove.mid", midiFile(QByteArray("\0\xFF\x2F\0", 4))},
              {"fill.mid", midiFile(QByteArray("\0\x99\x26\x40\x60\x89\x26\0\0\xFF\x2F\0", 12))}};
    f.sounds = {{"clap", QByteArray(96, '\x11')}, {"rim shot", QByteArray(480, '\x22')}};
    return f;
}

// A file whose MIDI and SOUN tables hold entries of the given names with no data, and no kits:
// what a library group made from a content file shows.
inline QByteArray contentFile(const QStringList &sounds, const QStringList &midis)
{
    File f;
    for (const QString &name : sounds)
        f.sounds.append({name.toLatin1(), QByteArray()});
    for (const QString &name : midis)
        f.midi.append({name.toLatin1(), QByteArray()});
    return f.build();
}

// A file that passes the header check but has no directory.
inline QByteArray headerOnly()
{
    return contentFile({}, {}).left(16);
}

} // namespace fixture

#endif
