// kitwright-cli info, run as the real program on files in a temporary directory.
#include "clirun.h"
#include "contentfixture.h"
#include "testfiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

namespace {

// Returns the full path, or an empty one when writing failed. The inner call needs "::" because
// this function hides the global one of the same name.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    return ::writeFile(path, bytes) ? path : QString();
}

} // namespace

// Checks the info command in both its views, plain text and --json, against content files built in
// memory. Each test takes sampleFile(), changes the fields it is about, builds the bytes, usually
// seals them so that the checksum is right, writes them to a temporary directory and compares what
// the program prints. Expected offsets and names come from that sample, so a change to it reaches
// many tests here.
class TestCliInfo : public QObject {
    Q_OBJECT

private slots:
    void textOfValidFile();
    void jsonOfValidFile();
    void textOfUnusualFile();
    void namesWithPercentSigns();
    void jsonOfParaEntryAtAnotherChunk();
    void unsealedFile();
    void invalidFiles_data();
    void invalidFiles();
    void missingFile();
    void wrongUsage_data();
    void wrongUsage();
};

void TestCliInfo::textOfValidFile()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "pad-content.pcdx", sealed(sampleFile().build()));
    const CliRun run = runCli({"info", path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    for (const QString &text :
         {QString("correct (the file sums to 0xffffffff)"), QString("Preset kit 1: Factory"),
          QString("User kit 1: My Kit"), QString("Kick 1 (internal 0)"),
          QString("Shuffle (internal 1)"), QString("clap (user 0)"), QString("rim shot (user 1)"),
          QString("fill.mid (user 1)"), QString("FOOT SW2"), QString("Hi-Hat (internal 2)"),
          QString("Rock Beat"), QString("0.005")}) // 480 bytes of 48 kHz 16-bit sound
        QVERIFY2(run.out.contains(text), qPrintable(text + " missing in:\n" + run.out));
    // Counted, because contains() could not tell one occurrence from two.
    QCOMPARE(run.out.count("EXT TRIG3"), 2);
}

// Pins the key names and value types of the JSON view, which other programs may parse.
void TestCliInfo::jsonOfValidFile()
{
    QTemporaryDir dir;
    File f = sampleFile();
    const QString path = writeFile(dir, "a.pcdx", sealed(f.build()));
    // The option follows the path here and precedes it in unsealedFile(); both orders must work.
    const CliRun run = runCli({"info", path, "--json"});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root["valid"].toBool(), true);
    QCOMPARE(root["error"].toString(), QString());
    QCOMPARE(root["checksumOk"].toBool(), true);
    const QJsonObject chunks = root["chunks"].toObject();
    // QJsonObject::keys() is sorted, so this does not depend on the order of the chunks in the
    // file.
    QCOMPARE(chunks.keys(), (QStringList{"INTE", "MIDI", "PARA", "SKIT", "SOUN"}));
    QCOMPARE(chunks["SKIT"].toObject()["offset"].toInt(), int(f.skitAt));
    // A fixed part of 79 bytes plus 1360 for each of the two kits, 2799 in all.
    QCOMPARE(chunks["SKIT"].toObject()["length"].toInt(), 79 + 2 * 1360);
    QCOMPARE(chunks["PARA"].toObject()["length"].toInt(), 16);
    QCOMPARE(root["internalMidi"].toArray().toVariantList(),
             (QVariantList{"Rock Beat", "Shuffle"}));
    QCOMPARE(root["internalSounds"].toArray().size(), 3);
    const QJsonArray kits = root["kits"].toArray();
    QCOMPARE(kits.size(), 2);
    QCOMPARE(kits[0].toObject()["name"].toString(), QString("Factory"));
    QCOMPARE(kits[0].toObject()["preset"].toBool(), true);
    QCOMPARE(kits[1].toObject()["preset"].toBool(), false);
    const QJsonArray pads = kits[0].toObject()["pads"].toArray();
    QCOMPARE(pads.size(), 15);
    // References are given as raw numbers. Bit 15 marks a user entry and the rest is its index, so
    // 0x8001 is user sound 1, which the text view prints as "(user 1)".
    QCOMPARE(pads[1].toObject()["sound1"].toInt(), 0x8000);
    QCOMPARE(pads[1].toObject()["sound2"].toInt(), 0x8001);
    QCOMPARE(pads[0].toObject()["midi"].toInt(), 1);
    QCOMPARE(pads[2].toObject()["midi"].toInt(), 0xFFFF);
    const QJsonArray midi = root["midi"].toArray();
    QCOMPARE(midi.size(), 2);
    QCOMPARE(midi[1].toObject()["name"].toString(), QString("fill.mid"));
    // The second song starts where the first ends: 80 + 26 = 106, with the first one's numbers as
    // namesWithPercentSigns() expects them.
    QCOMPARE(midi[1].toObject()["offset"].toInt(), 106);
    QCOMPARE(midi[1].toObject()["length"].toInt(), 34);
    const QJsonArray sounds = root["sounds"].toArray();
    QCOMPARE(sounds[0].toObject()["name"].toString(), QString("clap"));
    QCOMPARE(sounds[0].toObject()["length"].toInt(), 96);
}

// References to entries that do not exist and a misdirected PARA entry are shown as such, with
// exit code 0; they do not make the file invalid.
void TestCliInfo::textOfUnusualFile()
{
    File f = sampleFile();
    f.soundNames[0] = "Twenty chars exactly"; // the longest name a field holds
    f.kits[0].pads[2].sound1 = 0x8002;        // past the two user sounds
    f.kits[0].pads[2].sound2 = 3;             // past the three internal sounds
    f.kits[0].pads[2].midi = 0x8000;
    QByteArray bytes = f.build();
    // The offset field follows a four-byte tag, at byte 36. The patch comes after build() and
    // before sealed(), so the checksum covers it and stays correct.
    setU32(bytes, 16 + 16 + 4, f.inteAt); // the PARA entry names the INTE chunk
    QTemporaryDir dir;
    const QString path = writeFile(dir, "odd.pcdx", sealed(bytes));
    const CliRun run = runCli({"info", path});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split('\n');

    QVERIFY2(run.out.contains(
                 QRegularExpression(QString("PARA +%1 +\\(no PARA chunk there\\)").arg(f.inteAt))),
             qPrintable(run.out));
    QVERIFY(run.out.contains("PARA default, 16 bytes"));

    // In the preset kit's table every MIDI cell starts under the "MIDI" caption.
    const int table = lines.indexOf(QRegularExpression(".*Preset kit 1: Factory"));
    // Must hold before the lines below are used: with -1, table + 1 would silently pick the first
    // line of the output.
    QVERIFY(table >= 0);
    // The caption follows the title and pad 1 follows the caption, so pad n is at table + 1 + n.
    // value() gives an empty string past the end, which fails a comparison instead of crashing.
    const QString caption = lines.value(table + 1);
    const int midiColumn = caption.indexOf("MIDI");
    QVERIFY(midiColumn > 0);
    const QStringList expected{"Shuffle (internal 1)", "none", "groove.mid (user 0)"};
    for (int i = 0; i < expected.size(); ++i) {
        const QString row = lines.value(table + 2 + i);
        // Comparing the whole rest of the row checks the column and also that nothing follows the
        // cell. The 33 characters of "Twenty chars exactly (internal 0)" would push it to the
        // right if the columns did not widen.
        QVERIFY2(row.mid(midiColumn) == expected[i], qPrintable(caption + "\n" + row));
    }
    const QString pad1 = lines.value(table + 2);
    QVERIFY(pad1.contains("Twenty chars exactly (internal 0)"));
    const QString pad3 = lines.value(table + 4);
    QVERIFY(pad3.contains("user 2 (no such entry)"));
    QVERIFY(pad3.contains("internal 3 (no such name)"));
    // Pad 3 has a long text in its first sound cell, so this shows that the second column lines up
    // as well.
    QCOMPARE(pad3.indexOf("internal 3"), caption.indexOf("Sound 2"));
}

// Stored names print as they are in both views, "%" and digits included.
void TestCliInfo::namesWithPercentSigns()
{
    // QString::arg() replaces markers such as %1 wherever they stand, so a name inserted by one
    // call could be altered by the next.
    File f = sampleFile();
    f.soundNames[0] = "Rim %2 shot";
    f.midiNames[1] = "%1 %2 %3";
    f.sounds[0].name = "100%3 kick";
    f.midi[0].name = "50% %9.mid";
    f.kits[0].name = "Kit %1";
    // Makes a pad refer to user song 0, so that its name appears in a kit table too and not only
    // in the song list.
    f.kits[1].pads[3].midi = 0x8000;
    QTemporaryDir dir;
    const QString path = writeFile(dir, "percent.pcdx", sealed(f.build()));
    const CliRun run = runCli({"info", path});
    QCOMPARE(run.exitCode, 0);
    for (const QString &text : {QString("Rim %2 shot (internal 0)"),
                                QString("%1 %2 %3 (internal 1)"), QString("100%3 kick (user 0)"),
                                QString("50% %9.mid (user 0)"), QString("Preset kit 1: Kit %1"),
                                QString("     0  Rim %2 shot\n"), QString("     1  %1 %2 %3\n")})
        QVERIFY2(run.out.contains(text), qPrintable(text + " missing in:\n" + run.out));
    // The duration follows from the length: 96 bytes at 96000 bytes per second are 0.001 seconds.
    QVERIFY2(run.out.contains(QRegularExpression("\n +0  100%3 kick +96 +96 +0\\.001\n")),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QRegularExpression("\n +0  50% %9\\.mid +80 +26\n")),
             qPrintable(run.out));

    const CliRun json = runCli({"info", path, "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root["internalSounds"].toArray()[0].toString(), QString("Rim %2 shot"));
    QCOMPARE(root["sounds"].toArray()[0].toObject()["name"].toString(), QString("100%3 kick"));
    QCOMPARE(root["midi"].toArray()[0].toObject()["name"].toString(), QString("50% %9.mid"));
    QCOMPARE(root["kits"].toArray()[0].toObject()["name"].toString(), QString("Kit %1"));
}

// A PARA entry that names another chunk: both views say that no PARA chunk is there.
void TestCliInfo::jsonOfParaEntryAtAnotherChunk()
{
    File f = sampleFile();
    QByteArray bytes = f.build();
    setU32(bytes, 16 + 16 + 4, f.inteAt);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "odd.pcdx", sealed(bytes));
    const CliRun json = runCli({"info", path, "--json"});
    QCOMPARE(json.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    // PARA is missing from the chunks, yet the directory below still reports the offset its entry
    // holds, the same as that of INTE.
    QCOMPARE(root["chunks"].toObject().keys(), (QStringList{"INTE", "MIDI", "SKIT", "SOUN"}));
    QCOMPARE(root["directory"].toObject()["PARA"].toInt(), int(f.inteAt));
    QCOMPARE(root["directory"].toObject()["INTE"].toInt(), int(f.inteAt));
    // The default of true makes a missing key fail; with the usual default of false it would pass
    // unnoticed. Other tests here do the same.
    QCOMPARE(root["paraFound"].toBool(true), false);
    QCOMPARE(root["paraLength"].toInt(), 16);

    const CliRun text = runCli({"info", path});
    QVERIFY(text.out.contains("(no PARA chunk there)"));
    QVERIFY(text.out.contains("PARA default, 16 bytes"));
}

// A wrong checksum is reported but does not make the file invalid, so both views end with 0.
void TestCliInfo::unsealedFile()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "unsealed.pcdx", sampleFile().build());
    const CliRun text = runCli({"info", path});
    QCOMPARE(text.exitCode, 0);
    // The sum is computed from a second build of the sample, which must give the same bytes as the
    // file written above. It is padded to eight hex digits.
    QVERIFY2(text.out.contains(QString("WRONG (the file sums to 0x%1, not 0xffffffff)")
                                   .arg(wordSum(sampleFile().build()), 8, 16, QChar('0'))),
             qPrintable(text.out));
    const CliRun json = runCli({"info", "--json", path});
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object()["checksumOk"].toBool(true), false);
}

void TestCliInfo::invalidFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray file = sealed(sampleFile().build());
    QByteArray version = file;
    // The checksum is not renewed after this change. That alone does not get a file refused, as
    // unsealedFile() shows, so the version has to be the reason.
    version[6] = 2;
    QTest::newRow("version 2") << version << "version 2";
    QTest::newRow("too short") << file.left(10) << "16";
    File elevenEntries = sampleFile();
    // The sample has five directory entries; six more make 11.
    for (int i = 0; i < 6; ++i)
        elevenEntries.directoryTags.append("XTRA");
    QTest::newRow("11 directory entries") << elevenEntries.build() << "11 entries";
    // 30 preset kits and 21 user kits, one more in total than the 50 the message names.
    File tooManyKits;
    tooManyKits.presetKits = 30;
    for (int k = 0; k < 51; ++k)
        tooManyKits.kits.append(Kit{"K", {}});
    QTest::newRow("51 kits") << tooManyKits.build() << "50";
    // One missing byte is enough: the last sound then ends just past the end of the file.
    QTest::newRow("truncated sound data") << file.left(file.size() - 1) << "outside the file";
}

// In the text view an error is a single line on the error stream that names the file and the
// reason. With --json the reason is in the object on standard output, and the exit code is 1 in
// both.
void TestCliInfo::invalidFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = writeFile(dir, "bad.pcdx", bytes);
    const CliRun run = runCli({"info", path});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(path) && run.err.contains(reason), qPrintable(run.err));

    const CliRun json = runCli({"info", path, "--json"});
    QCOMPARE(json.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root["valid"].toBool(true), false);
    QVERIFY(root["error"].toString().contains(reason));
    QVERIFY(root["kits"].toArray().isEmpty());
    // The real size on disk is reported even if the file is too short to be read, such as the one
    // of 10 bytes.
    QCOMPARE(root["size"].toInt(), bytes.size());
    // Only chunks that were found and read are reported, never the lengths of unread ones.
    const QJsonObject chunks = root["chunks"].toObject();
    for (const QString &tag : chunks.keys())
        QVERIFY2(chunks[tag].toObject()["length"].toInt() > 8, qPrintable(tag));
}

void TestCliInfo::missingFile()
{
    QTemporaryDir dir;
    const CliRun json = runCli({"info", dir.filePath("missing.pcdx"), "--json"});
    QCOMPARE(json.exitCode, 1);
    const QJsonObject root = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(root["valid"].toBool(true), false);
    // A file that could not be opened has no size, so the key is left out rather than set to 0.
    QVERIFY(!root.contains("size"));
}

void TestCliInfo::wrongUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no file") << QStringList{"info"};
    QTest::newRow("only --json") << QStringList{"info", "--json"};
    QTest::newRow("two files") << QStringList{"info", "a.pcdx", "b.pcdx"};
    QTest::newRow("unknown option") << QStringList{"info", "a.pcdx", "--xml"};
}

// None of the named files exists, so status 2 instead of 1 shows that the arguments are judged
// before a file is opened.
void TestCliInfo::wrongUsage()
{
    QFETCH(QStringList, args);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.contains("Usage: kitwright-cli info"));
}

// Returns the result of qExec(), 0 when every test passed.
int runInfoTests(int argc, char **argv)
{
    TestCliInfo test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_info.moc"
