// kitwright-cli and the files it is given: only regular files are read or replaced, a symbolic
// link is written through, permissions are kept, "--" ends the options, control characters never
// reach the terminal, and an interrupted conversion leaves nothing behind.
#include "contentfixture.h"
#include "smfbuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Runs the command-line program as a child process on throwaway files and checks its exit status,
// both output streams and what is left on disk. Qt Test calls a slot ending in _data first and
// then runs the slot of the same name once per row, so column names and types must agree between
// QTest::addColumn and QFETCH. The tests go through runIn(), which collects the result in a Run,
// except the interruption test, which drives its own QProcess because it needs the program still
// alive. Each test makes its own QTemporaryDir, removed when it returns.
class CliFilesTest : public QObject {
    Q_OBJECT

private slots:
    void inputsThatAreNotRegularFiles_data();
    void inputsThatAreNotRegularFiles();
    void outputsThatAreNotRegularFiles_data();
    void outputsThatAreNotRegularFiles();
    void symbolicLinkIsWrittenThrough_data();
    void symbolicLinkIsWrittenThrough();
    void outputPermissions_data();
    void outputPermissions();
    void doubleDashEndsTheOptions_data();
    void doubleDashEndsTheOptions();
    void controlCharactersAreEscaped();
    void interruptedConversionLeavesNothing_data();
    void interruptedConversionLeavesNothing();
};

namespace {

// Result of one run. The tests expect 0 for success, 1 for a file that cannot be used and 2 for
// wrong arguments, so the initial -1 matches none of them and a hang, a crash or a failed start
// shows up in the exit code comparison.
struct Run {
    int exitCode = -1; // -1 when the program did not end normally in time
    QString out;
    QString err;
};

// An empty directory leaves the child in the test's own working directory. Both streams are
// collected while waitForFinished() waits, so a program that prints more than a pipe holds does
// not stall here.
Run runIn(const QString &directory, const QStringList &args)
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    // KW_CLI_PATH must expand to a string literal, as QStringLiteral takes nothing else. The
    // arguments go to the program as a list, without a shell, so dashes and escape characters in
    // names arrive unchanged.
    process.start(QStringLiteral(KW_CLI_PATH), args);
    Run run;
    // False after 20 seconds and also when the program could not be started. The second wait lets
    // the killed child end before the QProcess is destroyed; the caller gets -1 and two empty
    // texts.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a death by signal the exit code has no meaning, so -1 stays, but the output is still
    // read below and can be shown in a failure message.
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// For tests that pass absolute paths; names relative to the temporary directory need runIn().
Run runCli(const QStringList &args)
{
    return runIn(QString(), args);
}

// A format 1 song at 96 ticks per quarter note. The first track holds only the tempo, 07 A1 20 or
// 500000 microseconds per quarter note, and the second one note held for 96 ticks, so a conversion
// to a single track has to merge the two.
const QByteArray kSong = smf::file(
    1, 96,
    {smf::event(0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}) + smf::endOfTrack(),
     smf::event(0, {0x90, 0x3C, 0x40}) + smf::event(96, {0x80, 0x3C, 0x00}) + smf::endOfTrack()});

// The exact bytes expected from converting kSong, so a change to one needs the same change in the
// other. The note-off comes 96 ticks after the note-on, written as the single delta byte 0x60, and
// the end-of-track events of both tracks close the body, which makes 7 + 4 + 4 + 4 + 4 = 23 bytes.
QByteArray converted()
{
    const QByteArray body =
        smf::bytes({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 0x3C, 0x40, 0x60,
                    0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    // The chunk length is taken from the body, so events can be edited without adjusting it. The
    // header announces format 0 with one track and keeps the 96 ticks.
    return smf::header(0, 1, 96) + QByteArray("MTrk") + smf::be32(quint32(body.size())) + body;
}

// Returns an empty path when the FIFO cannot be made; callers must check that before they hand the
// path to the program.
QString makeFifo(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

// The files of a directory other than those named, hidden ones included.
QStringList strayFiles(const QString &directory, const QStringList &expected)
{
    // QDir::System is needed to list FIFOs and dangling links, which the other filters leave out.
    QStringList names = QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                  QDir::NoDotAndDotDot);
    // A name that is not in the directory is simply not found, so callers may list files that
    // exist only in some of their rows.
    for (const QString &name : expected)
        names.removeAll(name);
    return names;
}

// Follows links, so it gives the mode of the file a link leads to. Returns 0 when stat() fails.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    // st_mode also carries the file type: a regular file with 0640 reads 0100640, and the mask
    // leaves 0640.
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

// Seven commands for each of three kinds, 21 rows in all. The kind serves as the input cell, and
// with "@" in front as the placeholder among the arguments, so a new kind also needs its own
// branch in the test that turns it into a path.
void CliFilesTest::inputsThatAreNotRegularFiles_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("description"); // BUILD.json naming the input as @IN@
    const QStringList kinds{QStringLiteral("fifo"), QStringLiteral("directory"),
                            QStringLiteral("device")};
    const QStringList build{QStringLiteral("build"), QStringLiteral("@DIR@/BUILD.json"),
                            QStringLiteral("@DIR@/out.pcdx")};
    for (const QString &kind : kinds) {
        const QString input = QStringLiteral("@") + kind;
        const QString message =
            kind == QLatin1String("fifo") ? QStringLiteral("a FIFO") : QStringLiteral("a ") + kind;
        // The written return type keeps the reference to the row that Qt Test owns; a deduced one
        // would drop it and "<<" would not fill that row.
        const auto row = [&](const char *command) -> QTestData & {
            return QTest::newRow(
                qPrintable(QLatin1String(command) + QStringLiteral(", a ") + kind));
        };
        row("midi") << QStringList{QStringLiteral("midi"), input, QStringLiteral("@DIR@/out.mid")}
                    << kind << message << QByteArray();
        row("midi --info") << QStringList{QStringLiteral("midi"), QStringLiteral("--info"), input}
                           << kind << message << QByteArray();
        row("info") << QStringList{QStringLiteral("info"), input} << kind << message
                    << QByteArray();
        row("verify") << QStringList{QStringLiteral("verify"), input} << kind << message
                      << QByteArray();
        row("export") << QStringList{QStringLiteral("export"), input, QStringLiteral("@DIR@/x")}
                      << kind << message << QByteArray();
        // The build rows have no input among their arguments: the program meets it through
        // BUILD.json, once as the base and once as an import.
        row("build, base") << build << kind << message
                           << QByteArray(R"({"base": "@IN@", "kits": [{"name": "K"}]})");
        row("build, import") << build << kind << message
                             << QByteArray(R"({"imports": ["@IN@"], "kits": [{"name": "K"}]})");
    }
}

void CliFilesTest::inputsThatAreNotRegularFiles()
{
    // A FIFO without a writer would make an open wait forever.
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(QString, message);
    QFETCH(QByteArray, description);
    QTemporaryDir dir;
    // Stands for the "device" kind; the two branches below replace it for the others.
    QString path = QStringLiteral("/dev/null");
    if (input == QLatin1String("fifo"))
        path = makeFifo(dir, QStringLiteral("in.mid"));
    else if (input == QLatin1String("directory"))
        path = dir.path();
    QVERIFY(!path.isEmpty());
    for (QString &arg : args) {
        // The match is case sensitive, so replacing "@directory" leaves "@DIR@" for the next line.
        // For the FIFO row "@fifo" becomes the path of in.mid in the temporary directory.
        arg.replace(QStringLiteral("@") + input, path);
        arg.replace(QStringLiteral("@DIR@"), dir.path());
    }
    if (!description.isEmpty()) {
        // The file object ends with this block, which flushes and closes BUILD.json before the
        // program is started.
        QFile file(dir.filePath(QStringLiteral("BUILD.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(description.replace("@IN@", QFile::encodeName(path)));
    }
    // A run that waits on the FIFO is killed and fails here instead of blocking the tests.
    const Run run = runCli(args);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message + QStringLiteral(", not a regular file")),
             qPrintable(run.err));
    // None of the outputs named in the rows, out.mid, out.pcdx or x, may have been created, nor
    // any temporary file.
    QCOMPARE(strayFiles(dir.path(), {"in.mid", "BUILD.json"}), QStringList());
}

void CliFilesTest::outputsThatAreNotRegularFiles_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("a FIFO");
    QTest::newRow("a directory") << QStringLiteral("directory") << QStringLiteral("a directory");
    QTest::newRow("a device") << QStringLiteral("device") << QStringLiteral("a device");
    // The message has to describe what the link leads to, not the link itself.
    QTest::newRow("a link to a FIFO") << QStringLiteral("link") << QStringLiteral("a FIFO");
}

void CliFilesTest::outputsThatAreNotRegularFiles()
{
    QFETCH(QString, output);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.mid"));
    QVERIFY(smf::writeFile(input, kSong));
    QString path = QStringLiteral("/dev/null");
    // The link row needs the FIFO too, as the target of its link. Opening a FIFO for writing waits
    // for a reader, so a program that opened it would run into the time limit of runIn().
    if (output == QLatin1String("fifo") || output == QLatin1String("link")) {
        path = makeFifo(dir, QStringLiteral("out.mid"));
        QVERIFY(!path.isEmpty());
    } else if (output == QLatin1String("directory")) {
        path = dir.filePath(QStringLiteral("out.mid"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.mid")));
    }
    if (output == QLatin1String("link")) {
        // The stored target is relative and is resolved from the directory of link.mid, so it
        // leads to the FIFO beside it.
        QVERIFY(QFile::link(QStringLiteral("out.mid"), dir.filePath(QStringLiteral("link.mid"))));
        path = dir.filePath(QStringLiteral("link.mid"));
    }
    const Run run = runCli({QStringLiteral("midi"), input, path});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Error writing MIDI file!")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message + QStringLiteral(", not a regular file: left as it is")),
             qPrintable(run.err));
    // QFileInfo follows links, so for the link row this looks at the FIFO. A replaced output would
    // be a regular file, and a deleted FIFO would leave a dangling link for which exists() is
    // false.
    const QFileInfo after(path);
    if (output == QLatin1String("directory"))
        QVERIFY(after.isDir());
    else
        QVERIFY(!after.isFile() && after.exists());
    QCOMPARE(strayFiles(dir.path(), {"in.mid", "out.mid", "link.mid"}), QStringList());
}

void CliFilesTest::symbolicLinkIsWrittenThrough_data()
{
    QTest::addColumn<QString>("linkTarget"); // as stored in the link, relative to links/
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative link to an existing file")
        << QStringLiteral("../songs/out.mid") << true;
    QTest::newRow("relative link to no file yet") << QStringLiteral("../songs/out.mid") << false;
    // Here links/out.mid leads to links/second.mid, which leads to songs/out.mid, so the program
    // has to follow two steps.
    QTest::newRow("link to a link") << QStringLiteral("second.mid") << true;
}

void CliFilesTest::symbolicLinkIsWrittenThrough()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("links")));
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("songs")));
    const QString input = dir.filePath(QStringLiteral("in.mid"));
    const QString target = dir.filePath(QStringLiteral("songs/out.mid"));
    const QString link = dir.filePath(QStringLiteral("links/out.mid"));
    QVERIFY(smf::writeFile(input, kSong));
    if (targetExists) {
        QVERIFY(smf::writeFile(target, "the user's old song"));
        // Set explicitly because the mode of a newly written file depends on the umask of the test
        // run. 0640 also differs from the 0644 a new file gets under the common umask 022, so a
        // target created afresh would be noticed.
        QVERIFY(chmod(QFile::encodeName(target).constData(), 0640) == 0);
    }
    // The target is stored as given and need not exist yet, so second.mid can be made after the
    // link that names it.
    QVERIFY(symlink(QFile::encodeName(linkTarget).constData(),
                    QFile::encodeName(link).constData()) == 0);
    if (linkTarget == QLatin1String("second.mid"))
        QVERIFY(QFile::link(QStringLiteral("../songs/out.mid"),
                            dir.filePath(QStringLiteral("links/second.mid"))));

    const Run run = runCli({QStringLiteral("midi"), input, link});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    // The link is as it was and the file it leads to holds the song.
    char stored[256] = {};
    // readlink() adds no terminating zero; the zeroed buffer and the one byte held back supply it.
    // It fails with -1 if the link was replaced by a regular file.
    QVERIFY(readlink(QFile::encodeName(link).constData(), stored, sizeof stored - 1) > 0);
    QCOMPARE(QString::fromUtf8(stored), linkTarget);
    QCOMPARE(smf::readFile(target), converted());
    if (targetExists)
        QCOMPARE(int(modeOf(target)), 0640);
    // Both directories are searched, since a temporary file could be left beside the target or
    // beside the link.
    QCOMPARE(strayFiles(dir.filePath(QStringLiteral("songs")), {"out.mid"}), QStringList());
    QCOMPARE(strayFiles(dir.filePath(QStringLiteral("links")), {"out.mid", "second.mid"}),
             QStringList());
}

// An existing file keeps its mode whatever the umask: 0664 under 077 stays 0664, although masking
// would give 0600. A new file gets 0666 without the bits of the umask: 022 gives 0644, 002 gives
// 0664 and 077 gives 0600.
void CliFilesTest::outputPermissions_data()
{
    QTest::addColumn<int>("existingMode"); // 0: no file yet
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("expected");
    QTest::newRow("a 0600 file under umask 077") << 0600 << 077 << 0600;
    QTest::newRow("a 0600 file under umask 022") << 0600 << 022 << 0600;
    QTest::newRow("a 0664 file under umask 077") << 0664 << 077 << 0664;
    QTest::newRow("a new file under umask 077") << 0 << 077 << 0600;
    QTest::newRow("a new file under umask 022") << 0 << 022 << 0644;
    QTest::newRow("a new file under umask 002") << 0 << 002 << 0664;
}

void CliFilesTest::outputPermissions()
{
    QFETCH(int, existingMode);
    QFETCH(int, mask);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.mid"));
    const QString output = dir.filePath(QStringLiteral("out.mid"));
    QVERIFY(smf::writeFile(input, kSong));
    // The old file is prepared before the umask changes, and chmod() is not subject to the umask,
    // so the starting mode is exactly that of the row.
    if (existingMode) {
        QVERIFY(smf::writeFile(output, "old"));
        QVERIFY(chmod(QFile::encodeName(output).constData(), mode_t(existingMode)) == 0);
    }
    // The program inherits the umask.
    const mode_t saved = umask(mode_t(mask));
    const Run run = runCli({QStringLiteral("midi"), input, output});
    // Put back before the first comparison: a failing QCOMPARE returns from the function at once
    // and would leave the changed umask to the tests that follow.
    umask(saved);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(smf::readFile(output), converted());
    // Compared as octal text so that a failure prints modes in the familiar form, such as 644
    // instead of 420.
    QCOMPARE(QString::number(modeOf(output), 8), QString::number(expected, 8));
}

// Rows with and without "--" use the same file names, so the separator alone decides between
// status 0 and the usage error 2. "tracks: 2" comes from the two tracks of kSong.
void CliFilesTest::doubleDashEndsTheOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::newRow("midi -- -x.mid -y.mid")
        << QStringList{"midi", "--", "-x.mid", "-y.mid"} << 0 << QString();
    QTest::newRow("midi --info -- -x.mid")
        << QStringList{"midi", "--info", "--", "-x.mid"} << 0 << QStringLiteral("tracks: 2\n");
    QTest::newRow("midi -x.mid -y.mid")
        << QStringList{"midi", "-x.mid", "-y.mid"} << 2 << QString();
    QTest::newRow("info -- -x.pcdx")
        << QStringList{"info", "--", "-x.pcdx"} << 0 << QStringLiteral("Preset kit 1: Factory");
    QTest::newRow("info --json -- -x.pcdx")
        << QStringList{"info", "--json", "--", "-x.pcdx"} << 0 << QStringLiteral("\"valid\": true");
    QTest::newRow("info -x.pcdx") << QStringList{"info", "-x.pcdx"} << 2 << QString();
}

void CliFilesTest::doubleDashEndsTheOptions()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, out);
    QTemporaryDir dir;
    QVERIFY(smf::writeFile(dir.filePath(QStringLiteral("-x.mid")), kSong));
    QVERIFY(smf::writeFile(dir.filePath(QStringLiteral("-x.pcdx")),
                           fixture::sealed(fixture::sampleFile().build())));
    // Run inside the directory because only a relative name can start with a dash; an absolute
    // path starts with a slash and would not look like an option.
    const Run run = runIn(dir.path(), args);
    QCOMPARE(run.exitCode, status);
    QVERIFY2(run.out.contains(out), qPrintable(run.out + run.err));
    if (status == 2)
        QVERIFY2(run.err.contains(QStringLiteral("Usage:")), qPrintable(run.err));
    // With status 2 the output must hold no bytes: rejected arguments may not start a conversion.
    if (args.contains(QStringLiteral("-y.mid")))
        QCOMPARE(smf::readFile(dir.filePath(QStringLiteral("-y.mid"))),
                 status == 0 ? converted() : QByteArray());
}

void CliFilesTest::controlCharactersAreEscaped()
{
    QTemporaryDir dir;
    // The literal is split after \x9b because a hex escape takes every hex digit that follows, and
    // "31" would be read as part of it. The bytes C2 9B are the UTF-8 form of U+009B.
    const QByteArray title = QByteArrayLiteral("\x1b]0;owned\x07Song\x1b[2J\r\xc2\x9b"
                                               "31m");
    // A MIDI file whose texts hold escape sequences, under a name that holds one too.
    const QString song = dir.filePath(QString::fromUtf8("song\x1b[31m.mid"));
    QVERIFY(smf::writeFile(
        song,
        smf::file(0, 96,
                  {smf::varLen(0) + smf::bytes({0xFF, 0x03}) + smf::varLen(quint32(title.size())) +
                   title + smf::event(0, {0xFF, 0x05, 0x02, 0x1b, 'c'}) + smf::endOfTrack()})));
    Run run = runCli({QStringLiteral("midi"), song, dir.filePath(QStringLiteral("out.mid"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("\\x1b]0;owned\\x07Song\\x1b[2J\\x0d\\u009b31m"
                                     "in midi Lyric:\n\\x1bc"));

    const QString notMidi = dir.filePath(QString::fromUtf8("bad\x1b[31m.mid"));
    QVERIFY(smf::writeFile(notMidi, "not a MIDI file"));
    run = runCli({QStringLiteral("midi"), notMidi, dir.filePath(QStringLiteral("out.mid"))});
    QCOMPARE(run.exitCode, 1);
    // Only the end is compared, as the path in front of the name differs from run to run.
    QVERIFY2(run.err.endsWith(QStringLiteral("bad\\x1b[31m.mid: MIDI format error!\n")),
             qPrintable(run.err));
    QVERIFY(!run.err.contains(QChar(0x1b)));

    // A content file whose kit and sound names hold escape sequences.
    fixture::File content = fixture::sampleFile();
    content.kits[0].name = QByteArrayLiteral("\x1b[2JKit");
    content.soundNames[0] = QString::fromUtf8("Kick\x1b]0;x\x07");
    content.midiNames[0] = QString::fromUtf8("Beat\xc2\x85");
    const QString pad = dir.filePath(QString::fromUtf8("pad\x1b[1m.pcdx"));
    QVERIFY(smf::writeFile(pad, fixture::sealed(content.build())));
    run = runCli({QStringLiteral("info"), pad});
    QCOMPARE(run.exitCode, 0);
    for (const QString &shown :
         {QStringLiteral("Preset kit 1: \\x1b[2JKit"), QStringLiteral("Kick\\x1b]0;x\\x07"),
          QStringLiteral("Beat\\u0085"), QStringLiteral("pad\\x1b[1m.pcdx")})
        QVERIFY2(run.out.contains(shown), qPrintable(shown));
    // The escaped forms being present does not rule out a raw copy elsewhere, so the whole output
    // is searched for the characters themselves.
    for (const QChar control : {QChar(0x1b), QChar(0x07), QChar(0x85)})
        QVERIFY(!run.out.contains(control));
}

void CliFilesTest::interruptedConversionLeavesNothing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
}

void CliFilesTest::interruptedConversionLeavesNothing()
{
    // The conversion prints the song's texts; nobody reads them, so it stops in the middle once
    // the pipe is full, with its partial file beside the output.
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("in.mid"));
    const QString output = dir.filePath(QStringLiteral("out.mid"));
    // Eight texts of 60000 bytes make 480000 bytes of output, well beyond the 64 KiB a Linux pipe
    // holds by default. The length 60000 is written as the three bytes 83 D4 60.
    QByteArray events;
    for (int i = 0; i < 8; ++i)
        events += smf::varLen(1) + smf::bytes({0xFF, 0x01}) + smf::varLen(60000) +
                  QByteArray(60000, 'a') + smf::event(0, {0x90, 0x3C, 0x40});
    QVERIFY(smf::writeFile(input, smf::file(0, 96, {events + smf::endOfTrack()})));
    QVERIFY(smf::writeFile(output, "the user's file"));

    QProcess process;
    process.start(QStringLiteral(KW_CLI_PATH), {QStringLiteral("midi"), input, output});
    QVERIFY(process.waitForStarted());
    QStringList partial;
    // Polls for up to 4 seconds (200 times 20 ms) until a file other than the input and output
    // shows up. Sleeping does not run the event loop, so QProcess does not drain the pipe
    // meanwhile.
    for (int wait = 0; wait < 200 && partial.isEmpty(); ++wait) {
        QThread::msleep(20);
        partial = strayFiles(dir.path(), {"in.mid", "out.mid"});
    }
    // Without this check the test could pass on a program that never made a partial file.
    QCOMPARE(partial.size(), 1);
    QThread::msleep(100);
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(20000));
    // QProcess reports CrashExit when a signal ended the child, so the program must still die from
    // the signal after tidying up; an ordinary exit() would give NormalExit.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(strayFiles(dir.path(), {"in.mid", "out.mid"}), QStringList());
    // The old output must survive byte for byte, so it may not be truncated or replaced before the
    // conversion is complete.
    QCOMPARE(smf::readFile(output), QByteArray("the user's file"));
}

// Returns what qExec() returns, 0 when all tests passed.
int runFilesTests(int argc, char **argv)
{
    CliFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_files.moc"
