// Where the bytes of a stored sound or MIDI file lie, read from a real content file.
#include "contentfixture.h"
#include "contentreader.h"
#include "storeditem.h"

#include <QBuffer>
#include <QTest>

// Builds a content file in memory, reads its tables into a ContentImage and asks
// storedSoundLocation and storedMidiLocation where an entry's bytes lie. The answers are checked
// against the bytes of that same file, against a slot given another source, and with indexes that
// must be refused.
class TestStoredItem : public QObject {
    Q_OBJECT

private slots:
    void locatesEntriesInTheirFile();
    void slotWithASourceOfItsOwn();
    void refusesIndexesOutsideTheTable();
};

namespace {

// Fills the caller's bytes as well as returning the image, so a test can cut the reported ranges
// out of them. The directory is read first, then sounds, then MIDI; the first failure ends the
// whole run through qFatal.
ContentImage readImage(const fixture::File &file, QByteArray &bytes)
{
    bytes = fixture::sealed(file.build());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ContentImage image;
    image.initialise();
    if (!readDirectory(image, &buffer) || !readSoun(image, &buffer) || !readMidi(image, &buffer))
        qFatal("fixture not readable");
    // A QBuffer has no file name, so the path that the locations should report is set by hand.
    image.sourcePath = QStringLiteral("/content/pad.pcdx");
    return image;
}

} // namespace

void TestStoredItem::locatesEntriesInTheirFile()
{
    const fixture::File file = fixture::sampleFile();
    QByteArray bytes;
    const ContentImage image = readImage(file, bytes);
    for (int i = 0; i < file.sounds.size(); ++i) {
        StoredItemLocation at;
        QVERIFY(storedSoundLocation(image, i, at));
        QCOMPARE(at.path, QStringLiteral("/content/pad.pcdx"));
        // Offsets count from the start of the sealed file, so cutting length bytes at offset must
        // give back the entry's data.
        QCOMPARE(bytes.mid(int(at.offset), int(at.length)), file.sounds[i].data);
    }
    for (int i = 0; i < file.midi.size(); ++i) {
        StoredItemLocation at;
        QVERIFY(storedMidiLocation(image, i, at));
        QCOMPARE(bytes.mid(int(at.offset), int(at.length)), file.midi[i].data);
    }
}

void TestStoredItem::slotWithASourceOfItsOwn()
{
    QByteArray bytes;
    ContentImage image = readImage(fixture::sampleFile(), bytes);
    // A source set on the entry wins over the image's path, and its offset 12 comes back
    // unchanged. The length, 480, still comes from the entry as it was read.
    image.sound.entries[1].sourcePath = QStringLiteral("/tmp/00001");
    image.sound.entries[1].sourceOffset = 12;
    StoredItemLocation at;
    QVERIFY(storedSoundLocation(image, 1, at));
    QCOMPARE(at.path, QStringLiteral("/tmp/00001"));
    QCOMPARE(at.offset, quint64(12));
    QCOMPARE(at.length, quint32(480));
}

void TestStoredItem::refusesIndexesOutsideTheTable()
{
    QByteArray bytes;
    const ContentImage image = readImage(fixture::sampleFile(), bytes);
    StoredItemLocation at;
    // Index 1 is accepted in the test above, so 2 checks the first index past the end; -1 and
    // kMaxSoundEntries check values further out.
    QVERIFY(!storedSoundLocation(image, 2, at));
    QVERIFY(!storedSoundLocation(image, -1, at));
    QVERIFY(!storedMidiLocation(image, 2, at));
    QVERIFY(!storedSoundLocation(image, kMaxSoundEntries, at));
}

int runStoredItemTests(int argc, char **argv)
{
    TestStoredItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_storeditem.moc"
