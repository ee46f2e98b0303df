// The content writer, the table writer and the verification of a written file.
#include "contentchecksum.h"
#include "contentfixture.h"
#include "contentreader.h"
#include "contentverify.h"
#include "contentwriter.h"
#include "generationfixture.h"

#include <QBuffer>
#include <QDir>
#include <QtTest>

#include <memory>

#include <sys/resource.h>

using namespace fixture;

namespace {

// Lays the image out, which changes the image itself, and then returns the bytes of the whole file
// written to memory. The layout must come before the write. An empty basePath means that there is
// no base file to copy from. A failure ends the whole test program through qFatal, because a
// helper that returns a value cannot use QVERIFY.
QByteArray writeImage(ContentImage &image, const QString &basePath = QString())
{
    if (!computeLayout(image))
        qFatal("layout");
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    if (!writeContentFile(&buffer, image, basePath))
        qFatal("write");
    return buffer.data();
}

// Writes the base file and reads its directory, INTE and SKIT into a new image; null when a
// read fails.
std::unique_ptr<ContentImage> readBase(const File &base, const QString &basePath)
{
    // The file stays on disk after this function returns. The tests hand the same path to
    // writeImage, so the caller's temporary directory has to live until that write is done.
    writeFile(basePath, base.build());
    QFile in(basePath);
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    // The chain stops at the first step that fails. MIDI and SOUN tables are not read here.
    if (!in.open(QIODevice::ReadOnly) || !readDirectory(*image, &in) || !readInte(*image, &in) ||
        !readSkit(*image, &in))
        return nullptr;
    return image;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, and a slot named like
// another with _data appended fills that test's rows first. A new test therefore has to be
// declared here to run at all. The class has no members, so each test builds its own images and
// files and none depends on another having run.
class TestWriter : public QObject {
    Q_OBJECT

private slots:
    void emptyImage();
    void skitHeaderDescribesWrittenTables();
    void paraTooShortToCopy_data();
    void paraTooShortToCopy();
    void tableSourceFailures_data();
    void tableSourceFailures();
    void moreSourcesThanOpenFiles();
    void sealAfterVerifying();
    void largeFileSum();
    void verifyFindsProblems_data();
    void verifyFindsProblems();
};

// The smallest file, spelled out byte by byte here.
void TestWriter::emptyImage()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    const QByteArray bytes = writeImage(*image);

    QByteArray want;
    u32(want, 0x15900CF1);
    u16(want, 0x7E32);
    u16(want, 1);
    u32(want, 0);
    u32(want, 0); // checksum, set below
    want.append("INDE");
    // The INDE chunk counts its own head: 16 bytes, then five directory entries of 8 bytes, makes
    // 56.
    u32(want, 56);
    u16(want, 5);
    u32(want, 0);
    u16(want, 0);
    const char *tags[] = {"PARA", "INTE", "SKIT", "MIDI", "SOUN"};
    // Each offset is the previous one plus that chunk's length. The file header (16) and INDE (56)
    // put PARA at 72, then 72 + 16 = 88, 88 + 32 = 120, 120 + 79 = 199 and 199 + 16 = 215. The
    // last chunk ends at 215 + 16 = 231, the size checked below.
    const quint32 offsets[] = {72, 88, 120, 199, 215};
    for (int i = 0; i < 5; ++i) {
        want.append(tags[i]);
        u32(want, offsets[i]);
    }
    want.append("PARA");
    u32(want, 16);
    fill(want, 8, 0);
    want.append("INTE");
    u32(want, 32);
    u16(want, 0);
    u16(want, 0);
    fill(want, 18, 0xFF);
    u16(want, 0);
    want.append("SKIT");
    u32(want, 79);
    u8(want, 0);
    u8(want, 0);
    u8(want, 160);
    u8(want, 80);
    // This 55 has to agree with the three bytes 5, 8 and 15 below, since 5 x 8 + 15 = 55. With the
    // 24 bytes of chunk head it gives the SKIT length of 79.
    u16(want, 55);
    u16(want, 0);
    u8(want, 5);
    u8(want, 8);
    u8(want, 15);
    fill(want, 5, 0);
    fill(want, 55, 0xFF);
    for (const char *tag : {"MIDI", "SOUN"}) {
        want.append(tag);
        u32(want, 16);
        u16(want, 0);
        u32(want, 0);
        u16(want, 0);
    }
    QCOMPARE(want.size(), 231);
    // sealed() puts in the checksum that was left as 0 above, so the comparison covers that field
    // as well.
    QCOMPARE(bytes, sealed(want));
}

// A base file with a smaller table C and D: the header written says 5 x 8 and 15, which is what
// follows it, and the base's rows are kept with 0xFF after them.
void TestWriter::skitHeaderDescribesWrittenTables()
{
    File base = sampleFile();
    base.tableCRows = 2;
    base.tableCRowLength = 3;
    base.tableDLength = 4;
    QTemporaryDir dir;
    const QString basePath = dir.filePath("base.pcdx");
    const std::unique_ptr<ContentImage> image = readBase(base, basePath);
    QVERIFY(image);
    // Without kits the tables start right after the 24-byte SKIT head, which lets the checks below
    // use fixed positions.
    image->skit.presetCount = 0;
    image->skit.userCount = 0;
    image->midi.count = 0;
    image->sound.count = 0;
    const QByteArray bytes = writeImage(*image, basePath);
    // Reads the SKIT offset from the third directory entry: 16 bytes of file header, 16 of INDE
    // head, two entries of 8 for PARA and INTE, and 4 for the tag, so the value is at byte 52.
    const int skit = int(getU32(bytes, 16 + 16 + 8 * 2 + 4));
    QCOMPARE(quint8(bytes.at(skit + 12)), quint8(55));
    QCOMPARE(quint8(bytes.at(skit + 16)), quint8(5));
    QCOMPARE(quint8(bytes.at(skit + 17)), quint8(8));
    QCOMPARE(quint8(bytes.at(skit + 18)), quint8(15));
    // The base's first row has 3 bytes and the written row has 8, so three bytes of 0xC0 are
    // followed by five of 0xFF.
    QCOMPARE(bytes.mid(skit + 24, 8), QByteArray("\xC0\xC0\xC0\xFF\xFF\xFF\xFF\xFF"));
    // Table D follows the 5 x 8 = 40 bytes of table C, at 24 + 40 = 64. The base's 4 bytes are
    // kept and the fifth is already filler.
    QCOMPARE(bytes.mid(skit + 64, 5), QByteArray("\xDD\xDD\xDD\xDD\xFF"));
    QBuffer back;
    back.setData(bytes);
    back.open(QIODevice::ReadOnly);
    QVERIFY(verifyContentFile(&back));
}

// A base file's PARA of 8 bytes or fewer is not copied: the default chunk is written in its
// place, and one just longer is copied whole.
void TestWriter::paraTooShortToCopy_data()
{
    QTest::addColumn<QByteArray>("params");
    QTest::addColumn<QByteArray>("written");
    // The explicit length is needed because the array contains zero bytes, where a plain C string
    // would end.
    const QByteArray defaultPara("PARA\x10\0\0\0\0\0\0\0\0\0\0\0", 16);
    QTest::newRow("8 bytes") << QByteArray() << defaultPara;
    QTest::newRow("9 bytes") << QByteArray("p") << QByteArray("PARA\x09\0\0\0p", 9);
}

// Each row sets what follows the 8-byte head of the base's PARA chunk, writes a new file from that
// base and looks at the chunk that comes out. Verifying the result as well shows that the layout
// agrees with the chunk that was chosen.
void TestWriter::paraTooShortToCopy()
{
    QFETCH(QByteArray, params);
    QFETCH(QByteArray, written);
    File base = sampleFile();
    base.paraBytes = params;
    QTemporaryDir dir;
    const QString basePath = dir.filePath("base.pcdx");
    const std::unique_ptr<ContentImage> image = readBase(base, basePath);
    QVERIFY(image);
    image->skit.presetCount = 0;
    image->skit.userCount = 0;
    const QByteArray bytes = writeImage(*image, basePath);
    // PARA comes first after the file header and the directory, at 16 + 56 = 72.
    QCOMPARE(bytes.mid(72, written.size()), written);
    // INTE must follow without padding, even after an odd length: the 9-byte chunk puts it at byte
    // 81.
    QCOMPARE(bytes.mid(72 + written.size(), 4), QByteArray("INTE"));
    QBuffer back;
    back.setData(bytes);
    back.open(QIODevice::ReadOnly);
    QStringList problems;
    QVERIFY2(verifyContentFile(&back, &problems), qPrintable(problems.join(" | ")));
}

void TestWriter::tableSourceFailures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<quint32>("offset");
    QTest::addColumn<int>("kind");
    QTest::newRow("missing") << "missing" << 0u << int(TableWriteFailure::Kind::SourceOpen);
    QTest::newRow("short") << "short" << 0u << int(TableWriteFailure::Kind::SourceShort);
    // The offset lies past the 10 bytes of the source, so nothing can be copied, yet the failure
    // is of the same kind as when the data runs out part way.
    QTest::newRow("offset beyond the end")
        << "short" << 100u << int(TableWriteFailure::Kind::SourceShort);
}

// Writes a table of two entries where the first is good and the second cannot be supplied, and
// checks that the writer reports the right kind of failure for the right entry. The "short" source
// has 10 bytes, while the second entry asks for 11.
void TestWriter::tableSourceFailures()
{
    QFETCH(QString, source);
    QFETCH(quint32, offset);
    QFETCH(int, kind);
    QTemporaryDir dir;
    writeFile(dir.filePath("short"), QByteArray(10, 'm'));
    // Into memory (copied through a buffer) and into a file (copied by the kernel where it can).
    for (int pass = 0; pass < 4; ++pass) {
        // Odd and even passes choose the table, and the first two passes write to memory. Passes 0
        // to 3 are thus MIDI to memory, sound to memory, MIDI to file and sound to file.
        const int table = pass % 2;
        auto image = std::make_unique<ContentImage>();
        image->initialise();
        // The lambda is generic so that one body can fill both the MIDI and the sound table, which
        // share these field names.
        auto setUp = [&](auto &t) {
            t.count = 2;
            t.entries[0].sourcePath = dir.filePath("short");
            t.entries[0].dataLength = 4;
            t.entries[1].sourcePath = dir.filePath(source);
            t.entries[1].sourceOffset = offset;
            t.entries[1].dataLength = 11;
        };
        QBuffer buffer;
        QFile file(dir.filePath(QStringLiteral("out%1").arg(pass)));
        QIODevice &out = pass < 2 ? static_cast<QIODevice &>(buffer) : file;
        QVERIFY(out.open(QIODevice::ReadWrite));
        TableWriteFailure failure;
        bool ok;
        if (table == 0) {
            setUp(image->midi);
            ok = writeMidiTable(&out, image->midi, &failure);
            // The table and the good entry are written before the failure: 16 + 2 x 32 + 4 = 84
            // bytes. When the source is short from offset 0, its 10 available bytes are written
            // too, which gives 94.
            QCOMPARE(out.size(), qint64(16 + 2 * 32 + 4 + (source == "short" && !offset ? 10 : 0)));
        } else {
            setUp(image->sound);
            ok = writeSoundTable(&out, image->sound, &failure);
        }
        QVERIFY(!ok);
        QCOMPARE(int(failure.kind), kind);
        // Entries are counted from 0 here, so 1 is the second one.
        QCOMPARE(failure.entry, 1);
    }
}

// A table whose entries come from more files than the process may have open at once (a
// thousand converted sounds under the usual limit of 1024 descriptors) is still written whole.
void TestWriter::moreSourcesThanOpenFiles()
{
    QTemporaryDir dir;
    constexpr int kSources = 300;
    QByteArray expected;
    for (int i = 0; i < kSources; ++i) {
        // The contents differ from source to source, so data in the wrong order would show: source
        // 7 holds "777" and source 42 holds "424242".
        const QByteArray data = QByteArray::number(i).repeated(3);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("source%1").arg(i)), data));
        expected += data;
    }
    for (int table = 0; table < 2; ++table) {
        auto image = std::make_unique<ContentImage>();
        image->initialise();
        auto setUp = [&](auto &t) {
            // Just the count is set and the entries are not resized, so the table must already
            // have room for kSources entries after initialise().
            t.count = kSources;
            for (int i = 0; i < kSources; ++i) {
                t.entries[size_t(i)].sourcePath = dir.filePath(QStringLiteral("source%1").arg(i));
                t.entries[size_t(i)].dataLength = quint32(QByteArray::number(i).repeated(3).size());
            }
        };
        QFile out(dir.filePath(QStringLiteral("out%1").arg(table)));
        QVERIFY(out.open(QIODevice::ReadWrite));
        // Room for 100 descriptors more than are open now.
        const int open = QDir(QStringLiteral("/proc/self/fd"))
                             .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                             .size();
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit limited = saved;
        // The limit can be lowered here but not raised. With 7 descriptors open and a limit of
        // 1024 it becomes 107, too few to hold all 300 sources open at once.
        limited.rlim_cur = std::min<rlim_t>(saved.rlim_cur, rlim_t(open + 100));
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &limited), 0);
        TableWriteFailure failure;
        bool ok;
        if (table == 0) {
            setUp(image->midi);
            ok = writeMidiTable(&out, image->midi, &failure);
        } else {
            setUp(image->sound);
            ok = writeSoundTable(&out, image->sound, &failure);
        }
        // The old limit is put back before the result is checked, because a failing QVERIFY2
        // returns from the test at once and the tests after it would run under the low limit.
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
        QVERIFY2(ok, qPrintable(QStringLiteral("entry %1").arg(failure.entry)));
        QVERIFY(out.seek(0));
        // Comparing the end of the file checks the data of all sources and their order without
        // spelling out the table in front.
        QVERIFY(out.readAll().endsWith(expected));
    }
}

// The writer's last step: an unsealed file is checked and sealed in one pass; a sealed one is not
// sealed again.
void TestWriter::sealAfterVerifying()
{
    auto image = std::make_unique<ContentImage>();
    image->initialise();
    QVERIFY(computeLayout(*image));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The last argument, false, leaves the checksum unset, so the field at byte 12 still reads 0
    // on the next line.
    QVERIFY(writeContentFile(&buffer, *image, QString(), nullptr, {}, false));
    QCOMPARE(getU32(buffer.data(), 12), 0u);
    QStringList problems;
    QVERIFY(verifyAndSealContentFile(&buffer, &problems));
    // The checksum is chosen so that all the words of the file, itself included, sum to
    // 0xFFFFFFFF.
    QCOMPARE(wordSum(buffer.data()), 0xFFFFFFFFu);
    QVERIFY(!verifyAndSealContentFile(&buffer, &problems));
    // The whole list is compared, so a message left in it by the successful call would also fail
    // the test.
    QCOMPARE(problems, QStringList{"the checksum field is not empty"});
}

// A file large enough to be summed in slices, with a partial last word.
void TestWriter::largeFileSum()
{
    QTemporaryDir dir;
    // 40 MiB is a multiple of 4, so the extra 3 bytes form the incomplete last word.
    QByteArray bytes(40 * 1024 * 1024 + 3, Qt::Uninitialized);
    // A fixed seed gives the same bytes on each run. The unsigned product wraps at 32 bits, and
    // the top byte of x is used: the first x is 3554416254, which gives 0xD3.
    quint32 x = 12345;
    for (char &c : bytes) {
        x = x * 1103515245u + 12345u;
        c = char(x >> 24);
    }
    writeFile(dir.filePath("big"), bytes);
    QFile file(dir.filePath("big"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    bool ok = false;
    // The sum of the file on disk is compared with the fixture's sum of the same bytes in memory.
    QCOMPARE(contentWordSum(&file, &ok), wordSum(bytes));
    QVERIFY(ok);
}

// The first column is a key that verifyFindsProblems compares to choose its damage, so a new row
// needs a matching branch there. The second is the exact message expected, and an empty one means
// that the file must pass. The numbers in the messages follow from sampleFile(), so changing that
// sample changes them.
void TestWriter::verifyFindsProblems_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("problem");
    QTest::newRow("whole") << "none"
                           << "";
    QTest::newRow("checksum") << "checksum"
                              << "the words sum to 0xfffffffe, not 0xffffffff";
    QTest::newRow("not a content file") << "magic"
                                        << "not a content file (magic 0x15900cf0)";
    QTest::newRow("sound data outside") << "sound length"
                                        << "the data of sound entry 2 lies outside the file";
    QTest::newRow("cut short") << "truncate"
                               << "the data of sound entry 2 lies outside the file";
    // The chunk's data ends at 140, but 119 + 34 = 153. The range is still inside the file,
    // because the SOUN chunk follows, so a check against the file size alone would miss it.
    QTest::newRow("MIDI data in the SOUN chunk")
        << "midi offset"
        << "the data of MIDI entry 2 (offset 119, length 34) lies outside its chunk's data "
           "(offset 80 to 140)";
    QTest::newRow("sound data in its table")
        << "sound offset"
        << "the data of sound entry 1 (offset 16, length 96) lies outside its chunk's data "
           "(offset 96 to 672)";
    QTest::newRow("pad block offset")
        << "pad blocks"
        << "kit 1 gives its pads at offset 57005, but they are at 399";
    // Stored items are referred to by 0x8000 plus an index from 0, so 0x8009 means index 9, where
    // two stored items allow 0 and 1.
    QTest::newRow("stored sound beyond") << "sound ref"
                                         << "kit 1 pad 2: sound 2 reference 0x8009 is beyond the "
                                            "2 stored items";
    // Internal items are counted from 0, so 3 is the first reference past three items.
    QTest::newRow("internal sound beyond") << "internal ref"
                                           << "kit 2 pad 15: sound 1 reference 3 is beyond the 3 "
                                              "internal items";
    QTest::newRow("stored MIDI beyond") << "midi ref"
                                        << "kit 2 pad 4: MIDI reference 0x8002 is beyond the 2 "
                                           "stored items";
    // The layout, which the readers pass over.
    QTest::newRow("zero bytes after the last chunk")
        << "append"
        << "the 4 bytes at offset 3831 after the last chunk belong to no chunk";
    QTest::newRow("INDE length") << "inde length"
                                 << "INDE length 64 does not match its 5 entries (56 bytes)";
    QTest::newRow("PARA shorter than its chunk")
        << "para short"
        << "the 8 bytes at offset 80 before the INTE chunk belong to no chunk";
    // PARA at 72 with length 24 would end at 96, but INTE starts at 88. The "para short" row is
    // the opposite case: it ends at 80 and leaves 8 bytes over.
    QTest::newRow("overlapping chunks")
        << "para long"
        << "the INTE chunk (offset 88, length 132) overlaps the PARA chunk (offset 72, length 24)";
    QTest::newRow("INTE length")
        << "inte length"
        << "INTE length 140 does not match its 2 MIDI and 3 sound names (132 bytes)";
    QTest::newRow("SKIT length") << "skit length"
                                 << "SKIT length 2800 does not match its 2 kits (2799 bytes)";
    QTest::newRow("kit entry size") << "kit size"
                                    << "SKIT gives kit entries of 99 bytes, but they are 160 bytes";
    QTest::newRow("header reserved word") << "reserved"
                                          << "the header's reserved word is 0x00000001, not 0";
    QTest::newRow("sound data not back to back")
        << "sound gap"
        << "the data of sound entry 2 starts at offset 193, not at 192 where entry "
           "1's data ends";
    QTest::newRow("a chunk named twice") << "twice"
                                         << "the directory names the SOUN chunk 2 times";
    QTest::newRow("an entry that names no chunk")
        << "nowhere"
        << "directory entry 6 names a XTRA chunk at offset 16909060, but there is none";
    QTest::newRow("MIDI data too short")
        << "midi short"
        << "MIDI entry 2 is not a Standard MIDI File: shorter than a MIDI file "
           "header";
    QTest::newRow("MIDI track cut short")
        << "midi cut"
        << "MIDI entry 1 is not a Standard MIDI File: the chunk at byte 14 runs past "
           "the end of the data";
}

// Builds the sample file, applies the one damage the row names, and verifies the result. Damage to
// the model is done before build(), so the rest of the file is laid out around it. Damage to
// single fields is done on the built bytes, so nothing else adjusts to it.
void TestWriter::verifyFindsProblems()
{
    QFETCH(QString, damage);
    QFETCH(QString, problem);
    File f = sampleFile();
    f.wrongPadBlockOffsets = damage == QLatin1String("pad blocks");
    // The indexes are from 0 and the messages count from 1: kits[0].pads[1] is reported as kit 1
    // pad 2.
    if (damage == QLatin1String("sound ref"))
        f.kits[0].pads[1].sound2 = 0x8009;
    if (damage == QLatin1String("internal ref"))
        f.kits[1].pads[14].sound1 = 3;
    if (damage == QLatin1String("midi ref"))
        f.kits[1].pads[3].midi = 0x8002;
    if (damage == QLatin1String("twice"))
        f.directoryTags.append("SOUN");
    if (damage == QLatin1String("nowhere"))
        f.directoryTags.append("XTRA");
    // These 9 bytes start with the right tag but are fewer than the 14 of a MIDI header chunk.
    if (damage == QLatin1String("midi short"))
        f.midi[1].data = "MThd-fill";
    if (damage == QLatin1String("midi cut"))
        f.midi[0].data.chop(1); // the track's length still counts the last byte
    QByteArray bytes = f.build();
    if (damage == QLatin1String("append"))
        bytes.append(QByteArray(4, '\0'));
    if (damage == QLatin1String("inde length"))
        setU32(bytes, 20, 64);
    if (damage == QLatin1String("para short"))
        setU32(bytes, int(f.paraAt) + 4, 8);
    if (damage == QLatin1String("para long"))
        setU32(bytes, int(f.paraAt) + 4, 24);
    if (damage == QLatin1String("inte length"))
        setU32(bytes, int(f.inteAt) + 4, 140);
    if (damage == QLatin1String("skit length"))
        setU32(bytes, int(f.skitAt) + 4, 2800);
    if (damage == QLatin1String("kit size"))
        bytes[int(f.skitAt) + 10] = char(99);
    if (damage == QLatin1String("reserved"))
        setU32(bytes, 8, 1);
    // The start moves on by one and the length drops by one, so the data still ends at 193 + 479 =
    // 672, the end of the chunk, and the gap is the fault to be found.
    if (damage == QLatin1String("sound gap")) {
        setU32(bytes, int(f.sounAt) + 16 + 40 + 20, 193);
        setU32(bytes, int(f.sounAt) + 16 + 40 + 24, 479);
    }
    if (damage == QLatin1String("midi offset"))
        setU32(bytes, int(f.midiAt) + 16 + 32 + 20, 119);
    if (damage == QLatin1String("sound offset"))
        setU32(bytes, int(f.sounAt) + 16 + 20, 16);
    // The second 40-byte sound entry has its length at byte 24. The data starts at 192, so 481
    // makes it end at 673, one byte past the chunk, which is also the end of the file.
    if (damage == QLatin1String("sound length"))
        setU32(bytes, int(f.sounAt) + 16 + 40 + 24, 481);
    if (damage == QLatin1String("truncate"))
        bytes.chop(1);
    // Sealing after the damage keeps the sum right, so the other rows are not failed by their
    // checksum. The checksum and magic damages have to come after it.
    bytes = sealed(bytes);
    if (damage == QLatin1String("checksum"))
        setU32(bytes, 12, getU32(bytes, 12) - 1);
    if (damage == QLatin1String("magic"))
        bytes[0] = char(0xF0);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QStringList problems;
    QCOMPARE(verifyContentFile(&buffer, &problems), problem.isEmpty());
    // Other messages may come along with the expected one, since one damage can break several
    // rules. On failure the whole list is printed.
    if (!problem.isEmpty())
        QVERIFY2(problems.contains(problem), qPrintable(problems.join(" | ")));
}

// Runs the tests of this class with the given arguments and returns the result of qExec, which is
// 0 when all of them pass.
int runWriterTests(int argc, char **argv)
{
    TestWriter test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_writer.moc"
