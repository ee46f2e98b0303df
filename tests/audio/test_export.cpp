// Export of stored sounds and MIDI files: names, every message in order, and the bytes written.
#include "audiotesthelpers.h"

#include "contentopen.h"
#include "storedexport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Turns the recorded messages into lines that can be compared in one go, such as
// "warning/Error/Failed to write the file". A message whose buttons equal Yes gets "/Yes" at its
// end; other button sets leave no mark, so a test cannot see them here.
QStringList shown(const RecordingReporter &reporter)
{
    // Indexed by int(m.kind), so the order must follow the values of the enumerators, and a
    // further kind needs an entry here or the lookup reads beyond the array.
    static const char *const kinds[] = {"information", "warning", "question"};
    QStringList lines;
    for (const UserMessage &m : reporter.messages)
        lines << QStringLiteral("%1/%2/%3%4")
                     .arg(QLatin1String(kinds[int(m.kind)]), m.title, m.text,
                          m.buttons == UserMessage::Yes ? QStringLiteral("/Yes") : QString());
    return lines;
}

} // namespace

// The tests share one content file, written and imported once in initTestCase, and must leave it
// as it is: a test that needs a changed, cut or deleted file works on a copy. Each test names its
// own output folder. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class TestExport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString pcdx;
    // What went into pad.pcdx. The tests compare exported bytes with this, not with what the
    // import read back. The position in its lists is the index used in the keys.
    fixture::File file;
    QVector<ImportedContent> contents;

    // Empties the folder before use, because a file left from an earlier data row would count as a
    // taken name and turn Kick.wav into Kick~1.wav. mkpath also creates parents, as
    // "crafted/inner" needs.
    QString outDir(const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }
    // The leading false marks an ordinary row; group rows are written out in the tests with true
    // and the content file's path as name. The key is passed on as given, so it can point to other
    // files.
    ExportRow item(const QString &name, const QString &key) { return {false, name, key}; }
    ExportRow stored(const QString &name, int index)
    {
        // The index is padded to five digits, so index 1 gives the ending ":U00001". arg() works
        // on the literal alone, before the path is put in front, so a percent sign in the path
        // cannot be taken for a placeholder.
        return item(name, pcdx + QStringLiteral(":U%1").arg(index, 5, 10, QLatin1Char('0')));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QByteArray samples;
        // 300 samples make 600 bytes. The largest value is 299 * 211 = 63089, which fits 16 bits,
        // so no two samples are equal and a shifted or repeated piece shows up in a comparison.
        for (int i = 0; i < 300; ++i)
            fixture::u16(samples, quint32(i * 211));
        // Indexes 0 to 3: two ordinary sounds, one whose name tries to climb out of the folder and
        // one without a name. Index 4 is the first that does not exist, which endsEarly relies on,
        // so a fifth sound would break that test.
        file.sounds = {
            {"Kick", samples}, {"Snare", QByteArray(64, '\x7f')}, {"../x", "\1\2"}, {"", "\3\4"}};
        // The length 18 must be given, since the data holds zero bytes and would otherwise end
        // after "MThd".
        file.midi = {{"groove", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18)}};
        pcdx = dir.filePath(QStringLiteral("pad.pcdx"));
        QVERIFY(writeFile(pcdx, fixture::sealed(file.build())));
        contents = {importContent(pcdx)};
    }

    // Qt Test calls this once to fill the table, then runs safeNames for each row. The expected
    // "7" is the index that safeNames passes, used where nothing usable remains of the name.
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << " Kick 1 "
                               << "Kick 1";
        // Only the separator is replaced. Without it the two leading dots are harmless letters of
        // a file name.
        QTest::newRow("parent") << "../x"
                                << ".._x";
        QTest::newRow("separators") << "a/b\\c"
                                    << "a_b_c";
        // Tab, 0x01 and 0x7f each become one underscore, so the name keeps its length.
        QTest::newRow("control") << QStringLiteral("t\tx\x01y\x7f") << "t_x_y_";
        QTest::newRow("empty") << ""
                               << "7";
        QTest::newRow("blank") << "   "
                               << "7";
        // "." and ".." name the folder itself and its parent, so they give way to the index, while
        // "..." is an ordinary name and stays.
        QTest::newRow("dot") << "."
                             << "7";
        QTest::newRow("dot dot") << ".."
                                 << "7";
        QTest::newRow("three dots") << "..."
                                    << "...";
        // This character reverses the display of what follows, so the name would look as if it
        // ended in "exe.jpg".
        QTest::newRow("right-to-left override")
            << QString::fromUtf8("\xE2\x80\xAEgpj.exe") << "_gpj.exe";
        // The literal is split because "b" is a hexadecimal digit and would otherwise be read as
        // part of the escape before it.
        QTest::newRow("zero-width space") << QString::fromUtf8("a\xE2\x80\x8B"
                                                               "b")
                                          << "a_b";
        // In a QString this character takes two UTF-16 units, yet one underscore is expected, so
        // names have to be examined by code point and not by unit.
        QTest::newRow("format character beyond U+FFFF") << QString::fromUtf8("a\xF3\xA0\x80\x81"
                                                                             "b")
                                                        << "a_b";
    }

    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(safeExportName(name, 7), safe);
    }

    void soundsWithGroupRowAndSummary()
    {
        const QString out = outDir(QStringLiteral("sounds"));
        RecordingReporter reporter;
        // The group row comes first to show that it only brings a warning and the rows after it
        // are still exported.
        const QStringList written = exportRows(
            ExportKind::SoundWav, {{true, pcdx, QString()}, stored("Kick", 0), stored("Snare", 1)},
            out, contents, reporter);
        QCOMPARE(written, (QStringList{"Kick.wav", "Snare.wav"}));
        QCOMPARE(shown(reporter),
                 (QStringList{"warning/Warning/The export of sound group is not supported,\r\n"
                              "but this will not affect the sound export.",
                              "information/Done/Kick.wav is successfully exported.\r\n"
                              "Snare.wav is successfully exported.\r\nFile location:\r\n" +
                                  out}));
        const QString kick = QDir(out).filePath("Kick.wav");
        // 44 bytes of WAV header and 600 bytes of samples make 644.
        QCOMPARE(QFileInfo(kick).size(), qint64(file.sounds[0].data.size() + 44));
        // 300 frames of 2 bytes are the 600 bytes put in, and the second line is the frame data in
        // hexadecimal.
        QCOMPARE(pythonWaveInfo(kick), "1 48000 2 300\n" + file.sounds[0].data.toHex());
        QCOMPARE(readFile(QDir(out).filePath("Snare.wav")).mid(44), file.sounds[1].data);
    }

    // A content file on another file system (in memory) than the folder written to.
    void acrossFileSystems()
    {
        // On Linux this is normally a file system in memory. Ways of copying that link or clone
        // within one file system do not work across two, so the samples must get through by
        // another way.
        if (!QFileInfo(QStringLiteral("/dev/shm")).isDir())
            QSKIP("no /dev/shm here");
        QTemporaryDir shm(QStringLiteral("/dev/shm/kitwright-test-XXXXXX"));
        QVERIFY(shm.isValid());
        const QString there = shm.filePath(QStringLiteral("pad.pcdx"));
        QVERIFY(QFile::copy(pcdx, there));
        const QVector<ImportedContent> shmContents{importContent(there)};
        const QString out = outDir(QStringLiteral("across"));
        RecordingReporter reporter;
        // The keys are written out because stored() builds them for pcdx, and the content here was
        // imported from the copy.
        QCOMPARE(exportRows(ExportKind::SoundWav,
                            {item("Kick", there + ":U00000"), item("Snare", there + ":U00001")},
                            out, shmContents, reporter),
                 (QStringList{"Kick.wav", "Snare.wav"}));
        QCOMPARE(readFile(QDir(out).filePath("Kick.wav")).mid(44), file.sounds[0].data);
        QCOMPARE(readFile(QDir(out).filePath("Snare.wav")).mid(44), file.sounds[1].data);
    }

    // A taken name is never overwritten. The export tries Kick.wav and then Kick~1.wav up to
    // Kick~99.wav, and when these 100 names are gone it leaves the sound out.
    void sameNameTwiceAndHundredTaken()
    {
        const QString out = outDir(QStringLiteral("twice"));
        RecordingReporter reporter;
        QCOMPARE(exportRows(ExportKind::SoundWav, {stored("Kick", 0)}, out, contents, reporter),
                 QStringList{"Kick.wav"});
        QCOMPARE(exportRows(ExportKind::SoundWav, {stored("Kick", 0)}, out, contents, reporter),
                 QStringList{"Kick~1.wav"});
        // Kick.wav and Kick~1.wav exist already, so these 98 files bring the taken names to 100.
        for (int n = 2; n <= 99; ++n)
            QVERIFY(writeFile(QDir(out).filePath(QStringLiteral("Kick~%1.wav").arg(n)), "x"));
        // The two exports above left their summaries here, and the check below reads the first
        // message of the next call.
        reporter.messages.clear();
        // Running out of names costs only the row concerned; Snare after it is still written.
        QCOMPARE(exportRows(ExportKind::SoundWav, {stored("Kick", 0), stored("Snare", 1)}, out,
                            contents, reporter),
                 QStringList{"Snare.wav"});
        QCOMPARE(shown(reporter).value(0),
                 QStringLiteral("warning/Error/It is detected that the number of files with the "
                                "same name has exceeded 100, and the exceeding part will not be "
                                "exported"));
        // The 100 Kick files and Snare.wav.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 101);
    }

    // Rows whose copies run side by side end as one after the other would: every message in
    // row order, a name whose file is still being written not taken twice, every file whole.
    void manyRowsInRowOrder()
    {
        const QString changed = dir.filePath(QStringLiteral("changed.pcdx"));
        QVERIFY(QFile::copy(pcdx, changed));
        QVector<ImportedContent> both{contents[0], importContent(changed)};
        // The stamp has to be taken before the file is rewritten below, or it would match the new
        // state and the row would be exported. Without a stamp set, as in failedCopies, a file
        // changed after import is found out only when reading fails.
        both[1].image.sourceStamp = fileStampOf(changed);
        QVERIFY(writeFile(changed, readFile(pcdx) + "grown"));

        QVector<ExportRow> rows;
        QStringList expected;
        // Twelve rows of one sound take the names Kick.wav and Kick~1.wav to Kick~11.wav. A name
        // has to count as taken as soon as it is given out, even if its file is not there yet.
        for (int n = 0; n < 12; ++n) {
            rows << stored("Kick", 0);
            expected << (n == 0 ? QStringLiteral("Kick.wav")
                                : QStringLiteral("Kick~%1.wav").arg(n));
        }
        // Three rows that write nothing, a preset sound, a sound of the changed file and a group,
        // stand between rows that do. Their messages must come in this order however the copies
        // around them finish.
        rows << item("Factory kick", pcdx + ":I00003") << item("Kick", changed + ":U00000")
             << ExportRow{true, pcdx, QString()};
        // Kick goes on where the first loop ended, with 12 + n giving Kick~12.wav to Kick~17.wav,
        // while Snare starts its own count. In all 24 files are expected.
        for (int n = 0; n < 6; ++n) {
            rows << stored("Snare", 1) << stored("Kick", 0);
            expected << (n == 0 ? QStringLiteral("Snare.wav")
                                : QStringLiteral("Snare~%1.wav").arg(n))
                     << QStringLiteral("Kick~%1.wav").arg(12 + n);
        }

        const QString out = outDir(QStringLiteral("many"));
        RecordingReporter reporter;
        QCOMPARE(exportRows(ExportKind::SoundWav, rows, out, both, reporter), expected);
        QString summary;
        for (const QString &name : expected)
            summary += name + " is successfully exported.\r\n";
        // The rows that failed appear in their own messages and are missing from the summary,
        // which comes last and lists the files in row order.
        QCOMPARE(shown(reporter),
                 (QStringList{"information/Tip/Exporting preset sound is not supported!",
                              "warning/Error/" + changed +
                                  ":The file has changed since it was imported. Please import it "
                                  "again.",
                              "warning/Warning/The export of sound group is not supported,\r\n"
                              "but this will not affect the sound export.",
                              "information/Done/" + summary + "File location:\r\n" + out}));
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // fail the comparison.
        QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
        QStringList sorted = expected;
        // Both lists are sorted the same way, because the order of entryList need not be that of a
        // plain string sort.
        sorted.sort();
        files.sort();
        QCOMPARE(files, sorted);
        for (const QString &name : expected)
            QCOMPARE(readFile(QDir(out).filePath(name)).mid(44),
                     file.sounds[name.startsWith("Kick") ? 0 : 1].data);
    }

    void presetAndLibraryItems()
    {
        const QString out = outDir(QStringLiteral("others"));
        RecordingReporter reporter;
        // An ":I" key stands for a preset sound, and a key that is just a path for a file already
        // on the computer. "Drum:Intro" has a colon in its path, so a colon alone must not make a
        // key look like one into a content file.
        QVERIFY(exportRows(ExportKind::SoundWav,
                           {item("Factory kick", pcdx + ":I00003"), item("Mine", "/s/mine.wav"),
                            item("Drum:Intro", "/s/Drum:Intro.wav")},
                           out, contents, reporter)
                    .isEmpty());
        // One message for each row and no "Done" at the end, since nothing was written.
        QCOMPARE(shown(reporter),
                 (QStringList{"information/Tip/Exporting preset sound is not supported!",
                              "information/Tip/Mine sound file already exists on the computer\r\n"
                              "File location:\r\n/s/mine.wav",
                              "information/Tip/Drum:Intro sound file already exists on the "
                              "computer\r\nFile location:\r\n/s/Drum:Intro.wav"}));
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    }

    void craftedNamesStayInTheFolder()
    {
        // The folder is nested so that a name climbing one level would land in "crafted", where
        // the last check looks for it.
        const QString out = outDir(QStringLiteral("crafted/inner"));
        RecordingReporter reporter;
        // "../x" loses its separator, and the sound without a name is called after its index, 3.
        QCOMPARE(exportRows(ExportKind::SoundWav, {stored("../x", 2), stored("", 3)}, out, contents,
                            reporter),
                 (QStringList{".._x.wav", "3.wav"}));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".._x.wav", "3.wav"}));
        QVERIFY(QDir(dir.filePath("crafted")).entryList(QDir::Files).isEmpty());
    }

    // A link in the folder that leads outside it, even to nothing, is a taken name, and an
    // export never writes through one.
    void linksAreNotWrittenThrough()
    {
        const QString out = outDir(QStringLiteral("links/inner"));
        const QString outside = dir.filePath(QStringLiteral("links/outside.wav"));
        const QString link = QDir(out).filePath(QStringLiteral("Kick.wav"));
        // The target is resolved from the link's own folder, so it means links/outside.wav, which
        // does not exist. QFileInfo::exists() is false for such a link, so that test alone would
        // take the name for free.
        QVERIFY(QFile::link(QStringLiteral("../outside.wav"), link));
        RecordingReporter reporter;
        QCOMPARE(exportRows(ExportKind::SoundWav, {stored("Kick", 0)}, out, contents, reporter),
                 QStringList{"Kick~1.wav"});
        QCOMPARE(readFile(QDir(out).filePath("Kick~1.wav")).mid(44), file.sounds[0].data);

        // A link put at the chosen name after it was chosen.
        reporter.messages.clear();
        // exportData gets the finished path, so the choice of a free name that avoided the link
        // above plays no part. The write itself has to refuse.
        QVERIFY(!exportData(contents[0].image, ExportKind::SoundWav, 0, link, reporter));
        QCOMPARE(shown(reporter), QStringList{"warning/Error/Failed to write the file"});
        // Neither side may change: no file appears at the target, and the link has not been
        // replaced by a file.
        QVERIFY(!QFileInfo::exists(outside));
        QVERIFY(QFileInfo(link).isSymLink());
    }

    // A sound of 0xFFFFFFDC bytes or more has no WAV form: refused before anything is written.
    // The content file holding it is sparse, so it costs no disk space.
    void soundTooLongForWav()
    {
        const QString big = dir.filePath(QStringLiteral("big.pcdx"));
        QFile sparse(big);
        QVERIFY(sparse.open(QIODevice::WriteOnly));
        // 4 GiB, more than the length claimed below, so the refusal cannot come from the file
        // being too short.
        QVERIFY(sparse.resize(Q_INT64_C(0x100000000)));
        sparse.close();
        ContentImage image;
        image.initialise();
        image.sound.count = 1;
        // The size field of a WAV file has 32 bits and counts the samples plus 36 bytes of header.
        // 0xFFFFFFDC + 36 is 0x100000000, one more than fits, so this is the smallest length
        // refused.
        image.sound.entries[0].dataLength = 0xFFFFFFDCu;
        image.sound.entries[0].sourcePath = big;
        const QString out = outDir(QStringLiteral("big"));
        RecordingReporter reporter;
        QVERIFY(
            !exportData(image, ExportKind::SoundWav, 0, QDir(out).filePath("big.wav"), reporter));
        QCOMPARE(shown(reporter),
                 QStringList{"warning/Error/The sound is too long for a WAV file!"});
        // The folder must be entirely empty, without even a hidden or partly written file.
        QVERIFY(
            QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(QFile::remove(big));
    }

    void midiByteForByte()
    {
        const QString out = outDir(QStringLiteral("midi"));
        RecordingReporter reporter;
        // Of the four rows only the stored one gives a file; the group, the preset and the file
        // already on the computer give messages.
        QCOMPARE(exportRows(ExportKind::Midi,
                            {{true, pcdx, QString()},
                             stored("groove", 0),
                             item("p", pcdx + ":I00000"),
                             item("beat", "/m/beat.mid")},
                            out, contents, reporter),
                 QStringList{"groove.mid"});
        // The whole file is compared, because MIDI data goes out without an added header, unlike
        // sounds.
        QCOMPARE(readFile(QDir(out).filePath("groove.mid")), file.midi[0].data);
        // A ".mid" ending in any letter case is not doubled.
        RecordingReporter quiet;
        // The ending is replaced by ".mid" in lower case, while the rest of the name keeps its
        // capitals. A second reporter keeps this summary out of the messages compared below.
        QCOMPARE(exportRows(ExportKind::Midi, {stored("Groove.MID", 0)}, out, contents, quiet),
                 QStringList{"Groove.mid"});
        QCOMPARE(shown(reporter),
                 (QStringList{"warning/Warning/The export of midi group is not supported,\r\n"
                              "but this will not affect the midi export.",
                              "information/Tip/Exporting preset midi is not supported!",
                              "information/Tip/beat midi file already exists on the computer\r\n"
                              "File location:\r\n/m/beat.mid",
                              "information/Done/groove.mid is successfully exported.\r\n"
                              "File location:\r\n" +
                                  out}));
    }

    // The kind is stored as int, a type Qt Test columns take without registration, and endsEarly
    // casts it back.
    void endsEarly_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstKey");
        QTest::addColumn<QStringList>("messages");
        // A key into a file that is not among the contents ends the export without any message.
        QTest::newRow("content file not imported")
            << int(ExportKind::SoundWav) << "/elsewhere.pcdx:U00000" << QStringList{};
        // Four sounds are stored, so index 4 is the first one beyond.
        QTest::newRow("sound index beyond")
            << int(ExportKind::SoundWav) << pcdx + ":U00004"
            << QStringList{"warning/Error/The index does not exist!/Yes"};
        // One MIDI file is stored, so index 1 is beyond. The wording differs from that for sounds,
        // and each text is compared exactly.
        QTest::newRow("MIDI index beyond")
            << int(ExportKind::Midi) << pcdx + ":U00001"
            << QStringList{"warning/Error/The index is not exist!/Yes"};
    }

    // The rest of the selection is not handled and no summary is shown.
    void endsEarly()
    {
        QFETCH(int, kind);
        QFETCH(QString, firstKey);
        QFETCH(QStringList, messages);
        const QString out = outDir(QStringLiteral("early"));
        RecordingReporter reporter;
        // The second row is valid for both kinds, since a sound and a MIDI file exist at index 0.
        // That it yields nothing shows that the first row ended the export.
        QVERIFY(exportRows(ExportKind(kind), {item("Late", firstKey), stored("Kick", 0)}, out,
                           contents, reporter)
                    .isEmpty());
        QCOMPARE(shown(reporter), messages);
        QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    }

    // An empty path would mean the current directory to QDir, so it has to be refused before a
    // file name is joined to it.
    void noFolder()
    {
        RecordingReporter reporter;
        QVERIFY(exportRows(ExportKind::SoundWav, {stored("Kick", 0)}, QString(), contents, reporter)
                    .isEmpty());
        QCOMPARE(shown(reporter),
                 QStringList{"information/Error/The output file path is not set."});
    }

    // A failed copy leaves no file and is not listed; the next item still goes out.
    void failedCopies()
    {
        const QString copy = dir.filePath(QStringLiteral("gone.pcdx"));
        QVERIFY(QFile::copy(pcdx, copy));
        // Imported while the file still exists, so the entry is known and the failure comes only
        // when its samples are read.
        QVector<ImportedContent> goneContents{importContent(copy)};
        QVERIFY(QFile::remove(copy));
        const QString out = outDir(QStringLiteral("failed"));
        RecordingReporter reporter;
        QVERIFY(exportRows(ExportKind::SoundWav, {item("Kick", copy + ":U00000")}, out,
                           goneContents, reporter)
                    .isEmpty());
        QCOMPARE(shown(reporter), QStringList{"warning/Error/Failed to read the file"});
        QVERIFY(QDir(out).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // A content file cut short after it was read: Snare's copy ends part of the way.
        QByteArray bytes = readFile(pcdx);
        QVERIFY(writeFile(copy, bytes));
        goneContents = {importContent(copy)};
        // The file is cut after the import, so the image still holds the lengths of the whole file
        // and the copy runs out of bytes.
        QVERIFY(writeFile(copy, bytes.left(bytes.size() - 10)));
        reporter.messages.clear();
        // Kick gets its plain name although its export into this folder failed before: a failed
        // copy must not keep the name taken.
        QCOMPARE(exportRows(ExportKind::SoundWav,
                            {item("Kick", copy + ":U00000"), item("Snare", copy + ":U00001")}, out,
                            goneContents, reporter),
                 QStringList{"Kick.wav"});
        QCOMPARE(shown(reporter).value(0), QStringLiteral("warning/Error/Failed to read the file"));
        // The part of Snare already copied must be gone, also under a hidden name.
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"Kick.wav"});

        // The folder is not a folder: nothing can be written there.
        const QString notFolder = dir.filePath(QStringLiteral("plain-file"));
        QVERIFY(writeFile(notFolder, "x"));
        reporter.messages.clear();
        // Here the source is fine and the target is not, so the message speaks of writing. The
        // plain file in the folder's place must keep its content.
        QVERIFY(exportRows(ExportKind::SoundWav, {stored("Kick", 0)}, notFolder, contents, reporter)
                    .isEmpty());
        QCOMPARE(shown(reporter), QStringList{"warning/Error/Failed to write the file"});
        QCOMPARE(readFile(notFolder), QByteArray("x"));
    }
};

// qExec returns 0 when all tests pass, so the caller can use the result as an exit code.
int runExportTests(int argc, char **argv)
{
    TestExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_export.moc"
