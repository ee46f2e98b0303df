// Every command of kitwright-cli on wrong usage, a missing file and an input it cannot use: the
// exit status and the line on standard error, one table for all of them.
#include "clirun.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Runs the program once per table row and compares its exit code and error lines with the row.
// failures_data() holds the rows, with place marks for folders known only at run time; failures()
// fills them in, runs the command and checks that standard output is empty and no output file
// appeared. initTestCase() has to write the unusable inputs first. The rows share one temporary
// folder and the same output names, so a file left by one row also fails the rows after it.
class TestCliFailures : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void failures_data();
    void failures();

private:
    QTemporaryDir dir_;
};

namespace {

// A file that is neither a content file, nor a MIDI file, nor JSON, nor a sound.
const QByteArray kNotes = "These are notes, not data.\n";

} // namespace

void TestCliFailures::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The name has no extension, so a command has to judge this file by its content.
    QVERIFY(writeFile(dir_.filePath("notes"), kNotes));
    QVERIFY(writeFile(dir_.filePath("notes.wav"), kNotes));
    // The description itself is valid and names a sound that exists, so the build gets as far as
    // ffmpeg before it fails.
    QVERIFY(writeFile(dir_.filePath("sound.json"),
                      R"({"kits": [{"name": "A", "inputs": {"1": {"sound1": "notes.wav"}}}]})"));
}

// @ in the arguments and lines stands for the temporary folder, % for the test data folder. Usage
// rows give the first line of the usage text; the other rows give every line.
void TestCliFailures::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("usage");

    QTest::newRow("no command") << QStringList{} << 2
                                << QStringList{"Usage: kitwright-cli COMMAND [ARGS]"} << true;
    // The complaint takes the first line and the usage text follows it, so this row still counts
    // as a usage row.
    QTest::newRow("unknown command")
        << QStringList{"play"} << 2 << QStringList{"kitwright-cli: unknown command 'play'"} << true;
    QTest::newRow("info, usage") << QStringList{"info"} << 2
                                 << QStringList{"Usage: kitwright-cli info [--json] [--] FILE.pcdx"}
                                 << true;
    QTest::newRow("midi, usage") << QStringList{"midi", "in.mid"} << 2
                                 << QStringList{"Usage: kitwright-cli midi [--] IN.mid OUT.mid"}
                                 << true;
    QTest::newRow("midi --info, usage")
        << QStringList{"midi", "--info"} << 2
        << QStringList{"Usage: kitwright-cli midi [--] IN.mid OUT.mid"} << true;
    QTest::newRow("export, usage")
        << QStringList{"export", "a.pcdx"} << 2
        << QStringList{"Usage: kitwright-cli export FILE.pcdx DIR [--sounds] [--midi]"} << true;
    QTest::newRow("build, usage")
        << QStringList{"build", "a.json"} << 2
        << QStringList{"Usage: kitwright-cli build [--jobs=N] [--] BUILD.json OUT.pcdx"} << true;
    QTest::newRow("drumkit, usage")
        << QStringList{"drumkit"} << 2
        << QStringList{"Usage: kitwright-cli drumkit [--json] [--] PATH"} << true;
    QTest::newRow("verify, usage")
        << QStringList{"verify"} << 2 << QStringList{"Usage: kitwright-cli verify [--] FILE.pcdx"}
        << true;

    // Shared by the commands that report the system's own reason; midi and drumkit word a missing
    // file in their own way and have their text in their rows.
    const QString noFile = QStringLiteral(": cannot open the file: No such file or directory");
    QTest::newRow("info, missing file")
        << QStringList{"info", "@/gone.pcdx"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.pcdx" + noFile} << false;
    QTest::newRow("midi, missing file")
        << QStringList{"midi", "@/gone.mid", "@/out.mid"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.mid: Error opening MIDI file!"} << false;
    // With --info the midi command takes one file, so this row has no output name, and the message
    // must be the same as for a conversion.
    QTest::newRow("midi --info, missing file")
        << QStringList{"midi", "--info", "@/gone.mid"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.mid: Error opening MIDI file!"} << false;
    QTest::newRow("export, missing file")
        << QStringList{"export", "@/gone.pcdx", "@/out"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.pcdx" + noFile} << false;
    QTest::newRow("build, missing file")
        << QStringList{"build", "@/gone.json", "@/out.pcdx"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.json" + noFile} << false;
    QTest::newRow("drumkit, missing file")
        << QStringList{"drumkit", "@/gone.sfz"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.sfz: no such file or folder"} << false;
    QTest::newRow("verify, missing file")
        << QStringList{"verify", "@/gone.pcdx"} << 1
        << QStringList{"kitwright-cli: cannot read @/gone.pcdx" + noFile} << false;

    // "Thes", the file's first four bytes, read as a little-endian number.
    const QString notContent = QStringLiteral(": not a content file (magic 0x73656854)");
    // The number in the message, worked out: T is 0x54, h is 0x68, e is 0x65 and s is 0x73, and
    // the first byte is the lowest, which gives 0x73656854.
    QTest::newRow("info, unreadable input")
        << QStringList{"info", "@/notes"} << 1
        << QStringList{"kitwright-cli: cannot read @/notes" + notContent} << false;
    QTest::newRow("midi, unreadable input")
        << QStringList{"midi", "@/notes", "@/out.mid"} << 1
        << QStringList{"kitwright-cli: cannot read @/notes: MIDI format error!"} << false;
    QTest::newRow("midi --info, unreadable input")
        << QStringList{"midi", "--info", "@/notes"} << 1
        << QStringList{"kitwright-cli: cannot read @/notes: MIDI format error!"} << false;
    // The input is a good file from the test data, so only the output can fail: the folder "out"
    // does not exist and the command must not create it.
    QTest::newRow("midi, output in a missing folder")
        << QStringList{"midi", "%/midi/jazz__test-empty.mid", "@/out/song.mid"} << 1
        << QStringList{"kitwright-cli: cannot write @/out/song.mid: Error writing MIDI file!"}
        << false;
    QTest::newRow("export, unreadable input")
        << QStringList{"export", "@/notes", "@/out"} << 1
        << QStringList{"kitwright-cli: cannot read @/notes" + notContent} << false;
    // JSON has no value that begins with the letter T, so parsing stops at the very first
    // character.
    QTest::newRow("build, unreadable input")
        << QStringList{"build", "@/notes", "@/out.pcdx"} << 1
        << QStringList{"kitwright-cli: cannot read @/notes: not JSON: illegal value at offset 1"}
        << false;
    // This path exists, unlike the one in the missing file row, so the complaint is about its kind
    // and lists what would be accepted.
    QTest::newRow("drumkit, unreadable input")
        << QStringList{"drumkit", "@/notes"} << 1
        << QStringList{"kitwright-cli: cannot read @/notes: not a drum kit (drumkit.xml, "
                       ".h2drumkit or .sfz)"}
        << false;
    // For verify, a file that opens but is not valid content is a finding, so the line says
    // "damaged"; only a file it cannot open gives "cannot read".
    QTest::newRow("verify, unreadable input")
        << QStringList{"verify", "@/notes"} << 1
        << QStringList{"kitwright-cli: damaged @/notes" + notContent} << false;
    // ffmpeg's version banner and build lines stay out; its line naming the error is kept.
    QTest::newRow("build, a sound ffmpeg cannot read")
        << QStringList{"build", "@/sound.json", "@/out.pcdx"} << 1
        << QStringList{"kitwright-cli: cannot build @/out.pcdx: Kit 1 \"A\", pad 1, sound 1: "
                       "notes.wav: ffmpeg cannot read it (Invalid data found when processing "
                       "input)"}
        << false;
}

// The exit code is 2 for wrong usage and 1 for a command that was understood but could not do its
// work.
void TestCliFailures::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QStringList, lines);
    QFETCH(bool, usage);
    // QFETCH made local copies, so replacing the marks here leaves the table itself unchanged.
    for (QString &arg : args) {
        arg.replace(QLatin1Char('@'), dir_.path());
        arg.replace(QLatin1Char('%'), qEnvironmentVariable("KW_TESTDATA"));
    }
    // Only @ is replaced here, because no expected line names the test data folder.
    for (QString &line : lines)
        line.replace(QLatin1Char('@'), dir_.path());

    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, status);
    // Usage text and errors alike belong on standard error, so a script that reads the output gets
    // nothing from a failed run.
    QCOMPARE(run.out, QString());
    // A text of two lines, "a\nb\n", splits into "a", "b" and an empty part, which the code below
    // takes off or cuts away.
    QStringList shown = run.err.split(QLatin1Char('\n'));
    // Only the first line is compared for usage rows, so the rest of the usage text can change
    // without touching the table.
    if (usage)
        shown = shown.mid(0, 1);
    else
        QCOMPARE(shown.takeLast(), QString()); // every line ends with a line break
    // Comparing whole lists catches a surplus line as well as a wrong one.
    QCOMPARE(shown, lines);
    // Nothing is written in place of an output.
    QVERIFY(!QFileInfo::exists(dir_.filePath("out.mid")));
    QVERIFY(!QFileInfo::exists(dir_.filePath("out.pcdx")));
    // In this folder "out" is both the export's target and the missing parent of song.mid, so the
    // check covers both rows.
    QVERIFY(!QFileInfo::exists(dir_.filePath("out")));
}

// The result is zero only if every row passed, and main() adds it to those of the other test
// classes.
int runFailureTests(int argc, char **argv)
{
    TestCliFailures test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_failures.moc"
