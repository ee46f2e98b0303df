// kitwright-cli export on a real content file: the lines, the files, the exit codes.
#include "audiotesthelpers.h"
#include "clirun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Exports a content file built in memory and compares the printed lines, the file names and the
// file bytes with what went in. initTestCase() fills the shared fixture and writes it to disk as
// pad.pcdx; the later tests export that file, or one of their own, into a folder from freshDir()
// and use the fixture's data as the expected result. The stored names are chosen to be awkward,
// with duplicates, path separators, control characters and an empty one, since names that may hold
// anything must become usable file names.
class TestCliExport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString pcdx;
    // Kept after the file is written, because the tests compare exported bytes with the data in
    // it.
    fixture::File file;

    // Removes what an earlier test left and returns the path without creating the folder, so the
    // export has to create it, or must be seen not to.
    QString freshDir(const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir(path).removeRecursively();
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Two sounds share a name, so the second becomes "Kick~1". "../x" would leave the folder
        // if used as it is and becomes ".._x", and the empty name falls back to the item's number,
        // 3.
        file.sounds = {{"Kick", QByteArray(200, '\x11')},
                       {"Kick", QByteArray(10, '\x22')},
                       {"../x", "\1\2"},
                       {"", "\3\4"}};
        // The length 18 is given because the data has zero bytes in it. The tab in the second name
        // is printed as \x09 but becomes "_" in the file name.
        file.midi = {{"groove", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18)},
                     {"a\tb", "MThd-2"}};
        pcdx = dir.filePath(QStringLiteral("pad.pcdx"));
        QVERIFY(writeFile(pcdx, fixture::sealed(file.build())));
    }

    void exportsBothKinds()
    {
        // Neither "out" nor "new" exists, so the export has to create both levels.
        const QString out = freshDir(QStringLiteral("out/new"));
        const CliRun run = runCli({"export", pcdx, out});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QDir d(out);
        // Passing all paths to one arg() call fills the places in a single pass, so a percent sign
        // inside a path cannot be taken for a place.
        QCOMPARE(run.out,
                 QStringLiteral("sound 0 Kick -> %1\n"
                                "sound 1 Kick -> %2\n"
                                "sound 2 ../x -> %3\n"
                                "sound 3  -> %4\n"
                                "midi 0 groove -> %5\n"
                                "midi 1 a\\x09b -> %6\n")
                     .arg(d.filePath("Kick.wav"), d.filePath("Kick~1.wav"), d.filePath(".._x.wav"),
                          d.filePath("3.wav"), d.filePath("groove.mid"), d.filePath("a_b.mid")));
        // The 200 bytes of sound data plus a 44-byte WAV header.
        QCOMPARE(readFile(d.filePath("Kick.wav")).size(), 244);
        QCOMPARE(readFile(d.filePath("Kick~1.wav")).mid(44), file.sounds[1].data);
        // The 10 bytes of this sound are 5 samples of 2 bytes each, the last number of the first
        // line; the data follows as hexadecimal digits.
        QCOMPARE(pythonWaveInfo(d.filePath("Kick~1.wav")),
                 QStringLiteral("1 48000 2 5\n") + file.sounds[1].data.toHex());
        QCOMPARE(readFile(d.filePath("groove.mid")), file.midi[0].data);
        QCOMPARE(readFile(d.filePath("a_b.mid")), file.midi[1].data);
        // Four sounds and two MIDI files. Hidden files count as well, so a leftover temporary file
        // would raise the number.
        QCOMPARE(d.entryList(QDir::Files | QDir::Hidden).size(), 6);
    }

    void oneKindAndEndOfOptions()
    {
        const QString out = freshDir(QStringLiteral("-midi only"));
        // The folder is passed by its bare name, so that the argument really begins with a dash;
        // it therefore has to be resolved from here. The current folder stays changed for the
        // tests that follow, which use full paths.
        QDir::setCurrent(dir.path());
        // Without "--" the name "-midi only" would be read as an option.
        const CliRun run = runCli({"export", "--midi", "--", pcdx, "-midi only"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out.count('\n'), 2);
        QVERIFY(run.out.startsWith("midi 0 groove -> "));
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"a_b.mid", "groove.mid"}));

        const QString sounds = freshDir(QStringLiteral("sounds"));
        // The option stands after the names here, and before them above; both places are accepted.
        const CliRun again = runCli({"export", pcdx, sounds, "--sounds"});
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(QDir(sounds).entryList(QDir::Files | QDir::Hidden).size(), 4);
    }

    // A dangling link in the folder to a file outside it is a taken name, not a way out.
    void danglingLinkIsTaken()
    {
        const QString out = freshDir(QStringLiteral("linked/inner"));
        QVERIFY(QDir().mkpath(out));
        const QDir d(out);
        // The target is relative to the link, so it means linked/outside.mid, which does not
        // exist. A check that follows links would call groove.mid free, and writing to it would
        // create that outside file.
        QVERIFY(QFile::link(QStringLiteral("../outside.mid"), d.filePath("groove.mid")));
        const CliRun run = runCli({"export", pcdx, out, "--midi"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("midi 0 groove -> %1\nmidi 1 a\\x09b -> %2\n")
                              .arg(d.filePath("groove~1.mid"), d.filePath("a_b.mid")));
        QCOMPARE(readFile(d.filePath("groove~1.mid")), file.midi[0].data);
        QVERIFY(!QFileInfo::exists(dir.filePath("linked/outside.mid")));
    }

    // A stored ".mid" ending in any case is not doubled, and format characters (a right-to-left
    // override, a zero-width space) reach neither the file names nor the printed lines.
    void storedNamesAsFileNames()
    {
        fixture::File named;
        const QByteArray smf = file.midi[0].data;
        // Two literals are split because the letter after the escape, b or d, is a hexadecimal
        // digit and would be read as part of it. All items share the same data, as only the names
        // matter here.
        named.midi = {{"Beat.MID", smf},
                      {"\xE2\x80\xAEgpj.mid", smf},
                      {"a\xE2\x80\x8B"
                       "b",
                       smf},
                      {"c\xF3\xA0\x80\x81"
                       "d",
                       smf}};
        const QString path = dir.filePath(QStringLiteral("named.pcdx"));
        QVERIFY(writeFile(path, fixture::sealed(named.build())));
        const QString out = freshDir(QStringLiteral("named"));
        const CliRun run = runCli({"export", path, out, "--midi"});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        const QDir d(out);
        // The last name's character lies beyond 16 bits, so Qt holds it as two units; it must
        // still come out as one escape with eight digits and as one "_" in the file name.
        QCOMPARE(run.out, QStringLiteral("midi 0 Beat.MID -> %1\n"
                                         "midi 1 \\u202egpj.mid -> %2\n"
                                         "midi 2 a\\u200bb -> %3\n"
                                         "midi 3 c\\U000e0001d -> %4\n")
                              .arg(d.filePath("Beat.mid"), d.filePath("_gpj.mid"),
                                   d.filePath("a_b.mid"), d.filePath("c_d.mid")));
        // Sorting by name goes by character code, which puts the capital B first, then "_", then
        // the small letters.
        QCOMPARE(d.entryList(QDir::Files, QDir::Name),
                 (QStringList{"Beat.mid", "_gpj.mid", "a_b.mid", "c_d.mid"}));
    }

    void unreadableFile_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("missing") << dir.filePath("missing.pcdx");
        const QString text = dir.filePath("notes.pcdx");
        writeFile(text, "not a content file at all");
        QTest::newRow("not a content file") << text;
        // initTestCase() has already run when Qt Test asks for the rows, so the fixture is filled.
        // The file is sealed first and then cut to 60 bytes, which leaves its start intact.
        QByteArray cut = fixture::sealed(file.build());
        cut.truncate(60);
        const QString shortFile = dir.filePath("short.pcdx");
        writeFile(shortFile, cut);
        QTest::newRow("directory cut short") << shortFile;
    }

    void unreadableFile()
    {
        QFETCH(QString, input);
        const QString out = freshDir(QStringLiteral("unread"));
        const CliRun run = runCli({"export", input, out});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith("kitwright-cli: cannot read " + input + ": "),
                 qPrintable(run.err));
        QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
        // The folder must not appear, so the input has to be read before any output is created.
        QVERIFY(!QFileInfo::exists(out));
    }

    // A folder nothing can be written to: every file fails, none is listed, the exit is 1.
    void readOnlyFolder()
    {
        QString out = freshDir(QStringLiteral("locked"));
        QVERIFY(QDir().mkpath(out));
        // Read and enter but not write: the folder can be opened and searched, while creating a
        // file in it fails.
        QFile(out).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // A superuser writes anywhere: a folder of /proc is read-only even then.
        if (writeFile(QDir(out).filePath("probe"), "x"))
            out = QStringLiteral("/proc/self");
        const CliRun run = runCli({"export", pcdx, out, "--midi"});
        // Write permission comes back before the checks, because a failing check returns at once
        // and the temporary folder could then not be removed. The path is spelled out since "out"
        // may be /proc/self by now.
        QFile(dir.filePath("locked"))
            .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ExeOwner);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QString());
        // Both files are reported, so one failed write does not stop the export from trying the
        // next.
        QCOMPARE(run.err,
                 QStringLiteral("kitwright-cli: cannot write %1: Failed to write the file\n"
                                "kitwright-cli: cannot write %2: Failed to write the file\n")
                     .arg(QDir(out).filePath("groove.mid"), QDir(out).filePath("a_b.mid")));
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no folder") << QStringList{"export", "x.pcdx"};
        QTest::newRow("three names") << QStringList{"export", "a", "b", "c"};
        QTest::newRow("unknown option") << QStringList{"export", "a", "b", "--all"};
    }

    void wrongUsage()
    {
        QFETCH(QStringList, args);
        const CliRun run = runCli(args);
        QCOMPARE(run.exitCode, 2);
        // The usage text is expected right at the start, even for the unknown option.
        QVERIFY(run.err.startsWith("Usage: kitwright-cli export FILE.pcdx DIR"));
    }
};

int runExportTests(int argc, char **argv)
{
    TestCliExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_export.moc"
