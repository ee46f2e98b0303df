// Header check and chunk readers, on files built byte by byte.
#include "contentfixture.h"
#include "contentreader.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace fixture;

namespace {

using Reader = bool (*)(ContentImage &, QIODevice *, QString *);

// Runs `reader` on the bytes after reading their directory into `image`.
bool readChunk(const QByteArray &file, ContentImage &image, Reader reader,
               QString *reason = nullptr)
{
    // QBuffer wants a pointer to a byte array it may change, so it works on a local copy. The copy
    // is declared first and therefore outlives the buffer.
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    // The directory has to be read first, because the chunk readers take their offsets from the
    // image. A false result can come from either step, which is why many callers also look at the
    // reason.
    if (!buffer.open(QIODevice::ReadOnly) || !readDirectory(image, &buffer, reason))
        return false;
    return reader(image, &buffer, reason);
}

// Runs `reader` alone, without a directory read before it. It suits readDirectory itself and
// readContent, which reads the directory on its own.
bool readWith(const QByteArray &file, ContentImage &image, Reader reader, QString *reason = nullptr)
{
    QByteArray bytes = file;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::ReadOnly) && reader(image, &buffer, reason);
}

// Gives each test an image in its initialised state. Several tests rely on those values, for
// example that a refused SKIT chunk leaves tableCRows at 5.
std::unique_ptr<ContentImage> freshImage()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    return image;
}

// Offset of the offset field of directory entry i.
int directoryOffsetField(int i)
{
    // 16 bytes of header, 16 of fixed directory part and 8 per entry, then 4 to step over the
    // entry's tag. For entry 2 that is 16 + 16 + 16 + 4 = 52.
    return 16 + 16 + 8 * i + 4;
}

} // namespace

// Most tests build a file with the fixture, change one field in its bytes and run one reader on
// them in memory. The chunk positions such as f.paraAt belong to the built file, so a test calls
// build() before it uses them to patch bytes. A refusal is checked together with its reason or
// with the state the image is left in, since a reader could return false for the wrong cause.
class TestContentReader : public QObject {
    Q_OBJECT

private slots:
    void headerCheck_data();
    void headerCheck();
    void headerCheckPaths();
    void directoryEntryCounts_data();
    void directoryEntryCounts();
    void directoryWithoutPara();
    void directoryWithoutInte();
    void directoryLaterEntryWins();
    void directoryRefusals_data();
    void directoryRefusals();
    void missingOrWrongChunk_data();
    void missingOrWrongChunk();
    void wholeFile();
    void emptyInte();
    void inteNamesBeyondItsLength_data();
    void inteNamesBeyondItsLength();
    void kitCounts_data();
    void kitCounts();
    void padsReadInSequence();
    void skitTables_data();
    void skitTables();
    void tableCapacities_data();
    void tableCapacities();
    void fullTables();
    void entryDataOutsideFile_data();
    void entryDataOutsideFile();
    void everyShortenedFileIsRefused();
    void failedReadKeepsImage();
    void closedDevice();
};

void TestContentReader::headerCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    const QByteArray file = sampleFile().build();
    QTest::newRow("well-formed file") << file << true;
    // The 16 header bytes are enough, so the check looks at nothing behind them. One byte fewer is
    // refused.
    QTest::newRow("header alone") << file.left(16) << true;
    QTest::newRow("15 bytes") << file.left(15) << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Each of the next three copies changes one field of a good file, so a refusal can be put down
    // to that field.
    QByteArray magic = file;
    magic[3] = 0x16;
    QTest::newRow("wrong magic") << magic << false;
    QByteArray id = file;
    id[4] = 0x33;
    QTest::newRow("other format identifier") << id << false;
    QByteArray version = file;
    version[6] = 2;
    QTest::newRow("version 2") << version << false;
}

void TestContentReader::headerCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QString reason;
    QCOMPARE(checkContentHeader(&buffer, &reason), valid);
    // The reason is filled exactly when the check refuses the header, and stays empty when it
    // passes.
    QCOMPARE(reason.isEmpty(), valid);

    QTemporaryDir dir;
    const QString path = dir.filePath("file.pcdx");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes the buffered bytes to disk. The overload that takes a path then has to reach
    // the same verdict as the one that takes a device.
    file.close();
    QCOMPARE(checkContentHeader(path), valid);
}

void TestContentReader::headerCheckPaths()
{
    QString reason;
    // A path of blanks is refused like an empty one, and with a reason.
    QVERIFY(!checkContentHeader(QString("   "), &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!checkContentHeader(QString()));
    QTemporaryDir dir;
    QVERIFY(!checkContentHeader(dir.filePath("missing.pcdx")));
    QVERIFY(!checkContentHeader(dir.path())); // a directory does not read as a file
}

void TestContentReader::directoryEntryCounts_data()
{
    QTest::addColumn<QList<QByteArray>>("tags");
    QTest::addColumn<bool>("valid");
    const QList<QByteArray> known{"PARA", "INTE", "SKIT", "MIDI", "SOUN"};
    // The next rows mark out the accepted range: 4 entries are too few, 5 and 10 are accepted and
    // 11 are too many.
    QTest::newRow("4 entries") << known.mid(0, 4) << false;
    QTest::newRow("5 entries") << known << true;
    // Chunks are found by their tag, so the order of the entries does not matter.
    QTest::newRow("5 in another order")
        << QList<QByteArray>{"SOUN", "MIDI", "SKIT", "INTE", "PARA"} << true;
    // Unknown tags are passed over, whatever their bytes. Lower-case "inde" and four bytes of 0xFF
    // are no error.
    QTest::newRow("10 with five unknown tags")
        << QList<QByteArray>{"XTRA", "PARA", "INTE", "abcd", "SKIT", "MIDI", "\xFF\xFF\xFF\xFF",
                             "SOUN", "    ", "inde"}
        << true;
    QTest::newRow("11 entries") << known + known + QList<QByteArray>{"XTRA"} << false;
}

void TestContentReader::directoryEntryCounts()
{
    QFETCH(QList<QByteArray>, tags);
    QFETCH(bool, valid);
    File f = sampleFile();
    f.directoryTags = tags;
    const QByteArray file = f.build();
    auto image = freshImage();
    QString reason;
    QCOMPARE(readWith(file, *image, readDirectory, &reason), valid);
    if (!valid) {
        // The refusal has to name the number of entries it found.
        QVERIFY(reason.contains(QString::number(tags.size())));
        return;
    }
    QCOMPARE(image->directory.count, quint16(tags.size()));
    // 16 bytes of fixed part and 8 per entry: 56 for 5 entries, 96 for 10.
    QCOMPARE(image->directory.length, quint32(16 + 8 * tags.size()));
    QCOMPARE(image->chunkOffset(ParaChunk), f.paraAt);
    QCOMPARE(image->chunkOffset(InteChunk), f.inteAt);
    QCOMPARE(image->chunkOffset(SkitChunk), f.skitAt);
    QCOMPARE(image->chunkOffset(MidiChunk), f.midiAt);
    QCOMPARE(image->chunkOffset(SounChunk), f.sounAt);
    // Reading the directory also visits PARA and INTE and notes their place and length, before
    // either of them is read as a chunk.
    QCOMPARE(image->para.foundAt, f.paraAt);
    QCOMPARE(image->para.length, quint32(16));
    QCOMPARE(image->inte.foundAt, f.inteAt);
    // 32 bytes of fixed part and five names of 20 bytes, two for MIDI files and three for sounds,
    // make 132.
    QCOMPARE(image->inte.length, quint32(32 + 20 * 5));
}

void TestContentReader::directoryWithoutPara()
{
    File f = sampleFile();
    // A PARA content of unusual size, so that a length taken from it would not pass for the
    // default of 16 expected below.
    f.paraBytes = QByteArray(24, '\x01');
    f.directoryTags = {"INTE", "SKIT", "MIDI", "SOUN", "XTRA"};
    auto image = freshImage();
    // Values left from an earlier read. The directory reader has to put them back to the defaults
    // when PARA has no entry.
    image->para.length = 99;
    image->para.foundAt = 99;
    // The whole file is still read, so PARA is the one chunk of the five that may be absent here.
    QVERIFY(readWith(f.build(), *image, readContent));
    QCOMPARE(image->chunkOffset(ParaChunk), quint32(0));
    QCOMPARE(image->para.length, quint32(16));
    QCOMPARE(image->para.foundAt, quint32(0));
}

void TestContentReader::directoryWithoutInte()
{
    File f = sampleFile();
    f.directoryTags = {"PARA", "SKIT", "MIDI", "SOUN", "XTRA"};
    const QByteArray file = f.build();
    auto image = freshImage();
    // An absent INTE does not fail the directory, which falls back to length 32 and offset 0. The
    // failure comes when readInte is asked for the chunk.
    QVERIFY(readWith(file, *image, readDirectory));
    QCOMPARE(image->inte.length, quint32(32));
    QCOMPARE(image->inte.foundAt, quint32(0));
    QString reason;
    QVERIFY(!readChunk(file, *image, readInte, &reason));
    QVERIFY(reason.contains("INTE"));
    QVERIFY(readChunk(file, *image, readSkit)); // the others still read
}

void TestContentReader::directoryLaterEntryWins()
{
    File f = sampleFile();
    // SKIT stands at entries 2 and 5 of the six.
    f.directoryTags = {"PARA", "INTE", "SKIT", "MIDI", "SOUN", "SKIT"};
    QByteArray file = f.build();
    setU32(file, directoryOffsetField(2), 0x999); // the first SKIT entry is not used
    auto image = freshImage();
    QVERIFY(readChunk(file, *image, readSkit));
    QCOMPARE(image->chunkOffset(SkitChunk), f.skitAt);

    // Now the first entry is good and the last is wrong. The read has to fail, since there is no
    // falling back to the earlier entry.
    setU32(file, directoryOffsetField(2), f.skitAt);
    setU32(file, directoryOffsetField(5), 0x999);
    QVERIFY(!readChunk(file, *image, readSkit));
}

void TestContentReader::directoryRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    // The two PARA columns are compared for accepted files only. In the refused rows they are just
    // zeros to fill the columns.
    QTest::addColumn<quint32>("paraLength");
    QTest::addColumn<quint32>("paraFound");
    File f = sampleFile();
    const QByteArray file = f.build();

    QByteArray noInde = file;
    // The directory tag takes up bytes 16 to 19, so this changes its last letter.
    noInde[19] = 'X';
    QTest::newRow("no INDE tag") << noInde << false << 0u << 0u;
    // 67 bytes, while five entries need 72: the file ends inside the tag of the last entry.
    QTest::newRow("directory cut short") << file.left(16 + 16 + 8 * 4 + 3) << false << 0u << 0u;
    QTest::newRow("only the header") << file.left(16) << false << 0u << 0u;

    QByteArray otherTag = file;
    // The entry's offset lies in the file but another tag stands there. PARA then counts as
    // absent, with length 16 and offset 0, and the directory stays valid.
    setU32(otherTag, directoryOffsetField(0), f.inteAt); // PARA entry points at INTE
    QTest::newRow("PARA entry at another chunk") << otherTag << true << 16u << 0u;

    QByteArray longPara = file;
    // A chunk's length field follows its 4-byte tag. A length equal to the file's size, counted
    // from a chunk that starts later than byte 0, has to end past the file.
    setU32(longPara, int(f.paraAt) + 4, quint32(file.size())); // runs past the end
    QTest::newRow("PARA longer than the file") << longPara << false << 0u << 0u;

    QByteArray paraToEnd = file;
    // The largest length that fits: the chunk ends exactly where the file does, and that is
    // accepted.
    setU32(paraToEnd, int(f.paraAt) + 4, quint32(file.size()) - f.paraAt);
    QTest::newRow("PARA up to the end")
        << paraToEnd << true << quint32(file.size()) - f.paraAt << f.paraAt;

    QByteArray longInte = file;
    // Added to the chunk's offset in 32 bits, this length would wrap round to a small number and
    // seem to fit.
    setU32(longInte, int(f.inteAt) + 4, 0xFFFFFFF0);
    QTest::newRow("INTE longer than the file") << longInte << false << 0u << 0u;

    // An offset that names no chunk inside the file leaves PARA absent.
    QByteArray paraBeyond = file;
    setU32(paraBeyond, directoryOffsetField(0), quint32(file.size()) + 100);
    QTest::newRow("PARA entry past the end") << paraBeyond << true << 16u << 0u;
    QByteArray paraAtEnd = file;
    setU32(paraAtEnd, directoryOffsetField(0), quint32(file.size()));
    QTest::newRow("PARA entry at the end") << paraAtEnd << true << 16u << 0u;
    QByteArray paraNearEnd = file;
    // Three bytes are left, too few for a 4-byte tag, so nothing can be found there.
    setU32(paraNearEnd, directoryOffsetField(0), quint32(file.size()) - 3);
    QTest::newRow("PARA entry 3 bytes before the end") << paraNearEnd << true << 16u << 0u;
    QByteArray paraWrapping = file;
    // The end of a 4-byte tag at this offset would wrap round to 2 in 32 bits.
    setU32(paraWrapping, directoryOffsetField(0), 0xFFFFFFFE);
    QTest::newRow("PARA entry at 0xFFFFFFFE") << paraWrapping << true << 16u << 0u;

    // A PARA tag whose length field is cut off by the end of the file is there but broken.
    QByteArray paraTagAtEnd = file + QByteArray("PARA\x10\0", 6);
    // The old size is where the appended bytes begin: the 4-byte tag and two of the four length
    // bytes. Since the tag matches, the chunk counts as present and the cut length is an error.
    setU32(paraTagAtEnd, directoryOffsetField(0), quint32(file.size()));
    QTest::newRow("PARA tag cut off at the end") << paraTagAtEnd << false << 0u << 0u;
}

void TestContentReader::directoryRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QFETCH(quint32, paraLength);
    QFETCH(quint32, paraFound);
    auto image = freshImage();
    QString reason;
    QCOMPARE(readWith(bytes, *image, readDirectory, &reason), valid);
    QCOMPARE(reason.isEmpty(), valid);
    if (valid) {
        QCOMPARE(image->para.length, paraLength);
        QCOMPARE(image->para.foundAt, paraFound);
    }
}

void TestContentReader::missingOrWrongChunk_data()
{
    QTest::addColumn<int>("entry"); // directory entry of the chunk, in the fixture's order
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("dropped"); // true: no entry; false: the entry names another chunk
    const QStringList readers{"INTE", "SKIT", "MIDI", "SOUN"};
    // PARA is entry 0 in the fixture's order, so the reader at i belongs to entry i + 1. PARA has
    // no row because a file is read without it.
    for (int i = 0; i < readers.size(); ++i) {
        QTest::newRow(qPrintable("no " + readers[i] + " entry")) << i + 1 << readers[i] << true;
        QTest::newRow(qPrintable(readers[i] + " entry at another chunk"))
            << i + 1 << readers[i] << false;
    }
}

void TestContentReader::missingOrWrongChunk()
{
    QFETCH(int, entry);
    QFETCH(QString, reader);
    QFETCH(bool, dropped);
    File f = sampleFile();
    // The tag is replaced before build(), which writes the directory. The wrong offset below can
    // be patched in only afterwards, when f.paraAt is known.
    if (dropped)
        f.directoryTags[entry] = "XTRA";
    QByteArray file = f.build();
    if (!dropped) // names the PARA chunk instead
        setU32(file, directoryOffsetField(entry), f.paraAt);
    const QMap<QString, Reader> readers{
        {"INTE", readInte}, {"SKIT", readSkit}, {"MIDI", readMidi}, {"SOUN", readSoun}};
    auto image = freshImage();
    QString reason;
    QVERIFY(!readChunk(file, *image, readers.value(reader), &reason));
    // The reason must name the chunk that failed, so a refusal for some other cause does not pass.
    QVERIFY2(reason.contains(reader), qPrintable(reason));
    // readContent fails as soon as one of these four chunks cannot be read.
    QVERIFY(!readWith(file, *image, readContent));
    // A bad entry concerns its own chunk only: the three other readers still succeed on the same
    // file and image.
    for (const QString &other : readers.keys()) {
        if (other != reader)
            QVERIFY2(readChunk(file, *image, readers.value(other)), qPrintable(other));
    }
}

void TestContentReader::wholeFile()
{
    File f = sampleFile();
    const QByteArray file = f.build();
    auto image = freshImage();
    // The source path and offset are not part of the file. They are set here so that the checks
    // below can show that reading the MIDI table leaves them alone.
    image->midi.entries[1].sourcePath = "/somewhere/M00001.mid";
    image->midi.entries[1].sourceOffset = 7;
    QString reason;
    QVERIFY2(readWith(file, *image, readContent, &reason), qPrintable(reason));

    QCOMPARE(image->inte.midiNameCount, quint16(2));
    QCOMPARE(image->inte.soundNameCount, quint16(3));
    QCOMPARE(image->inte.midiNames, (QStringList{"Rock Beat", "Shuffle"}));
    QCOMPARE(image->inte.soundNames, (QStringList{"Kick 1", "Snare 1", "Hi-Hat"}));
    QCOMPARE(image->inte.tableA[0], quint8(0xA1));
    QCOMPARE(image->inte.tableB[8], quint8(0xB2));

    QCOMPARE(image->skit.presetCount, quint8(1));
    QCOMPARE(image->skit.userCount, quint8(1));
    // Each kit adds 1360 bytes, 160 for its own record and 1200 for its 15 pads of 80 bytes. The
    // other 79 bytes do not depend on the number of kits.
    QCOMPARE(image->skit.length, quint32(79 + 1360 * 2));
    QCOMPARE(image->skit.tableC[2][7], quint8(0xC2));
    QCOMPARE(image->skit.tableD[14], quint8(0xDD));
    QCOMPARE(decodeName(image->skit.kits[0].name, 13), QString("Factory"));
    QCOMPARE(image->skit.kits[1].name, field("My Kit", 13));
    // The second kit's pads come after the 79 bytes, two kit records of 160 and the 1200 bytes of
    // the first kit's pads: 1599 from the start of the chunk.
    QCOMPARE(image->skit.kits[1].padBlockOffset, quint32(79 + 320 + 1200));
    QCOMPARE(image->skit.kits[1].kitBytes[5], quint8(6));
    QCOMPARE(image->skit.kits[1].kitWord1, quint32(2001));
    QCOMPARE(image->skit.kits[1].kitWord2, quint32(3));
    QCOMPARE(image->skit.kits[1].kitExtra[128], quint8(0x41));
    const PadEntry &pad = image->skit.pads[0][1];
    // References with the top bit set count the stored sounds, so 0x8000 is the first and 0x8001
    // the second. 0xFFFF below means no MIDI file.
    QCOMPARE(pad.sound1Ref, quint16(0x8000));
    QCOMPARE(pad.sound1Byte, quint8(100));
    QCOMPARE(pad.sound2Ref, quint16(0x8001));
    QCOMPARE(pad.sound2Byte, quint8(101));
    QCOMPARE(pad.midiRef, quint16(0xFFFF));
    QCOMPARE(pad.padBytesABC[0], quint8(127));
    QCOMPARE(pad.padByteD, quint8(126));
    QCOMPARE(image->skit.pads[0][0].midiRef, quint16(1));
    QCOMPARE(image->skit.pads[1][14].sound1Ref, quint16(2));
    QCOMPARE(image->skit.pads[1][14].padKind, quint32(7));
    QCOMPARE(image->skit.pads[1][10].padKind, quint32(1));
    QCOMPARE(image->skit.pads[1][3].midiRef, quint16(0x8001));

    QCOMPARE(image->midi.count, quint16(2));
    // 16 bytes of fixed part, two entries of 32 bytes, then the data of 26 and 34 bytes.
    QCOMPARE(image->midi.length, quint32(16 + 64 + 26 + 34));
    QCOMPARE(image->midi.entries[0].name, field("groove.mid", 20));
    // Data offsets count from the start of the chunk, not of the file. The first data follows the
    // entries at 16 + 64 = 80, the second at 80 + 26 = 106.
    QCOMPARE(image->midi.entries[0].dataOffset, quint32(80));
    QCOMPARE(image->midi.entries[0].dataLength, quint32(26));
    QCOMPARE(image->midi.entries[1].dataOffset, quint32(106));
    QCOMPARE(image->midi.entries[1].midiByteA, quint8(0x11));
    QCOMPARE(image->midi.entries[1].midiByteC, quint8(0x31));
    QCOMPARE(image->midi.entries[1].sourcePath, QString("/somewhere/M00001.mid"));
    QCOMPARE(image->midi.entries[1].sourceOffset, quint32(7));
    // Follows the stored offset back into the file and compares the bytes, which proves the base
    // of the offset and not just its value.
    QCOMPARE(file.mid(int(f.midiAt + image->midi.entries[1].dataOffset), 34), f.midi[1].data);

    QCOMPARE(image->sound.count, quint16(2));
    QCOMPARE(decodeName(image->sound.entries[1].name, 20), QString("rim shot"));
    // Sound entries take 40 bytes each, so the data starts at 16 + 80, and the first sound's 96
    // bytes put the second at 192.
    QCOMPARE(image->sound.entries[1].dataOffset, quint32(16 + 80 + 96));
    QCOMPARE(image->sound.entries[1].dataLength, quint32(480));
    QCOMPARE(image->sound.entries[1].soundWordA, quint16(0x2111));
    QCOMPARE(image->sound.entries[1].soundByteA, quint8(0x31));
    QCOMPARE(image->sound.entries[1].soundByteB, quint8(0x41));
}

void TestContentReader::emptyInte()
{
    File f;
    auto image = freshImage();
    // Names from an earlier read have to be replaced by the empty lists of this file, not kept or
    // added to.
    image->inte.midiNames = QStringList{"stale"};
    image->inte.soundNames = QStringList{"stale"};
    QVERIFY(readWith(f.build(), *image, readContent));
    QVERIFY(image->inte.midiNames.isEmpty());
    QVERIFY(image->inte.soundNames.isEmpty());
    QCOMPARE(image->inte.length, quint32(32));
    QCOMPARE(image->kitCount(), 0);
    QCOMPARE(image->midi.count, quint16(0));
}

void TestContentReader::inteNamesBeyondItsLength_data()
{
    QTest::addColumn<int>("lengthChange"); // added to the chunk's own length field
    QTest::addColumn<bool>("valid");
    QTest::newRow("length as written") << 0 << true;
    // The five names need all of 32 + 100 = 132 bytes, so a length of 131 already refuses the
    // chunk.
    QTest::newRow("length one byte short") << -1 << false;
    QTest::newRow("length one name short") << -20 << false;
    QTest::newRow("length of the fixed part only") << -20 * 5 << false;
    // A length with room to spare is accepted, and the extra 8 bytes are not taken for a name.
    QTest::newRow("length longer than the names") << 8 << true;
}

// The names lie in the file (the SKIT chunk follows), but not in the INTE chunk.
void TestContentReader::inteNamesBeyondItsLength()
{
    QFETCH(int, lengthChange);
    QFETCH(bool, valid);
    File f = sampleFile();
    QByteArray file = f.build();
    // Overwrites the length field after the tag and leaves the names where they are, so the
    // chunk's own length is all that can give the fault away.
    setU32(file, int(f.inteAt) + 4, quint32(32 + 20 * 5 + lengthChange));
    auto image = freshImage();
    QString reason;
    QCOMPARE(readChunk(file, *image, readInte, &reason), valid);
    if (valid) {
        QCOMPARE(image->inte.soundNames.size(), 3);
    } else {
        QVERIFY2(reason.contains("cannot hold"), qPrintable(reason));
        // The lists stay empty on a refusal, with no names taken over from the part that did fit.
        QVERIFY(image->inte.soundNames.isEmpty());
    }
}

void TestContentReader::kitCounts_data()
{
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("users");
    QTest::addColumn<bool>("valid");
    QTest::newRow("30 + 20") << 30 << 20 << true;
    QTest::newRow("30 + 21") << 30 << 21 << false;
    // The limit of 50 is on the sum. All of them may be user kits, and 50 preset kits leave no
    // room for a single user kit.
    QTest::newRow("0 + 50") << 0 << 50 << true;
    QTest::newRow("50 + 1") << 50 << 1 << false;
}

void TestContentReader::kitCounts()
{
    QFETCH(int, presets);
    QFETCH(int, users);
    QFETCH(bool, valid);
    File f;
    f.presetKits = presets;
    for (int k = 0; k < presets + users; ++k)
        f.kits.append(Kit{"Kit " + QByteArray::number(k), {}});
    auto image = freshImage();
    QString reason;
    QCOMPARE(readChunk(f.build(), *image, readSkit, &reason), valid);
    if (!valid) {
        QVERIFY(reason.contains("50"));
        // A refused chunk leaves the image as initialised, without the kits that would have
        // fitted.
        QCOMPARE(image->kitCount(), 0);
        return;
    }
    QCOMPARE(image->kitCount(), presets + users);
    // Both accepted rows have 50 kits, so index 49 is the last one.
    QCOMPARE(decodeName(image->skit.kits[49].name, 13), QString("Kit 49"));
    // The fixture numbers the pads through the whole file and stores the low byte. The last pad is
    // 49 * 15 + 14 = 749, which gives 237.
    QCOMPARE(image->skit.pads[49][14].padExtra[0], quint8((49 * 15 + 14) & 0xFF));
}

void TestContentReader::padsReadInSequence()
{
    File f = sampleFile();
    f.wrongPadBlockOffsets = true;
    auto image = freshImage();
    QVERIFY(readChunk(f.build(), *image, readSkit));
    // The offset is kept as it stands in the file, although it is wrong and the pads are not
    // looked up by it.
    QCOMPARE(image->skit.kits[1].padBlockOffset, quint32(0xDEAD));
    for (int k = 0; k < 2; ++k) {
        // The running numbers 0 to 29 show that the pads were read one after another, kit by kit.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(image->skit.pads[size_t(k)][size_t(i)].padExtra[0], quint8(k * 15 + i));
    }
    QCOMPARE(image->skit.pads[1][3].midiRef, quint16(0x8001));
}

void TestContentReader::skitTables_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowLength");
    QTest::addColumn<int>("tableD");
    QTest::addColumn<bool>("valid");
    // The largest sizes the image has room for. Smaller tables are accepted, down to none at all,
    // and the last three rows each exceed one limit by one.
    QTest::newRow("5 x 8 and 15") << 5 << 8 << 15 << true;
    QTest::newRow("4 x 6 and 10") << 4 << 6 << 10 << true;
    QTest::newRow("no tables") << 0 << 0 << 0 << true;
    QTest::newRow("6 rows") << 6 << 8 << 15 << false;
    QTest::newRow("rows of 9 bytes") << 5 << 9 << 15 << false;
    QTest::newRow("table D of 16 bytes") << 5 << 8 << 16 << false;
}

void TestContentReader::skitTables()
{
    QFETCH(int, rows);
    QFETCH(int, rowLength);
    QFETCH(int, tableD);
    QFETCH(bool, valid);
    File f = sampleFile();
    f.tableCRows = rows;
    f.tableCRowLength = rowLength;
    f.tableDLength = tableD;
    auto image = freshImage();
    QString reason;
    QCOMPARE(readChunk(f.build(), *image, readSkit, &reason), valid);
    if (!valid) {
        QVERIFY(reason.contains("table"));
        QCOMPARE(image->skit.tableCRows, quint8(5)); // as initialised
        return;
    }
    QCOMPARE(image->skit.tableCRows, quint8(rows));
    QCOMPARE(image->skit.tableCRowLength, quint8(rowLength));
    QCOMPARE(image->skit.tableDLength, quint8(tableD));
    // The sizes come from the file: 4 rows of 6 bytes and 10 more make 34, the full tables 40 + 15
    // = 55.
    QCOMPARE(image->skit.tailBytes, quint16(rows * rowLength + tableD));
    // Goes over the full table and not just the part in the file. With 4 rows of 6, the last two
    // bytes of each row and the whole fifth row keep the 0xFF of the initialised image.
    for (int r = 0; r < 5; ++r) {
        for (int i = 0; i < 8; ++i) {
            const quint8 want = (r < rows && i < rowLength) ? quint8(0xC0 + r) : 0xFF;
            QCOMPARE(image->skit.tableC[size_t(r)][size_t(i)], want);
        }
    }
    for (int i = 0; i < 15; ++i)
        QCOMPARE(image->skit.tableD[size_t(i)], quint8(i < tableD ? 0xDD : 0xFF));
    // The last kit and the last pad still come out right, so smaller tables do not shift what is
    // read from the rest of the chunk.
    QCOMPARE(decodeName(image->skit.kits[1].name, 13), QString("My Kit"));
    QCOMPARE(image->skit.pads[1][14].padExtra[0], quint8(29));
}

void TestContentReader::tableCapacities_data()
{
    QTest::addColumn<bool>("sounds");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("valid");
    QTest::newRow("1024 MIDI entries") << false << 1024 << true;
    QTest::newRow("1025 MIDI entries") << false << 1025 << false;
    QTest::newRow("1200 sound entries") << true << 1200 << true;
    QTest::newRow("1201 sound entries") << true << 1201 << false;
    // The largest number the 16-bit count field can hold.
    QTest::newRow("65535 sound entries") << true << 65535 << false;
}

void TestContentReader::tableCapacities()
{
    QFETCH(bool, sounds);
    QFETCH(int, count);
    QFETCH(bool, valid);
    File f;
    QList<Blob> blobs;
    // At most 1300 entries are really built, enough for each row but the last, which merely
    // declares its count. The data is 0, 1 or 2 bytes long, so entries without data are covered as
    // well.
    for (int i = 0; i < qMin(count, 1300); ++i)
        blobs.append(Blob{"item" + QByteArray::number(i), QByteArray(i % 3, 'x')});
    (sounds ? f.sounds : f.midi) = blobs;
    QByteArray file = f.build();
    // The count field is 16 bits; write the declared count over it.
    const int countAt = int(sounds ? f.sounAt : f.midiAt) + 8;
    // The low byte comes first: 1201 is 0x04B1 and is written as B1 04.
    file[countAt] = char(count & 0xFF);
    file[countAt + 1] = char(count >> 8);
    auto image = freshImage();
    QString reason;
    QCOMPARE(readChunk(file, *image, sounds ? readSoun : readMidi, &reason), valid);
    const int stored = sounds ? image->sound.count : image->midi.count;
    // A table that is too long is refused as a whole and not cut down to its capacity, so the
    // count stays 0.
    QCOMPARE(stored, valid ? count : 0);
    if (valid) {
        // The last entry is the one to check, as it shows that the table was filled right up to
        // its capacity.
        const QByteArray last = sounds ? image->sound.entries[size_t(count - 1)].name
                                       : image->midi.entries[size_t(count - 1)].name;
        QCOMPARE(decodeName(last, 20), "item" + QString::number(count - 1));
    } else {
        QVERIFY(reason.contains(QString::number(count)));
    }
}

void TestContentReader::fullTables()
{
    // Entries whose data ends exactly at the end of the file are accepted.
    File f = sampleFile();
    const QByteArray file = f.build();
    auto image = freshImage();
    QVERIFY(readChunk(file, *image, readSoun));
    // The sum is made in 64 bits, so it cannot wrap. It works out because the second sound's data
    // is the last thing in the sample file.
    QCOMPARE(quint64(f.sounAt) + image->sound.entries[1].dataOffset +
                 image->sound.entries[1].dataLength,
             quint64(file.size()));
}

void TestContentReader::entryDataOutsideFile_data()
{
    QTest::addColumn<bool>("sounds");
    QTest::addColumn<int>("entry");
    QTest::addColumn<quint32>("dataOffset");
    QTest::addColumn<quint32>("dataLength");
    File f = sampleFile();
    const QByteArray file = f.build();
    // Counted from the start of the SOUN chunk, as data offsets are, this is the end of the file.
    const quint32 soundEnd = quint32(file.size()) - f.sounAt;
    // The offset is the correct one and the length is 481 instead of 480, so the data ends one
    // byte past the file.
    QTest::newRow("sound one byte too long") << true << 1 << 16u + 80 + 96 << 481u;
    // An entry without data is refused too when it starts past the end, so the offset has to be
    // checked and not just the length.
    QTest::newRow("sound starting past the end") << true << 0 << soundEnd + 1 << 0u;
    // In 32 bits the end would be 0xFFFFFFF0 + 0x20 = 0x10, which looks well inside the file. The
    // bounds check must not add in that width.
    QTest::newRow("sound length wrapping 32 bits") << true << 0 << 0xFFFFFFF0u << 0x20u;
    QTest::newRow("MIDI running past the end") << false << 0 << 80u << soundEnd + 100;
    // The same trap with the smallest overshoot: 0xFFFFFFFF + 2 wraps round to 1.
    QTest::newRow("MIDI offset wrapping 32 bits") << false << 1 << 0xFFFFFFFFu << 2u;
}

void TestContentReader::entryDataOutsideFile()
{
    QFETCH(bool, sounds);
    QFETCH(int, entry);
    QFETCH(quint32, dataOffset);
    QFETCH(quint32, dataLength);
    File f = sampleFile();
    QByteArray file = f.build();
    // The entry's data offset comes after 16 bytes of fixed chunk part, the entries before it and
    // its own 20-byte name. For sound 1 that is 16 + 40 + 20 = 76 from the start of the chunk. The
    // data length follows 4 bytes later.
    const int at = int(sounds ? f.sounAt : f.midiAt) + 16 + (sounds ? 40 : 32) * entry + 20;
    setU32(file, at, dataOffset);
    setU32(file, at + 4, dataLength);
    auto image = freshImage();
    QString reason;
    QVERIFY(!readChunk(file, *image, sounds ? readSoun : readMidi, &reason));
    QVERIFY(reason.contains("outside the file"));
}

void TestContentReader::everyShortenedFileIsRefused()
{
    const QByteArray file = sampleFile().build();
    // Tries each length from 0 up to one byte less than the whole. This can hold for all of them
    // because the last sound's data reaches the end of the file, so no byte is spare.
    for (int size = 0; size < file.size(); ++size) {
        // A new image each time, so nothing read from one length can help the next.
        auto image = freshImage();
        if (readWith(file.left(size), *image, readContent))
            QFAIL(qPrintable(
                QString("a file cut to %1 of %2 bytes was read").arg(size).arg(file.size())));
    }
    // The uncut file has to be read, or the loop above would also pass with a reader that refuses
    // everything.
    auto image = freshImage();
    QVERIFY(readWith(file, *image, readContent));
}

void TestContentReader::failedReadKeepsImage()
{
    File f = sampleFile();
    auto image = freshImage();
    QVERIFY(readWith(f.build(), *image, readContent));

    File other = sampleFile();
    // Appending the list to itself twice turns 2 kits into 8. That is within the limit and differs
    // from the first file, so kits taken over by mistake would show.
    other.kits.append(other.kits);
    other.kits.append(other.kits);
    // One byte more than table D may have, which is what refuses this SKIT chunk.
    other.tableDLength = 16;
    other.midi.append(Blob{"third.mid", QByteArray(3, 'm')});
    other.midiNames.clear();
    QByteArray broken = other.build();
    // The first two entries are good and the third fails, so a reader that stored entries as it
    // went along would have changed the table by then. The length field lies 24 bytes into the
    // entry.
    setU32(broken, int(other.midiAt) + 16 + 32 * 2 + 24, 5000); // third entry's length
    QVERIFY(!readChunk(broken, *image, readSkit));
    QVERIFY(!readChunk(broken, *image, readMidi));
    // The values of the first file have to be there still, so a reader may change its part of the
    // image only once the whole chunk has proved good.
    QCOMPARE(image->kitCount(), 2);
    QCOMPARE(image->skit.tableDLength, quint8(15));
    QCOMPARE(image->midi.count, quint16(2));
    // readChunk read the second file's directory each time, and that visits INTE, but the names
    // change only when readInte runs.
    QCOMPARE(image->inte.midiNames.size(), 2);
}

void TestContentReader::closedDevice()
{
    // This buffer is not opened, so each call has to report a failure instead of treating the
    // device as an empty file that reads well.
    QBuffer closed;
    auto image = freshImage();
    QString reason;
    QVERIFY(!readDirectory(*image, &closed, &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(!readSoun(*image, &closed));
    QVERIFY(!checkContentHeader(&closed));
}

// Builds the test object and hands it to qExec, whose result is the number of failed tests.
int runContentReaderTests(int argc, char **argv)
{
    TestContentReader test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_contentreader.moc"
