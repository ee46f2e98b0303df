// kitwright-cli midi: exit status, messages and outputs of the subcommand.
#include "clirun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the midi subcommand as a child process and checks its exit code, its two output streams and
// the files it leaves behind. Every run goes through runMidi, which puts the subcommand's name
// before the arguments, and input files come from the folder named by KW_TESTDATA. The data-driven
// slots take their rows from the _data slot of the same name. A test that needs an output path
// makes a temporary folder of its own, so the tests share no files and can run in any order.
class MidiCliTest : public QObject {
    Q_OBJECT

private slots:
    void exitStatusAndMessage_data();
    void exitStatusAndMessage();
    void convertsLikeTheGoldenFile();
    void failedConversionKeepsExistingOutput();
    void infoDescribesTheFile_data();
    void infoDescribesTheFile();
};

namespace {

QString corpusFile(const char *name)
{
    // With KW_TESTDATA unset the path starts at "/midi/" in the root folder, so the rows that need
    // a real input fail there.
    return qEnvironmentVariable("KW_TESTDATA") + QStringLiteral("/midi/") + QLatin1String(name);
}

CliRun runMidi(const QStringList &args)
{
    return runCli(QStringList{QStringLiteral("midi")} + args);
}

} // namespace

void MidiCliTest::exitStatusAndMessage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Rows are built before the test function has made its temporary folder, so they carry the
    // markers @OUT@ and @DIR@, which exitStatusAndMessage() replaces for each row.
    const QString out = QStringLiteral("@OUT@");
    // Status 2 stands for a wrong set of arguments, answered with the usage text; status 1 is for
    // a run that started on its files and failed.
    QTest::newRow("no arguments") << QStringList{} << 2 << QStringLiteral("Usage:");
    QTest::newRow("three arguments")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")} << 2
        << QStringLiteral("Usage:");
    QTest::newRow("--info without a file")
        << QStringList{QStringLiteral("--info")} << 2 << QStringLiteral("Usage:");
    QTest::newRow("missing input") << QStringList{QStringLiteral("@DIR@/missing.mid"), out} << 1
                                   << QStringLiteral("Error opening MIDI file!");
    QTest::newRow("format 2") << QStringList{corpusFile("jazz__test-2-tracks-type-2.mid"), out} << 1
                              << QStringLiteral("MIDI format error!");
    QTest::newRow("controller value 168")
        << QStringList{corpusFile("symusic__ValueError_Control168.mid"), out} << 1
        << QStringLiteral("MIDI format error!");
    QTest::newRow("info of a text file")
        << QStringList{QStringLiteral("--info"), corpusFile("jazz__test-not-a-midi-file.mid")} << 1
        << QStringLiteral("MIDI format error!");
    // The input has to be read and accepted first, or one of the other messages would appear; the
    // folder "no" is never created, so the write fails.
    QTest::newRow("output in a missing folder")
        << QStringList{corpusFile("jazz__test-empty.mid"), QStringLiteral("@DIR@/no/out.mid")} << 1
        << QStringLiteral("Error writing MIDI file!");
}

void MidiCliTest::exitStatusAndMessage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // QFETCH made a local copy, so the replacement does not touch the row. "@DIR@/no/out.mid"
    // becomes that path inside this run's folder.
    for (QString &arg : args) {
        arg.replace(QStringLiteral("@OUT@"), dir.filePath(QStringLiteral("out.mid")));
        arg.replace(QStringLiteral("@DIR@"), dir.path());
    }
    const CliRun run = runMidi(args);
    // A crash or a timeout gives -1, which matches no row, so it cannot pass for an expected
    // failure.
    QCOMPARE(run.exitCode, status);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.mid"))));
}

void MidiCliTest::convertsLikeTheGoldenFile()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    const CliRun run = runMidi({corpusFile("m21__test12.mid"), out});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QFile converted(out);
    QFile golden(QStringLiteral(KW_MIDI_GOLDEN_DIR "/m21__test12.mid"));
    QVERIFY(converted.open(QIODevice::ReadOnly) && golden.open(QIODevice::ReadOnly));
    // Compared byte for byte; on a mismatch QVERIFY reports only the failed expression, not where
    // the files differ.
    QVERIFY(converted.readAll() == golden.readAll());
}

void MidiCliTest::failedConversionKeepsExistingOutput()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.mid"));
    QFile existing(out);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("the user's file");
    // Closing flushes the text to disk before the program runs, and lets the same QFile be opened
    // again below.
    existing.close();
    const CliRun run = runMidi({corpusFile("jazz__test-not-a-midi-file.mid"), out});
    QCOMPARE(run.exitCode, 1);
    // Opening goes by name again, so a file put in place of the old one would be the one read
    // here.
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("the user's file"));
    // QDir::Hidden also lists dot files, so a temporary file left beside the output would fail
    // this check.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.mid"});
}

void MidiCliTest::infoDescribesTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("out");
    QTest::newRow("two tracks") << QStringLiteral("jazz__test-2-tracks-type-1.mid")
                                << QStringLiteral("format: 1\ntracks: 2\ndivision: 96\nevents: 33\n"
                                                  "length in ticks: 865\n");
    QTest::newRow("36 tracks") << QStringLiteral("tonejs__concerto_for_orchestra_1.mid")
                               << QStringLiteral("format: 1\ntracks: 36\ndivision: 480\n"
                                                 "events: 68504\nlength in ticks: 428881\n");
    // The header announces no tracks, yet a track chunk follows: the extra line reports it, while
    // the expected event count and length stay 0.
    QTest::newRow("0 tracks declared, 1 track chunk after them")
        << QStringLiteral("dwm__extra_track_chunk.mid")
        << QStringLiteral("format: 0\ntracks: 0\nextra track chunks ignored: 1\ndivision: 120\n"
                          "events: 0\nlength in ticks: 0\n");
}

void MidiCliTest::infoDescribesTheFile()
{
    QFETCH(QString, name);
    QFETCH(QString, out);
    // corpusFile() reads its argument as Latin-1 and qPrintable() encodes in the local 8-bit
    // encoding, so names in the rows should stay ASCII.
    const CliRun run = runMidi({QStringLiteral("--info"), corpusFile(qPrintable(name))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, out);
}

int runMidiTests(int argc, char **argv)
{
    // The result is 0 when all tests passed, so a caller can combine it with those of other test
    // classes.
    MidiCliTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_midi.moc"
