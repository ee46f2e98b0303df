// kitwright-cli build and verify on good and bad inputs.
#include "audiotesthelpers.h"
#include "clirun.h"
#include "contentfixture.h"
#include "contentreader.h"
#include "contentverify.h"
#include "generationfixture.h"
#include "storeditem.h"

#include <QtTest>

#include <memory>

using namespace genfixture;

// Drives the build, verify and cache commands as a user would and judges them by exit code,
// printed text and the files left behind. A test writes a JSON description with plan(), passes its
// path to the program, then reads the result back through verify, info or the content reader.
// initTestCase() must run first, because it lays out the sounds, MIDI files and content files that
// the descriptions name by relative path. One temporary folder serves the whole class, so files
// stay visible to later tests, and checks for an absent output need a file name no other test
// writes.
class TestCliBuild : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buildAndVerify();
    void buildPreparesSounds();
    void buildReplacesOnlyWithAWholeFile();
    void buildListsEveryProblem();
    void buildKeepsTheMidiListOverRoundTrips();
    void storedMidiNamedAsTheImportNamesThem();
    // Qt Test pairs this slot with the one of the same name without "_data" and runs that one once
    // for each row added here.
    void refusedDescriptions_data();
    void refusedDescriptions();
    void verifyReportsEachProblem();
    void cachedSecondBuild();
    void usage_data();
    void usage();

private:
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Writes the description beside the input files and returns its full path, ready to be an
    // argument. A second call with the same name replaces the earlier text, which the row-driven
    // test relies on.
    QString plan(const QString &name, const QByteArray &json) const
    {
        writeFile(path(name), json);
        return path(name);
    }

    // Removed with its contents when the test object is destroyed, so the tests need no clean-up
    // of their own.
    QTemporaryDir dir_;
};

// Qt Test calls this before the other tests and skips them if a check in it fails.
void TestCliBuild::initTestCase()
{
    QVERIFY(dir_.isValid());
    // The subfolder lets a description name a sound with a path, "sub/kick.wav", and not just a
    // bare file name.
    QDir(dir_.path()).mkdir("sub");
    writeFile(path("sub/kick.wav"), wavFile(4800, 1));
    writeFile(path("clap.wav"), wavFile(960, 2));
    writeFile(path("old.pcdx"), fixture::sampleFile().build());
    // The same content as old.pcdx but for the first kit's name, so that importing it into a build
    // based on old.pcdx offers the same items twice.
    fixture::File other = fixture::sampleFile();
    other.kits[0].name = "Other";
    writeFile(path("other.pcdx"), other.build());
    // KW_TESTDATA has to name the test data folder in the environment; the copies get short names
    // that the descriptions and expected entry names use.
    const QString corpus = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) + "/midi/";
    QFile::copy(corpus + "jazz__test-c-major-scale.mid", path("groove.mid"));
    // Its text events hold no zero byte, so that the standard output reads back whole.
    QFile::copy(corpus + "jazz__test-2-tracks-type-1.mid", path("fill.mid"));
}

void TestCliBuild::buildAndVerify()
{
    // Covers the ways a sound can be named: a plain file, an item inside an imported content file
    // ("other.pcdx:U00001") and an object that also gives a name. Kit 2 has no inputs at all, and
    // still counts in the summary.
    const QString json = plan("good.json", R"({
      "base": "old.pcdx",
      "imports": ["other.pcdx"],
      "kits": [
        {"name": "Rock", "inputs": {
          "1": {"sound1": "sub/kick.wav", "sound2": "other.pcdx:U00001", "midi": "groove.mid"},
          "10": {"sound1": {"key": "clap.wav", "name": "Clap"}}}},
        {"name": "Empty"}
      ],
      "midiList": ["fill.mid"]
    })");
    const CliRun run = runCli({"build", "--jobs=2", "--", json, path("out.pcdx")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err)); // no progress: not a terminal
    // The two stored MIDI items of other.pcdx are those of old.pcdx (name and bytes), so they are
    // written once: groove.mid, fill.mid and the two stored ones.
    const QString summary = path("out.pcdx") +
                            ": 1 preset kits, 2 user kits, 5 sounds, 4 MIDI files, " +
                            QString::number(QFileInfo(path("out.pcdx")).size()) + " bytes\n";
    // This looser check comes first so that a wrong count is reported with the end of the output
    // beside it. Of the 5 sounds, sub/kick.wav and clap.wav are 2, which leaves 3 stored ones; an
    // imported copy written again would raise the number.
    QVERIFY2(run.out.endsWith(summary), qPrintable(run.out.right(300)));
    // The MIDI files' text events come first; the summary is a line of its own.
    QVERIFY(run.out.contains("Thank you!"));
    // Stricter than the check above: text from a MIDI file that ends without a line break must not
    // run into the summary, so either nothing or a line break has to stand before it.
    QVERIFY2(run.out == summary || run.out.endsWith("\n" + summary),
             qPrintable(run.out.right(300)));
    const CliRun verify = runCli({"verify", path("out.pcdx")});
    QCOMPARE(verify.exitCode, 0);
    // The same file is checked by the function in this process too, so the result does not rest on
    // the command's exit code alone.
    QVERIFY(verifyContentFile(path("out.pcdx")));
    const CliRun info = runCli({"info", path("out.pcdx")});
    QVERIFY(info.out.contains("User kit 1: Rock"));
    QVERIFY(info.out.contains("Clap"));
}

// Builds two identical sounds with different "prepare" settings and compares the stored samples
// with a plain ffmpeg conversion, byte for byte.
void TestCliBuild::buildPreparesSounds()
{
    // One hit after 100 ms of silence, twice: trimmed by the top's "prepare", and kept whole by
    // its reference's own.
    const QString hit = "aevalsrc='if(gte(t,0.1),0.6*exp(-(t-0.1)*9)*sin(2*PI*150*(t-0.1)),0)'"
                        ":s=48000:d=0.4";
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", hit, path("late.flac")}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", hit, path("whole.flac")}));
    // Raw 16-bit mono at 48000 Hz has no header, so its bytes compare directly with the stored
    // sound data. Both FLAC files come from one expression, so this reference serves for both.
    QVERIFY(ffmpeg(
        {"-i", path("late.flac"), "-ar", "48000", "-ac", "1", "-f", "s16le", path("late.raw")}));
    const QByteArray reference = readFile(path("late.raw"));
    // Guards the later arithmetic: 0.4 s gives 19200 samples, or 38400 bytes, and a conversion
    // that came out nearly empty would make the bounds meaningless.
    QVERIFY(reference.size() > 30000);
    const QString json = plan("prepare.json", R"({
      "prepare": {"trimStart": true, "thresholdDb": -50},
      "kits": [{"name": "Hits", "inputs": {
        "1": {"sound1": "late.flac",
              "sound2": {"key": "whole.flac", "prepare": {"trimStart": false}}}}}]
    })");
    const CliRun run = runCli({"build", json, path("prepared.pcdx")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QVERIFY(verifyContentFile(path("prepared.pcdx")));
    const ImportedContent content = importContent(path("prepared.pcdx"));
    QCOMPARE(int(content.image.sound.count), 2);
    // The expected cut in numbers: 100 ms is 4800 samples. Sample 4800 is still zero because the
    // sine starts there, and sample 4801, about 0.012 of full scale, is the first above -50 dB
    // (about 0.003). Going back 1 ms, 48 samples, gives 4753 samples, or 9506 bytes, the lower
    // bound on what remains.
    const quint32 trimmed = content.image.sound.entries[0].dataLength;
    // 100 ms less 1 ms, give or take the sample that first reaches the threshold.
    QVERIFY2(trimmed >= quint32(reference.size() - 2 * 4753) &&
                 trimmed <= quint32(reference.size() - 2 * 4750),
             qPrintable(QString::number(reference.size() - int(trimmed))));
    // The reference's own "prepare" wins over the one at the top, so the silence is still there
    // and the length is that of the full conversion.
    QCOMPARE(content.image.sound.entries[1].dataLength, quint32(reference.size()));
    QFile file(path("prepared.pcdx"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    StoredItemLocation location;
    // Finds where the data of sound 0 starts in the file, so the samples themselves can be read
    // and not only their length.
    QVERIFY(storedSoundLocation(content.image, 0, location));
    QVERIFY(file.seek(qint64(location.offset)));
    // The stored bytes must equal the tail of the reference, which shows that trimming only drops
    // samples from the front and changes none of those it keeps.
    QVERIFY(file.read(trimmed) == reference.right(int(trimmed)));
}

// Runs three failing builds and then a good one onto the same existing output. The text "the
// user's file" is not valid content, so any write to it by a failed build shows at once.
void TestCliBuild::buildReplacesOnlyWithAWholeFile()
{
    writeFile(path("keep.pcdx"), "the user's file");
    const QString bad = plan("missing.json", R"({"kits": [{"name": "A", "inputs":
        {"1": {"sound1": "nothing here.wav"}}}]})");
    // A file that does not exist makes the build fail; the next case has one that exists but
    // cannot be converted.
    QCOMPARE(runCli({"build", bad, path("keep.pcdx")}).exitCode, 1);
    QCOMPARE(readFile(path("keep.pcdx")), QByteArray("the user's file"));
    writeFile(path("broken.wav"), "not audio");
    const QString fails = plan("fails.json", R"({"kits": [{"name": "A", "inputs":
        {"1": {"sound1": "broken.wav"}}}]})");
    const CliRun run = runCli({"build", fails, path("keep.pcdx")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, "kitwright-cli: cannot build " + path("keep.pcdx") +
                          ": Kit 1 \"A\", pad 1, sound 1: broken.wav: ffmpeg cannot read it "
                          "(Invalid data found when processing input)\n");
    QCOMPARE(readFile(path("keep.pcdx")), QByteArray("the user's file"));
    // The pattern ends in a star so that a partly written file named after the output, with
    // something added to the name, would also be found.
    QCOMPARE(QDir(dir_.path()).entryList({"keep.pcdx*"}), QStringList{"keep.pcdx"});
    // Each message of the generation is one line naming the output; a message of two lines has
    // its parts joined.
    writeFile(path("bad.mid"), "not a MIDI file");
    const QString badMidi = plan("badmidi.json", R"({"kits": [{"name": "A", "inputs":
        {"1": {"midi": "bad.mid"}}}]})");
    const CliRun midi = runCli({"build", badMidi, path("keep.pcdx")});
    QCOMPARE(midi.exitCode, 1);
    QCOMPARE(midi.err, "kitwright-cli: cannot build " + path("keep.pcdx") +
                           ": Kit 1 \"A\", pad 1, MIDI: bad.mid: MIDI format error!\n");

    // The smallest description that builds: one kit with a name and no inputs.
    const QString good = plan("one.json", R"({"kits": [{"name": "A"}]})");
    const CliRun replaced = runCli({"build", good, path("keep.pcdx")});
    QCOMPARE(replaced.exitCode, 0);
    // The window's tip for a replaced file is not a failure and is not shown.
    QCOMPARE(replaced.err, QString());
    QVERIFY(verifyContentFile(path("keep.pcdx")));
    QCOMPARE(QDir(dir_.path()).entryList({"keep.pcdx*"}), QStringList{"keep.pcdx"});
}

// Every file that the description names and that cannot be used is a line of its own, with its
// kit and input; nothing is written.
void TestCliBuild::buildListsEveryProblem()
{
    writeFile(path("empty.wav"), QByteArray());
    writeFile(path("notes.wav"), "These are notes, not sound.\n");
    writeFile(path("notes.mid"), "not a MIDI file");
    // The inputs are written with "14" before "2", and as text "14" also sorts first. The expected
    // lines have pad 2 ahead of FOOT SW1, which is input 14, so the report must follow the numbers
    // of the inputs.
    const QString bad = plan("problems.json", R"({"kits": [
        {"name": "Rock", "inputs": {"14": {"sound1": "missing.wav"}, "2": {"sound1": "empty.wav"}}},
        {"name": "Jazz", "inputs": {"3": {"sound1": "notes.wav", "midi": "notes.mid"}}}],
        "midiList": ["notes.mid"]})");
    const QString out = path("problems.pcdx");
    const CliRun run = runCli({"build", bad, out});
    QCOMPARE(run.exitCode, 1);
    const QString head = "kitwright-cli: cannot build " + out + ": ";
    // Splitting the whole text, with an empty last part for the final line break, pins the order
    // and allows no additional line. notes.mid appears twice because it is named in two places,
    // once on a pad and once in the MIDI list.
    QCOMPARE(run.err.split('\n'),
             (QStringList{head + "Kit 1 \"Rock\", pad 2, sound 1: empty.wav: the file is empty",
                          head + "Kit 1 \"Rock\", FOOT SW1, sound 1: missing.wav: file not found",
                          head + "Kit 2 \"Jazz\", pad 3, sound 1: notes.wav: ffmpeg cannot read "
                                 "it (Invalid data found when processing input)",
                          head + "Kit 2 \"Jazz\", pad 3, MIDI: notes.mid: MIDI format error!",
                          head + "MIDI list: notes.mid: MIDI format error!", QString()}));
    QVERIFY(!QFileInfo::exists(out));
    // Hidden files are listed and the pattern starts with a star as well, so a leftover with a dot
    // or other prefix before the name is caught too.
    QCOMPARE(QDir(dir_.path()).entryList({"*problems.pcdx*"}, QDir::Files | QDir::Hidden),
             QStringList());
}

namespace {

// Returns the names of the stored MIDI entries in the order of the file. A file that cannot be
// read gives the single name "unreadable", so a comparison with real names fails and shows why.
QStringList midiEntryNames(const QString &path)
{
    auto image = std::make_unique<ContentImage>();
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly) || !readContent(*image, &file))
        return {QStringLiteral("unreadable")};
    // Only the first count entries are in use, so the loop stops there and not at the end of the
    // entries array.
    for (int i = 0; i < image->midi.count; ++i)
        names << decodeName(image->midi.entries[size_t(i)].name, kItemNameWidth);
    return names;
}

} // namespace

// Building again with the built file imported writes the same MIDI entries, not each twice.
void TestCliBuild::buildKeepsTheMidiListOverRoundTrips()
{
    // Kept without the outer braces so that both descriptions share exactly this text and differ
    // only in "imports".
    const QByteArray kits = R"("kits": [{"name": "A", "inputs": {"1": {"midi": "groove.mid"}}}],
      "midiList": ["fill.mid"])";
    const QString once = plan("once.json", "{" + kits + "}");
    QCOMPARE(runCli({"build", once, path("round1.pcdx")}).exitCode, 0);
    const QString again = plan("again.json", R"({"imports": ["round1.pcdx"], )" + kits + "}");
    const CliRun run = runCli({"build", again, path("round2.pcdx")});
    QCOMPARE(run.exitCode, 0);
    // The space before the 2 keeps a count such as 12 from matching. Both builds need groove.mid
    // and fill.mid; if the imported pair were not recognised as the same items, the count would be
    // 4.
    QVERIFY2(run.out.contains(" 2 MIDI files, "), qPrintable(run.out.right(200)));
    // Checked against literal names first, because the next line compares the two files with each
    // other and would also pass if both were unreadable.
    QCOMPARE(midiEntryNames(path("round1.pcdx")), (QStringList{"groove.mid", "fill.mid"}));
    QCOMPARE(midiEntryNames(path("round2.pcdx")), midiEntryNames(path("round1.pcdx")));
}

// A stored item listed as " Loud.MID " is written as the window writes it: "Loud.mid".
void TestCliBuild::storedMidiNamedAsTheImportNamesThem()
{
    fixture::File loud;
    // The length 4 is given because the data starts with a zero byte, at which a plain string
    // literal would end.
    loud.midi = {{" Loud.MID ", fixture::midiFile(QByteArray("\0\xFF\x2F\0", 4))}};
    writeFile(path("loud.pcdx"), fixture::sealed(loud.build()));
    // The kit refers to no MIDI item, so the entry reaches the output through "imports" alone.
    const QString json =
        plan("loud.json", R"({"imports": ["loud.pcdx"], "kits": [{"name": "A"}]})");
    const CliRun run = runCli({"build", json, path("loud-out.pcdx")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(midiEntryNames(path("loud-out.pcdx")), QStringList{"Loud.mid"});
}

void TestCliBuild::refusedDescriptions_data()
{
    // Each message is only the start of the expected text, so that details the JSON parser adds
    // after "not JSON" stay out of the table.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("{") << "not JSON";
    QTest::newRow("MIDI on EXT TRIG1")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"10": {"midi": "fill.mid"}}}]})")
        << "kits[0].inputs.10.midi: MIDI goes on pads 1 to 9 only";
}

// These descriptions are refused while being read, so the line says "cannot read" and names the
// JSON file, where a bad sound or MIDI file gives "cannot build" and names the output.
void TestCliBuild::refusedDescriptions()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const CliRun run = runCli({"build", plan("refused.json", json), path("refused.pcdx")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.err.startsWith("kitwright-cli: cannot read " + path("refused.json") + ": " + message),
        qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(path("refused.pcdx")));
}

// One altered field has to yield two reports, which shows that verify goes on after the first
// problem.
void TestCliBuild::verifyReportsEachProblem()
{
    fixture::File f = fixture::sampleFile();
    QByteArray bytes = fixture::sealed(f.build());
    writeFile(path("good.pcdx"), bytes);
    QCOMPARE(runCli({"verify", "--", path("good.pcdx")}).exitCode, 0);
    // Written after sealing, and not sealed again, so the change also upsets the sum of the words.
    // The message speaks of entry 1 because it counts from one, while the fixture counts from
    // zero.
    fixture::setU32(bytes, int(f.sounAt) + 16 + 24, 100000); // sound 0 runs past the end
    writeFile(path("bad.pcdx"), bytes);
    const CliRun run = runCli({"verify", path("bad.pcdx")});
    QCOMPARE(run.exitCode, 1);
    // The sum is taken from the altered bytes and padded to eight hexadecimal digits with zeros,
    // as the message prints it.
    const QString sum = QStringLiteral("%1").arg(fixture::wordSum(bytes), 8, 16, QLatin1Char('0'));
    const QStringList lines = run.err.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{"kitwright-cli: damaged " + path("bad.pcdx") +
                                     ": the data of sound entry 1 lies outside the file",
                                 "kitwright-cli: damaged " + path("bad.pcdx") +
                                     ": the words sum to 0x" + sum + ", not 0xffffffff"}));
}

// A second build takes the converted sound from the cache (shown by altering the cached
// samples); `cache --clear` empties it, and the next build converts again.
void TestCliBuild::cachedSecondBuild()
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Gives the program an empty cache of its own, so that the user's real cache neither affects
    // the counts nor gets cleared below.
    env.insert("XDG_CACHE_HOME", home.path());
    const QString folder = home.path() + "/kitwright/conversions";
    auto cli = [&](const QStringList &args) {
        return runExecutable(QStringLiteral(KW_CLI_PATH), args, env);
    };
    // Lists the folder afresh on every call, since the entries change between the runs.
    auto entries = [&] { return QDir(folder).entryInfoList({"*.pcm"}, QDir::Files); };
    const QString json = plan("cached.json", R"({"kits": [{"name": "C", "inputs": {
        "1": {"sound1": "sub/kick.wav"}}}]})");
    QCOMPARE(cli({"build", json, path("cached1.pcdx")}).exitCode, 0);
    if (entries().isEmpty()) // the first run may only learn ffmpeg's version
        QCOMPARE(cli({"build", json, path("cached1.pcdx")}).exitCode, 0);
    // The description names one sound, so exactly one conversion may be stored, even if the build
    // ran twice.
    QCOMPARE(entries().size(), 1);
    const CliRun shown = cli({"cache"});
    QCOMPARE(shown.exitCode, 0);
    QVERIFY2(shown.out.startsWith(folder + "\n1 MiB used of 2048 MiB"), qPrintable(shown.out));

    // The last samples of the entry, inverted: only a build that reads the entry has them.
    QFile entry(entries()[0].filePath());
    QVERIFY(entry.open(QIODevice::ReadWrite));
    QByteArray bytes = entry.readAll();
    // Only the last 100 bytes change. The size and everything before them stay as they were, so
    // the entry can still be taken for a usable one.
    for (int i = bytes.size() - 100; i < bytes.size(); ++i)
        bytes[i] = char(~bytes[i]);
    // Reading moved the position to the end, so without seek(0) the write would append a second
    // copy.
    QVERIFY(entry.seek(0) && entry.write(bytes) == bytes.size());
    // Closing flushes the altered bytes to disk before another process reads them.
    entry.close();
    QCOMPARE(cli({"build", json, path("cached2.pcdx")}).exitCode, 0);
    const QByteArray fresh = readFile(path("cached1.pcdx"));
    const QByteArray cached = readFile(path("cached2.pcdx"));
    // Equal sizes with different bytes mean that the altered samples went into the build; a fresh
    // conversion would have given the first file again.
    QCOMPARE(cached.size(), fresh.size());
    QVERIFY(cached != fresh);

    const CliRun cleared = cli({"cache", "--clear"});
    QCOMPARE(cleared.exitCode, 0);
    QVERIFY(entries().isEmpty());
    QCOMPARE(cli({"build", json, path("cached3.pcdx")}).exitCode, 0);
    // Equality with the first build shows that the sound was converted again and also that the
    // same input gives the same bytes each time.
    QVERIFY(readFile(path("cached3.pcdx")) == fresh);
}

// The files named here do not exist and need not: the arguments are judged before any file is
// opened, which is why exit code 2 is expected and not 1.
void TestCliBuild::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("build alone") << QStringList{"build"};
    QTest::newRow("build one file") << QStringList{"build", "a.json"};
    QTest::newRow("build unknown option") << QStringList{"build", "--fast", "a.json", "b.pcdx"};
    QTest::newRow("build bad jobs") << QStringList{"build", "--jobs=many", "a.json", "b.pcdx"};
    QTest::newRow("verify option") << QStringList{"verify", "--deep", "a.pcdx"};
    QTest::newRow("verify alone") << QStringList{"verify"};
    QTest::newRow("verify two") << QStringList{"verify", "a", "b"};
    QTest::newRow("cache unknown option") << QStringList{"cache", "--all"};
    QTest::newRow("cache bad limit") << QStringList{"cache", "--limit=lots"};
}

void TestCliBuild::usage()
{
    QFETCH(QStringList, args);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, 2);
    // The usage text may follow another line, so it is searched for and not expected at the start.
    QVERIFY(run.err.contains("Usage: kitwright-cli"));
}

// Returns Qt Test's result, zero when all tests pass, which main() adds to its exit code.
int runBuildTests(int argc, char **argv)
{
    TestCliBuild test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_build.moc"
