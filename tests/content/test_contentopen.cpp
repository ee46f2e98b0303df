// Opening and reading content files from real files, the one failure table, the look-up of an
// imported file by its path and the decoding of pad references.
#include "../common/testfiles.h"
#include "contentfixture.h"
#include "contentopen.h"
#include "padreference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Writes small content files into temporary directories, opens them through openContentFile and
// compares the failure value, its text, the detail and the filled image with what each data row
// expects. The bytes start from smallFile(), and a test then damages or extends them before
// writing. Two further tests need no files: the look-up by path runs on a list in memory, and pad
// references are decoded from plain numbers and encoded back. QTest pairs each _data slot with the
// test of the same name and runs that test once per row.
class TestContentOpen : public QObject {
    Q_OBJECT

private slots:
    void everyFailureHasItsText();
    void opensAndReads_data();
    void opensAndReads();
    void chunksThatMayFail();
    void leavesTheFileOpenForTheCaller();
    void findsTheFirstImportedFileWithThePath();
    void padReferences_data();
    void padReferences();
};

namespace {

using fixture::File;

// A content file with one stored sound and one stored MIDI file.
File smallFile()
{
    // opensAndReads compares the image with these contents: one sound, one MIDI file and the name
    // "Beat". Changing them here means changing those checks too.
    File f;
    f.midiNames = QStringList{"Beat"};
    f.midi = {{"a.mid", QByteArray("MThd")}};
    f.sounds = {{"clap", QByteArray(8, '\x11')}};
    return f;
}

} // namespace

void TestContentOpen::everyFailureHasItsText()
{
    // The QByteArray makes a null pointer and an empty string compare equal, so either is accepted
    // as the text for None.
    QCOMPARE(QByteArray(contentOpenFailureText(ContentOpenFailure::None)), QByteArray());
    // Walks the values by number up to the count, so a failure added to the enum without a text is
    // reported here with its number.
    for (int i = int(ContentOpenFailure::None) + 1; i < kContentOpenFailureCount; ++i)
        QVERIFY2(!QByteArray(contentOpenFailureText(ContentOpenFailure(i))).isEmpty(),
                 qPrintable(QString::number(i)));
    // A value out of range (a cast from a stored number) still gets a text, never null.
    QVERIFY(contentOpenFailureText(ContentOpenFailure(kContentOpenFailureCount)) != nullptr);
}

void TestContentOpen::opensAndReads_data()
{
    QTest::addColumn<QString>("input"); // a file's bytes by name, or "missing", "directory"
    QTest::addColumn<bool>("checkHeader");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    // The failures travel through the table as int, the type of the "failure" column, and are cast
    // back for the comparison.
    const int none = int(ContentOpenFailure::None);
    const int notContent = int(ContentOpenFailure::NotContent);
    const int cannotOpen = int(ContentOpenFailure::CannotOpen);
    const int badDirectory = int(ContentOpenFailure::BadDirectory);
    const int badChunk = int(ContentOpenFailure::BadChunk);
    QTest::newRow("whole") << "whole" << true << none << ""
                           << "";
    QTest::newRow("whole, no header check") << "whole" << false << none << ""
                                            << "";
    QTest::newRow("missing") << "missing" << true << notContent << "Invalid data file!"
                             << "cannot open the file";
    // The same absent file gives another failure when the header check is off: CannotOpen instead
    // of NotContent. The reason stays the same, so the detail tells what happened in both cases.
    QTest::newRow("missing, no header check")
        << "missing" << false << cannotOpen << "Failed to open file!"
        << "cannot open the file";
    QTest::newRow("directory") << "directory" << true << notContent << "Invalid data file!"
                               << "a directory, not a regular file";
    QTest::newRow("directory, no header check")
        << "directory" << false << cannotOpen << "Failed to open file!"
        << "a directory, not a regular file";
    // An input that starts with a slash is used as the path itself. The device exists and can be
    // opened, so the refusal has to come from the kind of file.
    QTest::newRow("device") << "/dev/null" << true << notContent << "Invalid data file!"
                            << "a device, not a regular file";
    QTest::newRow("wrong magic") << "magic" << true << notContent << "Invalid data file!"
                                 << "not a content file";
    // Without the header check only the directory is looked at.
    QTest::newRow("wrong magic, no header check") << "magic" << false << none << ""
                                                  << "";
    // This file is not sealed, yet the row expects BadDirectory with the header check on, so the
    // check must let an unsealed file through. The same holds for the 51 kits.
    QTest::newRow("11 directory entries") << "eleven" << true << badDirectory << "File data error!"
                                          << "11";
    QTest::newRow("51 kits") << "51kits" << true << badChunk << "Invalid data file!"
                             << "50";
    // With the last byte gone, the directory still reads, but the data of a table entry ends one
    // byte past the file. That makes it a chunk failure and not a directory failure.
    QTest::newRow("cut short") << "short" << false << badChunk << "Invalid data file!"
                               << "outside the file";
}

void TestContentOpen::opensAndReads()
{
    QFETCH(QString, input);
    QFETCH(bool, checkHeader);
    QFETCH(int, failure);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("pad.pcdx"));
    const QByteArray whole = fixture::sealed(smallFile().build());
    // "missing" matches none of these branches, so nothing is written and the path names a file
    // that does not exist.
    if (input == QLatin1String("whole")) {
        QVERIFY(writeFile(path, whole));
    } else if (input == QLatin1String("magic")) {
        QByteArray bytes = whole;
        bytes[0] = 'X';
        QVERIFY(writeFile(path, bytes));
    } else if (input == QLatin1String("eleven")) {
        File f = smallFile();
        // Six more tags on top of the fixture's five make 11 entries, one more than the directory
        // may have.
        for (int i = 0; i < 6; ++i)
            f.directoryTags.append("XTRA");
        QVERIFY(writeFile(path, f.build()));
    } else if (input == QLatin1String("51kits")) {
        File f = smallFile();
        // 30 preset kits leave 21 of the 51 as user kits. The limit of 50 is on the sum.
        f.presetKits = 30;
        for (int k = 0; k < 51; ++k)
            f.kits.append(fixture::Kit{"K", {}});
        QVERIFY(writeFile(path, f.build()));
    } else if (input == QLatin1String("short")) {
        QVERIFY(writeFile(path, whole.left(whole.size() - 1)));
    } else if (input == QLatin1String("directory")) {
        // The directory takes the name of the content file, so the path itself looks no different
        // from that of the other rows.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("pad.pcdx")));
    } else if (input.startsWith(QLatin1Char('/'))) {
        path = input;
    }

    auto image = std::make_unique<ContentImage>();
    ContentReading reading;
    reading.checkHeader = checkHeader;
    ContentOpenDetail detail;
    const ContentOpenFailure got = openContentFile(path, *image, reading, &detail);
    QCOMPARE(int(got), failure);
    QCOMPARE(QString::fromLatin1(contentOpenFailureText(got)), text);
    // Every string contains the empty string, so the rows that succeed do not check the reason.
    QVERIFY2(detail.reason.contains(reason), qPrintable(detail.reason));
    if (got == ContentOpenFailure::None) {
        QCOMPARE(image->sourcePath, path);
        QCOMPARE(image->sound.count, quint16(1));
        QCOMPARE(image->midi.count, quint16(1));
        QCOMPARE(image->inte.midiNames, QStringList{"Beat"});
        // PARA is reported as read next to the table chunks that a default ContentReading takes.
        QCOMPARE(detail.read, chunkBit(ParaChunk) | kTableChunks);
    } else {
        // The source path is set on success only, so an image from a failed open does not claim to
        // come from the file.
        QVERIFY(image->sourcePath.isEmpty());
    }
}

// The libraries take a content file's tables when they read: a file without a SOUN chunk still
// gives its MIDI files, and the missing table is empty.
void TestContentOpen::chunksThatMayFail()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pad.pcdx"));
    File f = smallFile();
    // XTRA takes the place of SOUN instead of shortening the list, because a directory with four
    // entries would be refused before any chunk is looked at.
    f.directoryTags = {"PARA", "INTE", "SKIT", "MIDI", "XTRA"};
    QVERIFY(writeFile(path, f.build()));

    ContentReading optional;
    // Clearing the required set lets the open succeed without SOUN. Both tables are then asked for
    // as optional.
    optional.required = 0;
    optional.optional = chunkBit(SounChunk) | chunkBit(MidiChunk);
    auto image = std::make_unique<ContentImage>();
    image->sound.count = 7; // left from an earlier read: the opener starts afresh
    ContentOpenDetail detail;
    QCOMPARE(openContentFile(path, *image, optional, &detail), ContentOpenFailure::None);
    QCOMPARE(image->midi.count, quint16(1));
    QCOMPARE(image->sound.count, quint16(0));
    // The SOUN bit is absent here, which lets a caller tell a table without a chunk from a chunk
    // that holds no entries.
    QCOMPARE(detail.read, chunkBit(ParaChunk) | chunkBit(MidiChunk));

    // The same file now fails, since SOUN is required, and the reason has to name the chunk.
    ContentReading required;
    required.required = chunkBit(MidiChunk) | chunkBit(SounChunk);
    QCOMPARE(openContentFile(path, *image, required, &detail), ContentOpenFailure::BadChunk);
    QVERIFY2(detail.reason.contains(QLatin1String("SOUN")), qPrintable(detail.reason));
}

void TestContentOpen::leavesTheFileOpenForTheCaller()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pad.pcdx"));
    QByteArray bytes = fixture::sealed(smallFile().build());
    // Byte 16 is the first one after the 16-byte header. Spoiling it breaks the directory tag
    // while the header still passes its check.
    bytes[16] = 'X'; // no directory
    QVERIFY(writeFile(path, bytes));
    auto image = std::make_unique<ContentImage>();
    QFile file;
    // The detail may be null. The caller's QFile stays open although the open failed, so the
    // caller can go on to examine the bytes.
    QCOMPARE(openContentFile(path, *image, ContentReading(), nullptr, &file),
             ContentOpenFailure::BadDirectory);
    QVERIFY(file.isOpen());
    // Reading has moved the position, so the file is rewound before all its bytes are compared.
    QVERIFY(file.seek(0));
    QCOMPARE(file.readAll(), bytes);
    // The header was read by the check.
    QCOMPARE(image->header.checksum, fixture::getU32(bytes, 12));
}

void TestContentOpen::findsTheFirstImportedFileWithThePath()
{
    // Entry 0 differs from the others in case alone, and entries 1 and 2 share one path, so the
    // result shows both the exact comparison and the order of the search.
    QVector<ImportedContent> contents(3);
    contents[0].path = QStringLiteral("/a/Pad.pcdx");
    contents[1].path = QStringLiteral("/a/pad.pcdx");
    contents[2].path = QStringLiteral("/a/pad.pcdx");
    // A reference, not a copy: it selects the const overload on the same storage. With a copy, the
    // non-const contents[1] would detach the vector and the addresses would differ.
    const QVector<ImportedContent> &constContents = contents;
    QCOMPARE(findImportedContent(constContents, QStringLiteral("/a/pad.pcdx")), &contents[1]);
    QCOMPARE(findImportedContent(contents, QStringLiteral("/a/Pad.pcdx")), &contents[0]);
    QCOMPARE(findImportedContent(contents, QStringLiteral("/a/PAD.pcdx")), nullptr);
    QVector<ImportedContent> empty;
    // An empty path in an empty list gives null as well.
    QCOMPARE(findImportedContent(empty, QString()), nullptr);
}

void TestContentOpen::padReferences_data()
{
    QTest::addColumn<int>("ref");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("index");
    // 0xFFFF also has the top bit set, so it has to be told apart from the stored references. Its
    // index is -1.
    QTest::newRow("none") << 0xFFFF << int(PadReference::None) << -1;
    QTest::newRow("internal 0") << 0x0000 << int(PadReference::Internal) << 0;
    QTest::newRow("last internal") << 0x7FFF << int(PadReference::Internal) << 0x7FFF;
    QTest::newRow("stored 0") << 0x8000 << int(PadReference::Stored) << 0;
    // The low 15 bits are the index: 0x84AF - 0x8000 = 0x4AF = 1199.
    QTest::newRow("stored 1199") << 0x84AF << int(PadReference::Stored) << 1199;
    // The stored range ends at index 0x7FFE, because 0x7FFF with the top bit set would be 0xFFFF,
    // the value for no reference.
    QTest::newRow("last stored") << 0xFFFE << int(PadReference::Stored) << 0x7FFE;
}

void TestContentOpen::padReferences()
{
    QFETCH(int, ref);
    QFETCH(int, form);
    QFETCH(int, index);
    const PadReference decoded = decodePadReference(quint16(ref));
    QCOMPARE(int(decoded.form), form);
    QCOMPARE(decoded.index, index);
    // Encoding the index again must give the number the row started from, so the two directions
    // cannot drift apart.
    if (decoded.form == PadReference::Internal)
        QCOMPARE(int(internalPadReference(index)), ref);
    if (decoded.form == PadReference::Stored)
        QCOMPARE(int(storedPadReference(index)), ref);
}

// Returns what qExec returns, the number of failed tests, so 0 means that all passed.
int runContentOpenTests(int argc, char **argv)
{
    TestContentOpen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_contentopen.moc"
