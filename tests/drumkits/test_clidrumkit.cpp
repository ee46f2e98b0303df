// kitwright-cli drumkit as a process: the JSON of each format, the text form, the failures.
#include "../common/clirun.h"
#include "../common/testfiles.h"
#include "tararchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>

namespace {

// Runs kitwright-cli as a separate process on drum kits from the test data and on archives, SFZ
// files and JSON written into a shared temporary folder, then compares exit codes, output and the
// built file. Runs that may extract an archive get a TMPDIR of their own, which must be empty
// afterwards, whether the run succeeded, failed or was stopped by a signal. KW_TESTDATA must name
// the test data folder, since the kit paths start from it.
QString dataPath(const QString &relative)
{
    return qEnvironmentVariable("KW_TESTDATA") + QStringLiteral("/drumkits/") + relative;
}

// A run with its own temporary folder, to see that an extraction leaves nothing there.
CliRun runCliIn(const QString &tmp, const QStringList &args)
{
    // The child keeps the rest of the environment and sees a different TMPDIR, so whatever it
    // leaves in its temporary folder can be told from files of other programs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    return runExecutable(QStringLiteral(KW_CLI_PATH), args, env);
}

QJsonObject instrumentNamed(const QJsonObject &root, const QString &name)
{
    for (const QJsonValue &value : root.value("instruments").toArray()) {
        if (value.toObject().value("name").toString() == name)
            return value.toObject();
    }
    // A name that is not found gives an empty object, whose values read as empty strings, so the
    // comparisons in the caller fail instead of crashing.
    return QJsonObject();
}

} // namespace

class TestCliDrumkit : public QObject {
    Q_OBJECT

private slots:
    void jsonOfEachFormat_data();
    void jsonOfEachFormat();
    void textNamesInputsAndSkipped();
    void failures_data();
    void failures();
    void buildWithDrumkits();
    void buildRefusesABadDrumkit();
    void interruptedBuildLeavesNoExtractedDrumkit();

private:
    // One folder serves all tests of the class and is removed with the object, so files written by
    // different tests need different names.
    QTemporaryDir dir_;
};

void TestCliDrumkit::jsonOfEachFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kitName");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("kick");
    QTest::addColumn<QString>("kickSample");
    // Qt calls the data function before the rows run, so the archive exists by the time a row uses
    // it. This one is gzip-compressed; the build tests below write plain tar, so both kinds are
    // read.
    const QString archive = dir_.filePath("808.h2drumkit");
    writeFile(archive,
              tarArchive(folderEntries(dataPath("TR808EmulationKit"), "TR808EmulationKit"), true));
    // The kit name is cut to 13 characters: "TR808EmulationKit" becomes "TR808Emulatio".
    QTest::newRow("hydrogen folder")
        << dataPath("TR808EmulationKit") << "TR808Emulatio" << 16 << "Kick Long"
        << QFileInfo(dataPath("TR808EmulationKit/808_Kick_Long.flac")).absoluteFilePath();
    // For an archive the sample is expected as the path inside it, not as a file on disk, because
    // the extracted copy is gone when the run ends.
    QTest::newRow("h2drumkit") << archive << "TR808Emulatio" << 16 << "Kick Long"
                               << "TR808EmulationKit/808_Kick_Long.flac";
    // An SFZ file takes its kit name from the file name, "kit", and its instrument names from the
    // samples, which lie in the neighbouring kit folder.
    QTest::newRow("sfz")
        << dataPath("sfz-808/kit.sfz") << "kit" << 11 << "808_Kick_Long"
        << QFileInfo(dataPath("TR808EmulationKit/808_Kick_Long.flac")).absoluteFilePath();
}

void TestCliDrumkit::jsonOfEachFormat()
{
    QFETCH(QString, path);
    QFETCH(QString, kitName);
    QFETCH(int, count);
    QFETCH(QString, kick);
    QFETCH(QString, kickSample);
    QTemporaryDir tmp;
    const CliRun run = runCliIn(tmp.path(), {"drumkit", "--json", path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QJsonParseError parseError;
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8(), &parseError).object();
    QCOMPARE(parseError.error, QJsonParseError::NoError);
    QCOMPARE(root.value("kitName").toString(), kitName);
    QCOMPARE(root.value("instruments").toArray().size(), count);
    QCOMPARE(root.value("skipped").toArray().size(), 0);
    const QJsonObject kickObject = instrumentNamed(root, kick);
    QCOMPARE(kickObject.value("role").toString(), QStringLiteral("kick"));
    QCOMPARE(kickObject.value("sample").toString(), QDir::toNativeSeparators(kickSample));
    // One kick is placed on two inputs, in this order. The outer parentheses keep the commas
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(kickObject.value("inputs").toArray(),
             (QJsonArray{QStringLiteral("EXT TRIG1"), QStringLiteral("FOOT SW1")}));
    // Whatever was extracted is gone again.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCliDrumkit::textNamesInputsAndSkipped()
{
    // Two of the three samples named in the SFZ file are copied here; snare.flac is left out so
    // that its region has to be skipped.
    QVERIFY(QDir().mkpath(dir_.filePath("partial")));
    QVERIFY(QFile::copy(dataPath("TR808EmulationKit/808_Clap.flac"),
                        dir_.filePath("partial/clap.flac")));
    // Under the name thing.flac and on note 82 the recording gets no drum role, so it is listed as
    // "other" and still receives a pad.
    QVERIFY(QFile::copy(dataPath("TR808EmulationKit/808_Clave.flac"),
                        dir_.filePath("partial/thing.flac")));
    QVERIFY(writeFile(dir_.filePath("partial/kit.sfz"), "<region> key=39 sample=clap.flac\n"
                                                        "<region> key=38 sample=snare.flac\n"
                                                        "<region> key=82 sample=thing.flac\n"));
    const CliRun run = runCli({"drumkit", dir_.filePath("partial/kit.sfz")});
    // A skipped region does not fail the run as long as some instrument can be used.
    QCOMPARE(run.exitCode, 0);
    const QString clap = QDir::toNativeSeparators(dir_.filePath("partial/clap.flac"));
    const QString thing = QDir::toNativeSeparators(dir_.filePath("partial/thing.flac"));
    const QString sfz = QDir::toNativeSeparators(dir_.filePath("partial/kit.sfz"));
    // The lines are compared in order, without blank ones. The snare sits on the second line of
    // the SFZ file, hence ":2:", and it takes no pad: the clap is on Pad 1 and the next usable
    // sound on Pad 2.
    QCOMPARE(run.out.split('\n', Qt::SkipEmptyParts),
             (QStringList{"Drum kit: kit", "Kit name: kit", "Instruments: 2",
                          "  clap | clap | " + clap + " | Pad 1",
                          "  thing | other | " + thing + " | Pad 2", "Skipped: 1",
                          "  " + sfz + ":2: note 38: sample not found: " +
                              QDir::toNativeSeparators(dir_.filePath("partial/snare.flac"))}));
}

void TestCliDrumkit::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstLine");
    const QString evil = dir_.filePath("Evil.h2drumkit");
    // The link comes after a regular entry, so the run has to refuse the archive as a whole even
    // though its first entry is acceptable.
    writeFile(evil, tarArchive({{"Evil/drumkit.xml", "<drumkit_info/>", AE_IFREG, {}, {}, -1},
                                {"Evil/kick.wav", {}, AE_IFLNK, "/etc/passwd", {}, -1}}));
    const QString text = dir_.filePath("notes.txt");
    writeFile(text, "x");
    const QString silent = dir_.filePath("silent.sfz");
    writeFile(silent, "<region> key=36 sample=gone.wav\n");
    QTest::newRow("link in an archive")
        << QStringList{"drumkit", evil} << 1
        << "kitwright-cli: cannot read " + evil + ": entry \"Evil/kick.wav\": link";
    // The expected text spans two lines: the general failure, then the reason the single region
    // was skipped.
    QTest::newRow("nothing usable")
        << QStringList{"drumkit", silent} << 1
        << "kitwright-cli: cannot read " + silent +
               ": no instrument can be used\n"
               "kitwright-cli: cannot read " +
               silent + ": " + silent + ":1: note 36: sample not found: " +
               QDir::toNativeSeparators(dir_.filePath("gone.wav"));
    // Exit code 2 marks a wrong command line, as against 1 for a kit that cannot be read.
    QTest::newRow("unknown option") << QStringList{"drumkit", "--xml", text} << 2
                                    << "kitwright-cli drumkit: unknown option '--xml'";
}

void TestCliDrumkit::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, firstLine);
    QTemporaryDir tmp;
    const CliRun run = runCliIn(tmp.path(), args);
    QCOMPARE(run.exitCode, exitCode);
    // Compares the beginning of the error output, so further text may follow it.
    QVERIFY2(run.err.startsWith(firstLine), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestCliDrumkit::buildWithDrumkits()
{
    const QString archive = dir_.filePath("Build808.h2drumkit");
    QVERIFY(writeFile(
        archive, tarArchive(folderEntries(dataPath("TR808EmulationKit"), "TR808EmulationKit"))));
    // The same recording is also the clap of the SFZ kit, which lets the test see whether two uses
    // of one file share a sound.
    const QString clap = QFileInfo(dataPath("TR808EmulationKit/808_Clap.flac")).absoluteFilePath();
    const QString json = dir_.filePath("drumkits.json");
    // The first kit keeps the drum kit's name and has pad 1 replaced; the second is named.
    QVERIFY(writeFile(
        json,
        QJsonDocument(
            QJsonObject{
                {"kits",
                 QJsonArray{
                     QJsonObject{{"drumkit", dataPath("sfz-808/kit.sfz")},
                                 {"inputs", QJsonObject{{"1", QJsonObject{{"sound1", clap}}}}}},
                     QJsonObject{{"name", "Named"}, {"drumkit", "Build808.h2drumkit"}}}}})
            .toJson()));
    QTemporaryDir tmp;
    // The second kit names its archive by file name alone, which is found because the JSON file
    // lies in the same folder.
    const QString out = dir_.filePath("drumkits.pcdx");
    const CliRun run = runCliIn(tmp.path(), {"build", json, out});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(runCli({"verify", out}).exitCode, 0);

    const CliRun info = runCli({"info", "--json", out});
    const QJsonArray kits =
        QJsonDocument::fromJson(info.out.toUtf8()).object().value("kits").toArray();
    QCOMPARE(kits.size(), 2);
    QCOMPARE(kits.at(0).toObject().value("name").toString(), QStringLiteral("kit"));
    QCOMPARE(kits.at(1).toObject().value("name").toString(), QStringLiteral("Named"));
    // Inputs are counted from 0: pad 1 is 0, pad 8 is 7, pad 9 is 8, EXT TRIG1 is 9, EXT TRIG2 is
    // 10 and FOOT SW1 is 13. A missing kit, pad or member reads as 0.
    const auto sound1 = [&](int kit, int input) {
        return kits.at(kit)
            .toObject()
            .value("pads")
            .toArray()
            .at(input)
            .toObject()
            .value("sound1")
            .toInt();
    };
    // Pad 1 holds the clap given, the sound the placement put on pad 8; the snare is gone.
    QCOMPARE(sound1(0, 0), sound1(0, 7));
    // Equal numbers alone would also hold for two empty inputs, which read 0xFFFF, or two missing
    // ones, which read 0. The range rules out both.
    QVERIFY(sound1(0, 0) >= 0x8000 && sound1(0, 0) < 0xFFFF);
    // The archive's kick on FOOT SW1 and EXT TRIG1; pad 9 filled, EXT TRIG2 empty.
    QCOMPARE(sound1(1, 13), sound1(1, 9));
    QVERIFY(sound1(1, 13) >= 0x8000 && sound1(1, 13) < 0xFFFF);
    QVERIFY(sound1(1, 8) < 0xFFFF);
    QCOMPARE(sound1(1, 10), 0xFFFF);
}

void TestCliDrumkit::buildRefusesABadDrumkit()
{
    const QString json = dir_.filePath("baddrumkit.json");
    QVERIFY(writeFile(json, R"({"kits": [{"drumkit": "none.sfz"}]})"));
    const CliRun run = runCli({"build", json, dir_.filePath("bad.pcdx")});
    QCOMPARE(run.exitCode, 1);
    // The message gives the place in the JSON, kits[0].drumkit, and the full path that "none.sfz"
    // stood for, taken from the folder of the JSON file.
    QVERIFY2(run.err.startsWith("kitwright-cli: cannot read " + json + ": kits[0].drumkit: " +
                                dir_.filePath("none.sfz") + ": no such file or folder"),
             qPrintable(run.err));
    // A refused build must not leave an output file behind.
    QVERIFY(!QFileInfo::exists(dir_.filePath("bad.pcdx")));
}

void TestCliDrumkit::interruptedBuildLeavesNoExtractedDrumkit()
{
    const QString kitFolder = dataPath("TR808EmulationKit");
    const QString archive = dir_.filePath("Stopped808.h2drumkit");
    QVERIFY(writeFile(archive, tarArchive(folderEntries(kitFolder, "TR808EmulationKit"))));
    const QString json = dir_.filePath("stopped.json");
    QVERIFY(writeFile(json, R"({"kits": [{"drumkit": "Stopped808.h2drumkit"}]})"));
    QTemporaryDir tmp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    // The process is started directly because the test has to look at its files and send it a
    // signal while it is still running; runCliIn hands back a run that has ended.
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KW_CLI_PATH), {"build", json, dir_.filePath("stopped.pcdx")});
    QVERIFY(process.waitForStarted());
    // Stopped once the whole archive is extracted, while its samples are probed.
    const auto extracted = [&] {
        // Counts the files whose name and size both match the kit folder. A file still being
        // written is shorter than its source and does not count, so the result is true once the
        // number of whole files equals the number in the kit.
        int whole = 0;
        QDirIterator it(tmp.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            const QFileInfo source(kitFolder + QLatin1Char('/') + file.fileName());
            whole += source.isFile() && source.size() == file.size() ? 1 : 0;
        }
        return whole == int(QDir(kitFolder).entryList(QDir::Files).size());
    };
    // Looks every 5 ms, up to 2000 times, which gives the extraction at least 10 seconds before
    // the test fails.
    for (int wait = 0; wait < 2000 && !extracted(); ++wait)
        QThread::msleep(5);
    QVERIFY(extracted());
    // If the build had already ended, an empty temporary folder would say nothing about being
    // interrupted.
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
    QVERIFY(process.waitForFinished(20000));
    // QProcess reports CrashExit for a process ended by a signal, so the program must remove its
    // files and still die from the signal; a normal exit after the cleanup would fail here.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // Hidden entries are listed too, so a leftover whose name starts with a dot is also noticed.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
    QVERIFY(!QFileInfo::exists(dir_.filePath("stopped.pcdx")));
}

int runCliDrumkitTests(int argc, char **argv)
{
    TestCliDrumkit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_clidrumkit.moc"
