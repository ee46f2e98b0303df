// Tags, name fields, record bytes, layout and checksum of the content file.
#include "../common/testfiles.h"
#include "contentchecksum.h"
#include "contentfixture.h"
#include "contentformat.h"
#include "contentimage.h"
#include "records.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace fixture;

// Checks the content format code against bytes and numbers worked out by hand in each test: names
// and records are encoded, compared with an expected byte array and mostly decoded again, the
// layout is compared with literal offsets, and the sums with a second implementation from the
// fixture namespace. Qt Test calls a slot ending in _data first and then runs the slot of the same
// name once for each row it added. Tests build their own image, buffer or temporary file, so no
// state passes between them and their order does not matter. The image is filled by initialise()
// before computeLayout(), since the layout starts from the counts and lengths found there.
class TestContentFormat : public QObject {
    Q_OBJECT

private slots:
    void tagValues_data();
    void tagValues();
    void names_data();
    void names();
    void decodedNames_data();
    void decodedNames();
    void padEntryBytes();
    void kitEntryBytes();
    void tableEntryBytes();
    void skitHeaderBytes();
    void initialState();
    void newKitDefaults();
    void emptyLayout();
    void oneKitLayout();
    void tableLayout();
    void copiedChunkLengths_data();
    void copiedChunkLengths();
    void layoutRefusesWhatDoesNotFit();
    void wordSum_data();
    void wordSum();
    void sealedFileSumsToAllOnes_data();
    void sealedFileSumsToAllOnes();
    void deviceChecksumMatchesBytes();
    void fileChangedWhileSummed_data();
    void fileChangedWhileSummed();
    void summedPartsAreNotReadAgain_data();
    void summedPartsAreNotReadAgain();
};

// A tag is four Latin-1 characters read as a little-endian word: "SOUN" is the bytes 53 4F 55 4E,
// so its value is 0x4E554F53. A tag of another length gives 0.
void TestContentFormat::tagValues_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<quint32>("value");
    QTest::newRow("SOUN") << "SOUN" << quint32(0x4E554F53);
    QTest::newRow("INDE") << "INDE" << quint32(0x45444E49);
    QTest::newRow("three characters") << "SOU" << quint32(0);
    QTest::newRow("five characters") << "SOUNS" << quint32(0);
    QTest::newRow("empty") << "" << quint32(0);
    // A character that has no Latin-1 byte becomes a zero byte in its own place instead of
    // spoiling the whole tag: 53 00 55 4E gives 0x4E550053.
    QTest::newRow("character above 255") << QString("S\u0152UN") << quint32(0x4E550053);
    QTest::newRow("Latin-1 character") << QString("\u00FFABC") << quint32(0x434241FF);
}

void TestContentFormat::tagValues()
{
    QFETCH(QString, tag);
    QFETCH(quint32, value);
    QCOMPARE(tagValue(tag), value);
}

// Rows for a name written into a fixed field and read back. Kit names have 13 bytes, sound and
// MIDI names 20; a shorter name is filled up with zeros, while one that fills the field has no
// terminating zero, so a reader must stop at the width as well.
void TestContentFormat::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("short kit name") << "Rock" << 13 << field("Rock", 13) << "Rock";
    QTest::newRow("cut at 13") << "A very long kit name" << 13 << QByteArray("A very long k")
                               << "A very long k";
    QTest::newRow("exactly 20, no zero")
        << "Twenty chars exactly" << 20 << QByteArray("Twenty chars exactly")
        << "Twenty chars exactly";
    QTest::newRow("character above 255: UTF-8") << QString("Snare\u20ACBig") << 20
                                                << field("Snare\xE2\x82\xAC"
                                                         "Big",
                                                         20)
                                                << QString("Snare\u20ACBig");
    // Five characters of three bytes need 15 bytes. Four of them take 12, and the 13th byte stays
    // zero, because a part of the fifth would make the field invalid UTF-8 and the whole name
    // would then be read as Latin-1.
    QTest::newRow("UTF-8 cut at a character boundary")
        << QString::fromUtf8("\xE9\xBC\x93\xE7\xBB\x84\xE9\xBC\x93\xE7\xBB\x84\xE9\xBC\x93") << 13
        << field("\xE9\xBC\x93\xE7\xBB\x84\xE9\xBC\x93\xE7\xBB\x84", 13)
        << QString::fromUtf8("\xE9\xBC\x93\xE7\xBB\x84\xE9\xBC\x93\xE7\xBB\x84");
    // The 15 ASCII bytes and one four-byte character make 19; the second one would end at 23, so
    // it is dropped whole and one zero byte follows.
    QTest::newRow("four-byte character that does not fit")
        << QString::fromUtf8("Nineteen chars \xF0\x9F\xA5\x81\xF0\x9F\xA5\x81") << 20
        << field("Nineteen chars \xF0\x9F\xA5\x81", 20)
        << QString::fromUtf8("Nineteen chars \xF0\x9F\xA5\x81");
    // As Latin-1 this name would be the bytes C3 A9, which are also valid UTF-8 for a single é and
    // would be read back as that. Writing it as UTF-8 (C3 83 C2 A9) keeps the round trip exact.
    QTest::newRow("Latin-1 that reads as UTF-8 is stored as UTF-8")
        << QString("\u00C3\u00A9") << 20 << field("\xC3\x83\xC2\xA9", 20)
        << QString("\u00C3\u00A9");
    // The lone byte E9 is not valid UTF-8, so the reader falls back to Latin-1 and gets the same
    // name. The one-byte form is therefore unambiguous here and saves a byte of the field.
    QTest::newRow("Latin-1 character is stored as its byte")
        << QString("Caf\u00E9") << 20 << field("Caf\xE9", 20) << QString("Caf\u00E9");
    QTest::newRow("empty") << "" << 20 << QByteArray(20, '\0') << "";
}

// Compares the stored bytes as well as the name read back, since a matching pair of errors in
// encoding and decoding would pass a round trip alone.
void TestContentFormat::names()
{
    QFETCH(QString, name);
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    const QByteArray encoded = encodeName(name, width);
    QCOMPARE(encoded, bytes);
    QCOMPARE(decodeName(encoded, width), readBack);
}

// Names written by other programs: UTF-8 when the bytes are valid UTF-8, else Latin-1.
void TestContentFormat::decodedNames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::newRow("UTF-8") << field("Caf\xC3\xA9", 20) << QString("Caf\u00E9");
    QTest::newRow("Latin-1") << field("Caf\xE9", 20) << QString("Caf\u00E9");
    QTest::newRow("UTF-8, four bytes")
        << field("Hit \xF0\x9F\xA5\x81", 20) << QString::fromUtf8("Hit \xF0\x9F\xA5\x81");
    // The 19 letters leave room for only the first byte of a two-byte character. That makes the
    // field invalid as UTF-8, and the last byte is shown as the Latin-1 character it stands for.
    QTest::newRow("UTF-8 cut off by the field end")
        << QByteArray("Nineteen characters\xC3", 20) << QString("Nineteen characters\u00C3");
    // C0 AF would be a two-byte form of "/", which UTF-8 forbids. This row and the next two need a
    // strict decoder: a lenient one would accept the bytes or put replacement characters in the
    // name.
    QTest::newRow("overlong form") << field("a\xC0\xAF", 20) << QString("a\u00C0\u00AF");
    QTest::newRow("surrogate") << field("\xED\xA0\x80", 20) << QString("\u00ED\u00A0\u0080");
    // F4 90 80 80 would be U+110000, one past the last code point, so it too is read byte by byte
    // as Latin-1.
    QTest::newRow("past U+10FFFF")
        << field("\xF4\x90\x80\x80", 20) << QString("\u00F4\u0090\u0080\u0080");
    // The FF after the zero is not valid UTF-8. It must be left out before the encoding is judged,
    // or the é in front of it would be read as two Latin-1 characters.
    QTest::newRow("stops at the first zero")
        << field(QByteArray("Caf\xC3\xA9\0\xFF", 7), 20) << QString("Caf\u00E9");
}

void TestContentFormat::decodedNames()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QCOMPARE(decodeName(bytes, bytes.size()), name);
}

// A pad entry is 80 bytes, little-endian and without padding between its fields: 2 + 1 + 2 + 1 + 2
// + 5 + 4 + 1 + 62. The fields hold differing values, so that two swapped fields or a wrong byte
// order show up in the comparison.
void TestContentFormat::padEntryBytes()
{
    PadEntry pad;
    pad.sound1Ref = 0x8001;
    pad.sound1Byte = 100;
    pad.sound2Ref = 0x0203;
    pad.sound2Byte = 99;
    pad.midiRef = 0xFFFF;
    pad.padBytesABC = {{127, 2, 7, 8, 9}};
    pad.padKind = 0x01020307;
    pad.padByteD = 126;
    pad.padExtra.fill(0);
    // Only the first and last of the 62 extra bytes are marked, which fixes both ends of the
    // block; the 60 bytes between them are zero in the expected array.
    pad.padExtra[0] = 0xEE;
    pad.padExtra[61] = 0xEF;
    const PadEntryBytes b = encodePadEntry(pad);

    QByteArray want;
    u16(want, 0x8001);
    u8(want, 100);
    u16(want, 0x0203);
    u8(want, 99);
    u16(want, 0xFFFF);
    for (quint8 v : {127, 2, 7, 8, 9})
        u8(want, v);
    u32(want, 0x01020307);
    u8(want, 126);
    u8(want, 0xEE);
    fill(want, 60, 0);
    u8(want, 0xEF);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())), want);

    const PadEntry back = decodePadEntry(b);
    QCOMPARE(back.sound1Ref, pad.sound1Ref);
    QCOMPARE(back.sound2Ref, pad.sound2Ref);
    QCOMPARE(back.midiRef, pad.midiRef);
    QCOMPARE(back.sound2Byte, pad.sound2Byte);
    QVERIFY(back.padBytesABC == pad.padBytesABC);
    QCOMPARE(back.padKind, pad.padKind);
    QCOMPARE(back.padByteD, pad.padByteD);
    QVERIFY(back.padExtra == pad.padExtra);
}

// A kit entry is 160 bytes: 13 of name, 4 of offset, 6 single bytes, two words of 4, and 129 extra
// bytes. With the 15 pad entries of 80 bytes each, a kit takes 1360 bytes in the file.
void TestContentFormat::kitEntryBytes()
{
    KitEntry kit;
    kit.name = encodeName("Jazz", 13);
    kit.padBlockOffset = 239;
    kit.kitBytes = {{0x64, 0, 4, 0, 0x40, 0x41}};
    kit.kitWord1 = 2000;
    kit.kitWord2 = 0x0A0B0C0D;
    kit.kitExtra.fill(0x33);
    const KitEntryBytes b = encodeKitEntry(kit);

    QByteArray want = field("Jazz", 13);
    u32(want, 239);
    for (quint8 v : {0x64, 0, 4, 0, 0x40, 0x41})
        u8(want, v);
    u32(want, 2000);
    u32(want, 0x0A0B0C0D);
    fill(want, 129, 0x33);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())), want);

    const KitEntry back = decodeKitEntry(b);
    QCOMPARE(back.name, kit.name);
    QCOMPARE(back.padBlockOffset, kit.padBlockOffset);
    QVERIFY(back.kitBytes == kit.kitBytes);
    QCOMPARE(back.kitWord2, kit.kitWord2);
    QVERIFY(back.kitExtra == kit.kitExtra);
}

// A MIDI table entry is 32 bytes and a sound table entry 40. Both begin with a 20-byte name, the
// data offset and the data length; what follows differs.
void TestContentFormat::tableEntryBytes()
{
    MidiEntry midi;
    midi.name = encodeName("groove.mid", 20);
    midi.dataOffset = 0x00010203;
    midi.dataLength = 77;
    midi.midiByteA = 1;
    midi.midiByteB = 2;
    midi.midiByteC = 3;
    const MidiEntryBytes mb = encodeMidiEntry(midi);
    QByteArray wantMidi = field("groove.mid", 20);
    u32(wantMidi, 0x00010203);
    u32(wantMidi, 77);
    // The three byte fields are followed by one zero byte that fills the entry up to 32.
    for (quint8 v : {1, 2, 3, 0})
        u8(wantMidi, v);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(mb.data()), int(mb.size())), wantMidi);
    const MidiEntry midiBack = decodeMidiEntry(mb);
    QCOMPARE(midiBack.dataOffset, midi.dataOffset);
    QCOMPARE(midiBack.midiByteC, quint8(3));

    SoundEntry sound;
    sound.name = encodeName("clap", 20);
    sound.dataOffset = 56;
    sound.dataLength = 0x02000000;
    sound.soundWordA = 0x1234;
    sound.soundByteA = 5;
    sound.soundByteB = 6;
    sound.soundWordB = 7;
    sound.soundWordC = 0x08090A0B;
    const SoundEntryBytes sb = encodeSoundEntry(sound);
    QByteArray wantSound = field("clap", 20);
    u32(wantSound, 56);
    u32(wantSound, 0x02000000);
    u16(wantSound, 0x1234);
    u8(wantSound, 5);
    u8(wantSound, 6);
    u32(wantSound, 7);
    u32(wantSound, 0x08090A0B);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sb.data()), int(sb.size())), wantSound);
    const SoundEntry soundBack = decodeSoundEntry(sb);
    QCOMPARE(soundBack.dataLength, sound.dataLength);
    QCOMPARE(soundBack.soundWordA, sound.soundWordA);
    QCOMPARE(soundBack.soundWordC, sound.soundWordC);
}

// The SKIT header is 79 bytes: 24 bytes of fixed fields, then table C of 5 rows of 8 and table D
// of 15. The stored 55 is the size of the two tables together (40 + 15).
void TestContentFormat::skitHeaderBytes()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    image->skit.presetCount = 2;
    image->skit.userCount = 3;
    // Preset and user kits count alike: 2 + 3 kits of 1360 bytes follow the 79 header bytes.
    image->skit.length = 79 + 1360 * 5;
    // The last cell of each table is marked, so the expected bytes are 39 times FF and 47 for
    // table C, then 14 times FF and 0E for table D. A table written column by column or cut short
    // would move a marker.
    image->skit.tableC[4][7] = 0x47;
    image->skit.tableD[14] = 0x0E;
    const SkitHeaderBytes b = encodeSkitHeader(image->skit);

    QByteArray want("SKIT");
    u32(want, 79 + 1360 * 5);
    for (quint8 v : {2, 3, 160, 80})
        u8(want, v);
    u16(want, 55);
    u16(want, 0);
    for (quint8 v : {5, 8, 15})
        u8(want, v);
    fill(want, 5, 0);
    fill(want, 39, 0xFF);
    u8(want, 0x47);
    fill(want, 14, 0xFF);
    u8(want, 0x0E);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())), want);

    const SkitHead back = decodeSkitHeader(b);
    QCOMPARE(back.userCount, quint8(3));
    QCOMPARE(back.tailBytes, quint16(55));
    QCOMPARE(back.tableC[4][7], quint8(0x47));
    QCOMPARE(back.tableD[14], quint8(0x0E));
}

// Fills the image with values that differ from the defaults and then checks what initialise()
// resets. It must clear the format state completely, as an image can be used again for another
// file, but it leaves the names and source paths alone.
void TestContentFormat::initialState()
{
    auto image = std::make_unique<ContentImage>();
    image->inte.soundNames = QStringList{"kept"};
    image->sound.entries[3].sourcePath = "/kept/path";
    image->sourcePath = "/kept/file.pcdx";
    // What a file read before leaves behind, all of it reset by the initialisation.
    image->header = ContentHeader{1, 2, 3, 4, 5};
    image->directory.tag = 1;
    image->directory.length = 96;
    image->directory.count = 10;
    image->directory.reserved1 = 7;
    image->directory.reserved2 = 7;
    for (auto &entry : image->directory.entries)
        entry = DirectoryEntry{0x41414141, 1234};
    image->para.tag = 1;
    image->para.length = 40;
    image->para.params.fill(9);
    // A foundAt other than 0 makes the layout consider a chunk's own length. If one survived the
    // reset, the next layout could take over the size of a chunk from the file read before.
    image->para.foundAt = 72;
    image->inte.tag = 1;
    image->inte.length = 132;
    image->inte.midiNameCount = 2;
    image->inte.soundNameCount = 3;
    image->inte.tableA.fill(1);
    image->inte.tableB.fill(2);
    image->inte.reserved = 3;
    image->inte.foundAt = 88;
    image->skit.tag = 1;
    image->skit.length = 2799;
    image->skit.presetCount = 1;
    image->skit.userCount = 1;
    image->skit.kitEntrySize = 1;
    image->skit.padEntrySize = 1;
    image->skit.tailBytes = 1;
    image->skit.reserved14 = 1;
    image->skit.tableCRows = 1;
    image->skit.tableCRowLength = 1;
    image->skit.tableDLength = 1;
    image->skit.reserved19 = 1;
    image->skit.reserved23 = 1;
    image->skit.tableC[4].fill(0);
    image->skit.tableD.fill(0);
    // The MIDI and sound tables share the base CountedChunkHead, so one loop spoils both heads.
    // Assigning through the base leaves their entries untouched.
    for (CountedChunkHead *table : {static_cast<CountedChunkHead *>(&image->midi),
                                    static_cast<CountedChunkHead *>(&image->sound)}) {
        *table = CountedChunkHead{1, 99, 2, 3, 4};
    }
    image->initialise();

    const HeaderBytes h = encodeHeader(image->header);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(h.data()), 16),
             QByteArray("\xF1\x0C\x90\x15\x32\x7E\x01\x00\0\0\0\0\0\0\0\0", 16));
    QCOMPARE(image->directory.tag, kTagInde);
    // The lengths here are starting values: 0 for the directory and 8 for SKIT and the two tables.
    // computeLayout() gives them their final values, as the empty layout test shows (56, 79 and
    // 16).
    QCOMPARE(image->directory.length, quint32(0));
    QCOMPARE(image->directory.count, quint16(5));
    QCOMPARE(image->directory.reserved1, quint32(0));
    QCOMPARE(image->directory.reserved2, quint16(0));
    for (int i = 0; i < kKnownChunkCount; ++i) {
        QCOMPARE(image->directory.entries[size_t(i)].tag, kKnownChunkTags[size_t(i)]);
        QCOMPARE(image->directory.entries[size_t(i)].offset, quint32(0));
    }
    QCOMPARE(image->para.tag, tagValue("PARA"));
    QCOMPARE(image->para.length, quint32(16));
    QVERIFY(image->para.params == (std::array<quint8, 8>{}));
    QCOMPARE(image->para.foundAt, quint32(0));
    QCOMPARE(image->inte.tag, tagValue("INTE"));
    QCOMPARE(image->inte.length, quint32(32));
    QCOMPARE(image->inte.midiNameCount, quint16(0));
    QCOMPARE(image->inte.soundNameCount, quint16(0));
    QCOMPARE(image->inte.reserved, quint16(0));
    QCOMPARE(image->inte.foundAt, quint32(0));

    const SkitHeaderBytes skit = encodeSkitHeader(image->skit);
    QByteArray wantSkit("SKIT");
    u32(wantSkit, 8);
    for (quint8 v : {0, 0, 160, 80})
        u8(wantSkit, v);
    u16(wantSkit, 55);
    u16(wantSkit, 0);
    for (quint8 v : {5, 8, 15})
        u8(wantSkit, v);
    fill(wantSkit, 5, 0);
    fill(wantSkit, 55, 0xFF); // tables C and D
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(skit.data()), int(skit.size())), wantSkit);
    // The first 12 bytes of the INTE head are tag, length and the two name counts, checked above
    // as fields. The remaining 20 are tables A and B, 18 bytes of FF, and a reserved word of 0.
    const InteHeadBytes inte = encodeInteHead(image->inte);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(inte.data() + 12), 20),
             QByteArray(18, '\xFF') + QByteArray(2, '\0'));

    QCOMPARE(image->midi.tag, tagValue("MIDI"));
    QCOMPARE(image->sound.tag, tagValue("SOUN"));
    for (const CountedChunkHead *table : {static_cast<const CountedChunkHead *>(&image->midi),
                                          static_cast<const CountedChunkHead *>(&image->sound)}) {
        QCOMPARE(table->length, quint32(8));
        QCOMPARE(table->count, quint16(0));
    }
    // Left alone by the initialisation.
    QCOMPARE(image->inte.soundNames, QStringList{"kept"});
    QCOMPARE(image->sound.entries[3].sourcePath, QString("/kept/path"));
    QCOMPARE(image->sourcePath, QString("/kept/file.pcdx"));
}

// The values a new kit starts with. An empty pad has the reference 0xFFFF and not 0 in all three
// places, together with empty names and keys.
void TestContentFormat::newKitDefaults()
{
    const KitRecord kit = newKitRecord("NewKit");
    QCOMPARE(kit.name, QString("NewKit"));
    QVERIFY(kit.kitBytes == (std::array<quint8, 6>{{0x64, 0x00, 0x04, 0x00, 0x40, 0x40}}));
    QCOMPARE(kit.kitWord1, quint32(2000));
    QCOMPARE(kit.kitWord2, quint32(3));
    QVERIFY(kit.kitExtra == (std::array<quint8, 129>{}));
    // padKind depends on the position of the pad: 0 for the first nine, 1 for the next four and 7
    // for the last two.
    const quint32 kinds[kPadCount] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 7, 7};
    for (int i = 0; i < kPadCount; ++i) {
        const PadRecord &pad = kit.pads[size_t(i)];
        QVERIFY(pad.sound1Name.isEmpty() && pad.sound1Key.isEmpty());
        QVERIFY(pad.sound2Name.isEmpty() && pad.sound2Key.isEmpty());
        QVERIFY(pad.midiName.isEmpty() && pad.midiKey.isEmpty());
        QCOMPARE(pad.sound1Ref, quint16(0xFFFF));
        QCOMPARE(pad.sound2Ref, quint16(0xFFFF));
        QCOMPARE(pad.midiRef, quint16(0xFFFF));
        QCOMPARE(pad.sound1Byte, quint8(100));
        QCOMPARE(pad.sound2Byte, quint8(100));
        QVERIFY(pad.padBytesABC == (std::array<quint8, 5>{{127, 0, 0, 0, 0}}));
        QCOMPARE(pad.padKind, kinds[i]);
        QCOMPARE(pad.padByteD, quint8(127));
        QVERIFY(pad.padExtra == (std::array<quint8, 62>{}));
    }
}

// The smallest layout, each chunk beginning where the one before it ends: 16 header bytes + 56 of
// directory = 72, + 16 = 88, + 32 = 120, + 79 = 199, + 16 = 215, + 16 = 231 bytes in all. The
// directory's 56 are a 16-byte head and five entries of 8.
void TestContentFormat::emptyLayout()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    QVERIFY(computeLayout(*image));
    QCOMPARE(image->directory.length, quint32(56));
    QCOMPARE(image->chunkOffset(ParaChunk), quint32(72));
    QCOMPARE(image->para.length, quint32(16));
    QCOMPARE(image->chunkOffset(InteChunk), quint32(88));
    QCOMPARE(image->inte.length, quint32(32));
    QCOMPARE(image->chunkOffset(SkitChunk), quint32(120));
    QCOMPARE(image->skit.length, quint32(79));
    QCOMPARE(image->chunkOffset(MidiChunk), quint32(199));
    QCOMPARE(image->midi.length, quint32(16));
    QCOMPARE(image->chunkOffset(SounChunk), quint32(215));
    QCOMPARE(image->sound.length, quint32(16));
    QCOMPARE(layoutFileSize(*image), quint64(231));
}

// Pad blocks come after the whole table of kit entries, and their offsets count from the start of
// the SKIT chunk. For one kit that is 79 + 160 = 239, and the chunk ends at 239 + 1200 = 1439.
void TestContentFormat::oneKitLayout()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    image->skit.userCount = 1;
    QVERIFY(computeLayout(*image));
    QCOMPARE(image->skit.length, quint32(1439));
    QCOMPARE(image->skit.kits[0].padBlockOffset, quint32(239));
    QCOMPARE(image->chunkOffset(MidiChunk), quint32(1559));

    // The same image is laid out a second time, so the results must be computed afresh and not
    // added to the earlier ones. Three entries now take 480 bytes, which moves even the first
    // kit's pads to 559; the third kit's follow two blocks of 1200 later.
    image->skit.presetCount = 2;
    QVERIFY(computeLayout(*image));
    QCOMPARE(image->skit.length, quint32(79 + 1360 * 3));
    QCOMPARE(image->skit.kits[0].padBlockOffset, quint32(79 + 480));
    QCOMPARE(image->skit.kits[2].padBlockOffset, quint32(79 + 480 + 2400));
}

// Data offsets count from the start of their own chunk, after a 16-byte head and the entries: 16 +
// 2 * 32 = 80 for MIDI and 16 + 3 * 40 = 136 for sounds. The data blocks follow each other without
// gaps or alignment.
void TestContentFormat::tableLayout()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    image->midi.count = 2;
    image->midi.entries[0].dataLength = 10;
    image->midi.entries[1].dataLength = 20;
    image->sound.count = 3;
    // An empty sound takes no room, so it and the next sound have the same offset, 136. An offset
    // therefore does not identify an entry.
    image->sound.entries[0].dataLength = 0;
    image->sound.entries[1].dataLength = 96000;
    image->sound.entries[2].dataLength = 2;
    QVERIFY(computeLayout(*image));
    QCOMPARE(image->midi.entries[0].dataOffset, quint32(80));
    QCOMPARE(image->midi.entries[1].dataOffset, quint32(90));
    QCOMPARE(image->midi.length, quint32(110));
    QCOMPARE(image->chunkOffset(SounChunk), quint32(199 + 110));
    QCOMPARE(image->sound.entries[0].dataOffset, quint32(136));
    QCOMPARE(image->sound.entries[1].dataOffset, quint32(136));
    QCOMPARE(image->sound.entries[2].dataOffset, quint32(96136));
    QCOMPARE(image->sound.length, quint32(96138));
}

// When PARA or INTE may keep the length it has in a base file. It needs both a place where it was
// found and more than the fixed part; otherwise the fixed lengths 16 and 32 apply.
void TestContentFormat::copiedChunkLengths_data()
{
    QTest::addColumn<quint32>("paraFound");
    QTest::addColumn<quint32>("paraLength");
    QTest::addColumn<quint32>("inteFound");
    QTest::addColumn<quint32>("inteLength");
    QTest::addColumn<quint32>("inteOffset");
    QTest::addColumn<quint32>("skitOffset");
    // The chunks after a longer one must move: 72 + 24 puts INTE at 96, and 96 + 72 puts SKIT at
    // 168.
    QTest::newRow("both copied") << 72u << 24u << 96u << 72u << 96u << 168u;
    // A length of 8 is shorter than the fixed 16 bytes of PARA. The fixed size is used, so INTE
    // stays at 72 + 16 = 88.
    QTest::newRow("PARA of 8 bytes is not copied") << 72u << 8u << 0u << 32u << 88u << 120u;
    QTest::newRow("INTE of 32 bytes is not copied") << 0u << 16u << 88u << 32u << 88u << 120u;
    // With foundAt 0 the lengths 40 and 60 are ignored, however plausible they look.
    QTest::newRow("not found: fixed parts") << 0u << 40u << 0u << 60u << 88u << 120u;
}

void TestContentFormat::copiedChunkLengths()
{
    QFETCH(quint32, paraFound);
    QFETCH(quint32, paraLength);
    QFETCH(quint32, inteFound);
    QFETCH(quint32, inteLength);
    QFETCH(quint32, inteOffset);
    QFETCH(quint32, skitOffset);
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    image->directory.count = 9; // a base file's directory count is not taken over
    image->para.foundAt = paraFound;
    image->para.length = paraLength;
    image->inte.foundAt = inteFound;
    image->inte.length = inteLength;
    QVERIFY(computeLayout(*image));
    QCOMPARE(image->directory.count, quint16(5));
    QCOMPARE(image->chunkOffset(ParaChunk), quint32(72));
    QCOMPARE(image->chunkOffset(InteChunk), inteOffset);
    QCOMPARE(image->chunkOffset(SkitChunk), skitOffset);
}

// Two limits that make computeLayout() return false: offsets that no longer fit in 32 bits, and
// more kits than the image has entries for.
void TestContentFormat::layoutRefusesWhatDoesNotFit()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    image->sound.count = kMaxSoundEntries;
    for (auto &slot : image->sound.entries)
        slot.dataLength = 0x2000000; // 1200 sounds of 32 MiB need more than 4 GiB
    QVERIFY(!computeLayout(*image));

    // Sets the sound count back to 0, so that the second refusal can come only from the kits.
    image->initialise();
    image->skit.presetCount = 30;
    image->skit.userCount = 21;
    QVERIFY(!computeLayout(*image)); // and does not write past the 50 kit entries
    // Offsets are still computed for the 50 entries that exist, as if there were 50 kits: 79 + 50
    // * 160 + 49 * 1200. Counting the 51st kit would put each of them 160 bytes further on.
    QCOMPARE(image->skit.kits[49].padBlockOffset, quint32(79 + 8000 + 49 * 1200));
}

// The sum adds little-endian 32-bit words and drops the carry. Sizes from 0 to 8 cover each length
// of the last word, both with and without a whole word in front of it; without one, the missing
// high bytes are 0.
void TestContentFormat::wordSum_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<quint32>("sum");
    const QByteArray b("\x11\x22\x33\x44\x55\x66\x77\x88", 8);
    QTest::newRow("0 bytes") << QByteArray() << quint32(0);
    QTest::newRow("1 byte") << b.left(1) << quint32(0x00000011);
    QTest::newRow("2 bytes") << b.left(2) << quint32(0x00002211);
    QTest::newRow("3 bytes") << b.left(3) << quint32(0x00332211);
    QTest::newRow("4 bytes") << b.left(4) << quint32(0x44332211);
    // The partial last word keeps the high bytes of the word before it.
    QTest::newRow("5 bytes") << b.left(5) << quint32(0x44332211u + 0x44332255);
    QTest::newRow("6 bytes") << b.left(6) << quint32(0x44332211u + 0x44336655);
    QTest::newRow("7 bytes") << b.left(7) << quint32(0x44332211u + 0x44776655);
    QTest::newRow("8 bytes") << b << quint32(0x44332211u + 0x88776655);
    // 0xFFFFFFFF + 2 leaves 1 in 32 bits.
    QTest::newRow("wraps around") << QByteArray("\xFF\xFF\xFF\xFF\x02\0\0\0", 8) << quint32(1);
}

// The byte array and device overloads must agree for each row, and the checksum is the sum with
// all its bits inverted.
void TestContentFormat::wordSum()
{
    QFETCH(QByteArray, bytes);
    QFETCH(quint32, sum);
    QCOMPARE(contentWordSum(bytes), sum);
    QCOMPARE(contentChecksum(bytes), quint32(~sum));
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    bool ok = false;
    QCOMPARE(contentWordSum(&buffer, &ok), sum);
    QVERIFY(ok);
}

// With one empty sound the file has 271 bytes, 3 past a whole word. Zero to three sound bytes
// therefore give each remainder once: 3, 0, 1 and 2.
void TestContentFormat::sealedFileSumsToAllOnes_data()
{
    QTest::addColumn<int>("extra");
    for (int extra = 0; extra < 4; ++extra)
        QTest::newRow(qPrintable(QString("%1 sound bytes").arg(extra))) << extra;
}

// Storing the inverted sum in the file makes its words add up to 0xFFFFFFFF, because s + ~s has
// every bit set. A reader can then check a file by summing it whole, without cutting out the
// checksum first.
void TestContentFormat::sealedFileSumsToAllOnes()
{
    QFETCH(int, extra);
    File f;
    f.sounds = {{"odd", QByteArray(extra, '\x7F')}};
    QByteArray file = f.build();
    QCOMPARE(file.size() % 4, (271 + extra) % 4);
    QCOMPARE(getU32(file, 8), quint32(0));
    const quint32 checksum = contentChecksum(file);
    // The checksum is taken while its field at byte 12 still holds 0, and stored afterwards. A
    // value already in the field would be part of the sum and the total would no longer come out.
    setU32(file, 12, checksum);
    QCOMPARE(contentWordSum(file), kChecksumTotal);
    // The fixture's own sum confirms the total, so that an error shared by contentChecksum() and
    // contentWordSum() cannot hide.
    QCOMPARE(fixture::wordSum(file), kChecksumTotal);
}

void TestContentFormat::deviceChecksumMatchesBytes()
{
    // Longer than one read block and not a multiple of 4.
    QByteArray bytes(3 * 65536 + 7, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131 + 7) & 0xFF);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The sum covers the device from its first byte wherever its position is. A caller that has
    // already read or written need not seek back.
    buffer.seek(100);
    bool ok = false;
    QCOMPARE(contentChecksum(&buffer, &ok), ~fixture::wordSum(bytes));
    QVERIFY(ok);
    // A buffer that was never opened cannot be read. The failure is reported through ok, which is
    // still true from the call before, and not through the returned value.
    QBuffer closed;
    contentChecksum(&closed, &ok);
    QVERIFY(!ok);
}

namespace {

// A real file that another program cuts short or extends just after the size was asked for
// once it is armed: the sum then meets a file that is no longer as long as it was.
class ChangingFile : public QFile {
public:
    ChangingFile(const QString &path, qint64 changeTo) : QFile(path), changeTo_(changeTo) {}
    // Called after open(), so that a question for the size during opening does not use up the one
    // change.
    void arm() { armed_ = true; }
    // Returns the size from before the change, and changes the file between this answer and the
    // caller's first read. That makes the race happen at the same point in every run.
    qint64 size() const override
    {
        const qint64 now = QFile::size();
        if (armed_) {
            // Disarmed before the resize, so the file changes just once and later calls give its
            // true size.
            armed_ = false;
            QFile::resize(fileName(), changeTo_);
        }
        return now;
    }

private:
    qint64 changeTo_;
    // Mutable because size() is const and has to clear it.
    mutable bool armed_ = false;
};

} // namespace

// A small and a large file each, as they take different paths through the sum, and both directions
// of change: a cut file ends too early, while an extended one delivers all the bytes expected and
// is noticed only by looking again.
void TestContentFormat::fileChangedWhileSummed_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("changeTo");
    const int small = 100003;
    const int large = 40 * 1024 * 1024 + 3; // summed in slices on several threads
    QTest::newRow("small file cut short") << small << small / 2;
    QTest::newRow("small file extended") << small << small + 4096;
    QTest::newRow("large file cut short") << large << large / 2;
    QTest::newRow("large file extended") << large << large + 4096;
}

// A sum over a file that changed belongs to neither state of it, so it must be reported as a
// failure with a reason the user can be shown.
void TestContentFormat::fileChangedWhileSummed()
{
    QFETCH(int, size);
    QFETCH(int, changeTo);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pad.pcdx"));
    QVERIFY(writeFile(path, QByteArray(size, '\x5A')));
    ChangingFile file(path, changeTo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    file.arm();
    // Starts as true, so the check below proves that the call itself sets it to false.
    bool ok = true;
    QString reason;
    contentWordSum(&file, &ok, &reason);
    QVERIFY(!ok);
    QCOMPARE(reason, QStringLiteral("the file changed while it was read"));
    // Asks through a new QFile whether the resize took place; without it the test would not have
    // met a changed file at all.
    QCOMPARE(QFile(path).size(), qint64(changeTo));
}

using Parts = QList<QPair<int, int>>;

// Parts read back as they were written give the sum of the whole file with the rest: at any
// alignment, with a partial last word, up to the file's end. Parts that overlap (a region
// written twice) are not trusted, and the file is read whole.
void TestContentFormat::summedPartsAreNotReadAgain_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<Parts>("written"); // position, length
    QTest::addColumn<bool>("trusted");
    QTest::newRow("one part, whole words") << 4096 << Parts{{64, 1024}} << true;
    // The first part ends at 61 + 1003 = 1064, where the second begins, and neither the start at
    // 61 nor the end at 3065 lies on a word boundary.
    QTest::newRow("unaligned parts") << 4099 << Parts{{61, 1003}, {1064, 2001}} << true;
    QTest::newRow("touching parts") << 4098 << Parts{{17, 100}, {117, 3000}} << true;
    // The part ends exactly at the end of the file, with 0 to 3 bytes in the last word.
    for (int tail = 0; tail < 4; ++tail)
        QTest::newRow(qPrintable(QStringLiteral("to the end, %1 bytes past whole words").arg(tail)))
            << 4096 + tail << Parts{{44, 4052 + tail}} << true;
    QTest::newRow("all of a small file") << 9 << Parts{{0, 9}} << true;
    // Bytes 1 to 3 contain no whole aligned word, so nothing is kept for them and the file is
    // simply read. The sum must be right all the same.
    QTest::newRow("too small to hold a part") << 5 << Parts{{1, 3}} << true;
    // Bytes 200 to 299 lie in both parts. What was read back for the first may have been
    // overwritten by the second, so its sum cannot be used.
    QTest::newRow("overlapping parts") << 4096 << Parts{{100, 200}, {200, 400}} << false;
}

void TestContentFormat::summedPartsAreNotReadAgain()
{
    QFETCH(int, size);
    QFETCH(Parts, written);
    QFETCH(bool, trusted);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 37 + 11) & 0xFF);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.pcdx"));
    QVERIFY(writeFile(path, bytes));
    QFile file(path);
    // addWritten() works on the file descriptor, so the file has to be open before handle() is
    // asked for.
    QVERIFY(file.open(QIODevice::ReadWrite));
    SummedRanges summed;
    for (const auto &part : written)
        summed.addWritten(int(file.handle()), part.first, part.second);
    // No parts are left after an overlap, nor in a file below 8 bytes; each other row must keep at
    // least one, or the check further down would test nothing.
    QCOMPARE(summed.parts().empty(), !trusted || size < 8);

    // Change the bytes of the parts behind the sums' back: a trusted part is not read again, so
    // the sum is still that of the bytes it was read back from.
    const quint32 before = fixture::wordSum(bytes);
    bool ok = false;
    QCOMPARE(contentWordSum(&file, summed, &ok), before);
    QVERIFY(ok);
    const auto parts = summed.parts();
    if (!parts.empty()) {
        // (The word before a partial last word lends it its high bytes: that one is kept.)
        const qint64 keptFrom = size % 4 ? (size & ~3) - 4 : size;
        QByteArray changed = bytes;
        for (const SummedRanges::Part &part : parts) {
            // Parts are kept as whole aligned words only. Loose bytes at the edges of a written
            // range are left to the normal reading, where their word is complete.
            QCOMPARE(part.begin % 4, qint64(0));
            QCOMPARE(part.end % 4, qint64(0));
            for (qint64 i = part.begin; i < std::min(part.end, keptFrom); ++i)
                changed[int(i)] = char(~changed[int(i)]);
        }
        // Closed while writeFile() replaces the contents through a QFile of its own, then opened
        // again so that nothing buffered earlier can stand in for the new bytes.
        file.close();
        QVERIFY(writeFile(path, changed));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The old sum comes out only if the inverted bytes are not read: the kept sums cover them,
        // and the bytes outside the parts are unchanged.
        QCOMPARE(contentWordSum(&file, summed, &ok), before);
        QVERIFY(ok);
    }
}

// Returns the number of failed tests from qExec(), which main() adds to those of the other test
// classes for its exit code.
int runContentFormatTests(int argc, char **argv)
{
    TestContentFormat test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_contentformat.moc"
