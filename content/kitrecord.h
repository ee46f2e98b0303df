#ifndef KITWRIGHT_KITRECORD_H
#define KITWRIGHT_KITRECORD_H

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

struct KitEntry;
struct PadEntry;

// The editor's form of one pad: what the user assigned (names and keys) and the
// device settings carried from file to file.
struct PadRecord {
    QString sound1Name;
    QString sound1Key;
    QString sound2Name;
    QString sound2Key;
    QString midiName;
    QString midiKey;
    quint8 sound1Byte = 100;
    quint8 sound2Byte = 100;
    std::array<quint8, 5> padBytesABC{{127, 0, 0, 0, 0}}; // pad byte A, pad byte B, pad bytes C
    quint32 padKind = 0;
    quint16 sound1Ref = 0xFFFF;
    quint16 sound2Ref = 0xFFFF;
    quint16 midiRef = 0xFFFF;
    quint8 padByteD = 127;
    std::array<quint8, 62> padExtra{};

    quint8 padByteA() const { return padBytesABC[0]; }
    quint8 padByteB() const { return padBytesABC[1]; }
    void setPadBytesAB(quint8 a, quint8 b)
    {
        padBytesABC[0] = a;
        padBytesABC[1] = b;
    }
};

inline bool operator==(const PadRecord &a, const PadRecord &b)
{
    return a.sound1Name == b.sound1Name && a.sound1Key == b.sound1Key &&
           a.sound2Name == b.sound2Name && a.sound2Key == b.sound2Key && a.midiName == b.midiName &&
           a.midiKey == b.midiKey && a.sound1Byte == b.sound1Byte && a.sound2Byte == b.sound2Byte &&
           a.padBytesABC == b.padBytesABC && a.padKind == b.padKind && a.sound1Ref == b.sound1Ref &&
           a.sound2Ref == b.sound2Ref && a.midiRef == b.midiRef && a.padByteD == b.padByteD &&
           a.padExtra == b.padExtra;
}

inline bool operator!=(const PadRecord &a, const PadRecord &b)
{
    return !(a == b);
}

// Number of trigger inputs of a kit: pads 1-9, EXT TRIG1-4, FOOT SW1-2.
constexpr int kPadCount = 15;

// The editor's form of one kit.
struct KitRecord {
    QString name;
    // The name field as read from a content file (empty for a new kit): written back unchanged
    // while `name` still reads from it, so that a name keeps the bytes it came with.
    QByteArray storedName;
    std::array<quint8, 6> kitBytes{{0x64, 0x00, 0x04, 0x00, 0x40, 0x40}};
    quint32 kitWord1 = 2000;
    quint32 kitWord2 = 3;
    std::array<quint8, 129> kitExtra{};
    std::array<PadRecord, kPadCount> pads{};
};

inline bool operator==(const KitRecord &a, const KitRecord &b)
{
    return a.name == b.name && a.kitBytes == b.kitBytes && a.kitWord1 == b.kitWord1 &&
           a.kitWord2 == b.kitWord2 && a.kitExtra == b.kitExtra && a.pads == b.pads;
}

inline bool operator!=(const KitRecord &a, const KitRecord &b)
{
    return !(a == b);
}

// Pad kind of trigger input i (0-based) in a new kit.
inline quint32 defaultPadKind(int input)
{
    return input < 9 ? 0u : (input < 13 ? 1u : 7u);
}

// A new kit with the given name and the device's defaults on every input.
inline KitRecord newKitRecord(const QString &name)
{
    KitRecord kit;
    kit.name = name;
    for (int i = 0; i < kPadCount; ++i)
        kit.pads[size_t(i)].padKind = defaultPadKind(i);
    return kit;
}

// The device settings that a kit and its pads carry unchanged between the editor's records
// and the content file's entries, copied in either direction. Names and references are not
// settings: each direction turns those by its own rule.
void copyKitSettings(KitEntry &to, const KitRecord &from);
void copyKitSettings(KitRecord &to, const KitEntry &from);
void copyPadSettings(PadEntry &to, const PadRecord &from);
void copyPadSettings(PadRecord &to, const PadEntry &from);

#endif
