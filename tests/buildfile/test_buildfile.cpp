// The BUILD.json reader on its own: what it reads into the kit state and the MIDI list, and
// what it refuses, naming the field.
#include "buildfile.h"
#include "contentfixture.h"
#include "testfiles.h"

#include <QtTest>

// Feeds short JSON descriptions to the build file reader and checks either the state it fills or
// the error it gives back. initTestCase writes the sound, MIDI and content files into a temporary
// directory before any other test runs, and the descriptions name them relative to that directory.
// The tests of accepted input compare the kits, the MIDI list and the preparations in the
// BuildFile; the refusals are rows of a table, matched on field and text together. One last test
// goes through the entry point that opens the description itself.
class TestBuildFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWhatAnImportReads();
    void stateIsAValue();
    void preparations();
    void refused_data();
    void refused();
    void missingFileLeftToTheChecks();
    void unreadableFile();

private:
    // Expected keys are compared as plain strings, so this has to give the spelling the reader
    // gives: absolute, cleaned and with native separators. The same helper names the files to
    // write.
    QString path(const QString &name) const
    {
        return QDir::toNativeSeparators(QDir::cleanPath(dir_.filePath(name)));
    }
    // Relative names in the JSON resolve against the temporary directory, not the working
    // directory. False means refused, with the reason in error.
    bool read(const QByteArray &json, BuildFile &build, BuildFileError &error) const
    {
        return readBuildDescription(json, QDir(dir_.path()), build, error);
    }

    // Shared by all tests and deleted with the object. Files stay from one test to the next, so
    // none.pcdx, none.json and gone.wav must not be written by any test: others count on their
    // absence.
    QTemporaryDir dir_;
};

void TestBuildFile::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Only read at generation: the reader checks that the file is there.
    QVERIFY(writeFile(path("clap.wav"), "RIFF"));
    QVERIFY(writeFile(path("fill.mid"), "MThd"));
    QVERIFY(writeFile(path("old.pcdx"), fixture::sampleFile().build()));
    // The same content as old.pcdx but for one kit name, so an import can stand beside the base
    // and still be told from it.
    fixture::File other = fixture::sampleFile();
    other.kits[0].name = "Other";
    QVERIFY(writeFile(path("other.pcdx"), other.build()));
    // The names try the listing's clean-up: " Loud.MID " is to lose its spaces and its extension
    // whatever the case, while "a.mid.x" keeps its inner ".mid".
    fixture::File loud;
    loud.midi = {{" Loud.MID ", QByteArray("MThd-loud")}, {"a.mid.x", QByteArray("MThd-x")}};
    QVERIFY(writeFile(path("loud.pcdx"), fixture::sealed(loud.build())));
}

// The base gives the preset kits, the base content file and the user kit limit, as importing
// it in the window does; the stored MIDI groups are listed as the import lists them, the
// latest import first; the pads follow the pad panel's rules.
void TestBuildFile::readsWhatAnImportReads()
{
    BuildFile build;
    BuildFileError error;
    QVERIFY2(read(R"({"base": "old.pcdx", "imports": ["loud.pcdx"],
        "kits": [{"name": "Rock", "inputs": {
          "1": {"sound1": "clap.wav", "sound2": "old.pcdx:U00001", "midi": "old.pcdx:I00001"},
          "10": {"sound1": {"key": "old.pcdx:U00000", "name": "Clap"}}}}],
        "midiList": ["fill.mid"]})",
                  build, error),
             qPrintable(error.field + ": " + error.text));
    const KitState &kits = build.kits;
    QCOMPARE(kits.presetKits.size(), 1);
    QCOMPARE(kits.presetKits[0].name, QStringLiteral("Factory"));
    QCOMPARE(kits.presetKits[0].pads[3].sound1Key, QString()); // nothing on that pad
    QCOMPARE(kits.baseContentPath, path("old.pcdx"));
    QCOMPARE(int(kits.maxUserKits), 49);
    // The base counts as an import too and comes first, so one entry under "imports" gives two
    // contents.
    QCOMPARE(kits.importedContents.size(), 2);
    QCOMPARE(kits.importedContents[0].path, path("old.pcdx"));
    QCOMPARE(kits.importedContents[1].path, path("loud.pcdx"));
    QCOMPARE(kits.importedContents[1].image.sourcePath, path("loud.pcdx"));

    QCOMPARE(kits.userKits.size(), 1);
    // Inputs are numbered from 1 in the JSON and pads from 0 here: input "1" is pads[0], input
    // "10" is pads[9].
    const PadRecord &pad = kits.userKits[0].pads[0];
    QCOMPARE(pad.sound1Key, path("clap.wav"));
    QCOMPARE(pad.sound1Name, QStringLiteral("clap"));
    // An item inside a content file is keyed by the file's path, a colon and the item's code. Its
    // name comes from the content file, whereas a plain sound file is named after itself without
    // the extension.
    QCOMPARE(pad.sound2Key, path("old.pcdx") + ":U00001");
    QCOMPARE(pad.sound2Name, QStringLiteral("rim shot"));
    QCOMPARE(pad.midiKey, path("old.pcdx") + ":I00001");
    QCOMPARE(pad.midiName, QStringLiteral("Shuffle"));
    // The description sets neither byte: both follow from what the pad holds and which input it
    // is. Input 10 below gets 127 where this one gets 100.
    QCOMPARE(int(pad.padByteA()), 100);
    QCOMPARE(int(pad.padByteB()), 2);
    const PadRecord &trigger = kits.userKits[0].pads[9];
    // The name given in the object form wins over the one stored with the item.
    QCOMPARE(trigger.sound1Name, QStringLiteral("Clap"));
    QCOMPARE(int(trigger.padByteA()), 127);
    QCOMPARE(int(trigger.padKind), 1);

    QStringList listed;
    // Each group becomes one line of "name=file" pairs. Only the last part of the key is kept, so
    // the expected text does not depend on the temporary path.
    for (const QVector<ListedItem> &group : build.midiList) {
        QStringList rows;
        for (const ListedItem &row : group)
            rows << row.name + "=" + QFileInfo(row.key).fileName();
        listed << rows.join(", ");
    }
    // Files named under "midiList" come after the groups of the imports. The base's internal
    // pattern used on pad 1 is not listed.
    QCOMPARE(listed,
             (QStringList{"Loud=loud.pcdx:U00000, a.mid.x=loud.pcdx:U00001",
                          "groove=old.pcdx:U00000, fill=old.pcdx:U00001", "fill=fill.mid"}));
}

// Two reads of one description give equal states; a copy that changes stops being equal and
// leaves the original as it was.
void TestBuildFile::stateIsAValue()
{
    const QByteArray json = R"({"base": "old.pcdx", "imports": ["other.pcdx"],
        "kits": [{"name": "A", "inputs": {"2": {"sound1": "clap.wav"}}}]})";
    BuildFile first;
    BuildFile second;
    BuildFileError error;
    QVERIFY(read(json, first, error));
    QVERIFY(read(json, second, error));
    QVERIFY(first.kits == second.kits);

    KitState copy = first.kits;
    QVERIFY(copy == first.kits);
    // The change is made deep inside, in one pad's name, to show that equality reaches that far
    // and that the copy shares nothing visible with its original.
    copy.userKits[0].pads[1].sound1Name = QStringLiteral("other");
    QVERIFY(copy != first.kits);
    QCOMPARE(first.kits.userKits[0].pads[1].sound1Name, QStringLiteral("clap"));

    // Start again from an equal copy, so that each inequality rests on a single change.
    copy = first.kits;
    copy.importedContents[1].image.midi.entries[0].dataLength += 1;
    QVERIFY(copy != first.kits);
    copy = first.kits;
    copy.maxUserKits = 20;
    QVERIFY(copy != first.kits);
}

void TestBuildFile::refused_data()
{
    // The message is only the beginning of what is expected. A row ending in "bad key: " or "base:
    // " fixes the field and leaves the rest of the wording free.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message");
    QTest::newRow("not JSON") << QByteArray("{") << "not JSON";
    QTest::newRow("unknown top field") << QByteArray(R"({"kitz": []})") << "kitz: unknown field";
    QTest::newRow("unknown kit field") << QByteArray(R"({"kits": [{"name": "A", "colour": 1}]})")
                                       << "kits[0].colour: unknown field";
    QTest::newRow("unknown reference field")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"1": {"sound1": {"key": "clap.wav",
           "nom": "x"}}}}]})")
        << "kits[0].inputs.1.sound1.nom: unknown field";
    // Cleaning a path drops its trailing slash, which would leave "x.pcdx:I00001", the spelling of
    // an internal item.
    QTest::newRow("a file that reads as a content item")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"2": {"midi": "x.pcdx:I00001/"}}}]})")
        << "kits[0].inputs.2.midi: bad key: ";
    QTest::newRow("input 0") << QByteArray(R"({"kits": [{"name": "A", "inputs": {"0": {}}}]})")
                             << "kits[0].inputs.0: input out of range (1 to 15)";
    QTest::newRow("input 16") << QByteArray(R"({"kits": [{"name": "A", "inputs": {"16": {}}}]})")
                              << "kits[0].inputs.16: input out of range (1 to 15)";
    QTest::newRow("MIDI on EXT TRIG1")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"10": {"midi": "fill.mid"}}}]})")
        << "kits[0].inputs.10.midi: MIDI goes on pads 1 to 9 only";
    QTest::newRow("second sound on EXT TRIG1")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"10": {"sound1": "clap.wav",
           "sound2": "clap.wav"}}}]})")
        << "kits[0].inputs.10.sound2: a second sound goes on pads 1 to 9 only";
    QTest::newRow("second sound alone")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"1": {"sound2": "clap.wav"}}}]})")
        << "kits[0].inputs.1.sound2: a second sound needs sound1";
    // The file exists in the directory, but a content file counts only once it is the base or an
    // import.
    QTest::newRow("content file not imported")
        << QByteArray(
               R"({"kits": [{"name": "A", "inputs": {"1": {"sound1": "old.pcdx:U00000"}}}]})")
        << "kits[0].inputs.1.sound1: bad key: ";
    // U00001 is accepted in readsWhatAnImportReads, so this is the first index past the end.
    QTest::newRow("stored index beyond")
        << QByteArray(R"({"base": "old.pcdx", "kits": [{"name": "A", "inputs":
           {"1": {"sound1": "old.pcdx:U00002"}}}]})")
        << "kits[0].inputs.1.sound1: bad key: ";
    QTest::newRow("internal item of an import")
        << QByteArray(R"({"base": "old.pcdx", "imports": ["other.pcdx"], "kits": [{"name": "A",
           "inputs": {"1": {"sound1": "other.pcdx:I00001"}}}]})")
        << "kits[0].inputs.1.sound1: bad key: internal items are those of the base file only";
    // The very file that serves as base in other rows: its internal items are closed to a
    // description that merely imports it.
    QTest::newRow("internal item without a base")
        << QByteArray(R"({"imports": ["old.pcdx"], "kits": [{"name": "A",
           "inputs": {"1": {"sound1": "old.pcdx:I00001"}}}]})")
        << "kits[0].inputs.1.sound1: bad key: internal items are those of the base file only";
    QTest::newRow("internal index beyond")
        << QByteArray(R"({"base": "old.pcdx", "kits": [{"name": "A",
           "inputs": {"1": {"midi": "old.pcdx:I00002"}}}]})")
        << "kits[0].inputs.1.midi: bad key: ";
    QTest::newRow("missing base") << QByteArray(R"({"base": "none.pcdx"})") << "base: ";
    QTest::newRow("bad kit name") << QByteArray(R"({"kits": [{"name": "!"}]})")
                                  << "kits[0].name: must be a kit name";
    QTest::newRow("no kits") << QByteArray(R"({})") << "kits: no drum kit";
    QTest::newRow("midiList entry") << QByteArray(R"({"kits": [{"name": "A"}], "midiList": [3]})")
                                    << "midiList[0]: must be a key string";
    QTest::newRow("prepare not an object")
        << QByteArray(R"({"kits": [{"name": "A"}], "prepare": true})")
        << "prepare: must be an object";
    QTest::newRow("prepare threshold")
        << QByteArray(R"({"kits": [{"name": "A"}], "prepare": {"thresholdDb": -5}})")
        << "prepare.thresholdDb: not a whole number from -90 to -10";
    QTest::newRow("prepare unknown field")
        << QByteArray(R"({"kits": [{"name": "A"}], "prepare": {"trim": true}})")
        << "prepare.trim: unknown field";
    // An empty object is enough to be refused; it need not ask for anything.
    QTest::newRow("prepare on a MIDI file")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {"1": {"midi": {"key": "fill.mid",
           "prepare": {}}}}}]})")
        << "kits[0].inputs.1.midi.prepare: only sounds are prepared";
    QTest::newRow("prepare on a stored sound")
        << QByteArray(R"({"base": "old.pcdx", "kits": [{"name": "A", "inputs": {"1": {"sound1":
           {"key": "old.pcdx:U00000", "prepare": {"trimStart": true}}}}}]})")
        << "kits[0].inputs.1.sound1.prepare: only sound files are prepared";
    // The error names the later of the two references, input 2.
    QTest::newRow("two preparations of one file")
        << QByteArray(R"({"kits": [{"name": "A", "inputs": {
           "1": {"sound1": {"key": "clap.wav", "prepare": {"trimStart": true}}},
           "2": {"sound1": {"key": "clap.wav", "prepare": {"normalize": true}}}}}]})")
        << "kits[0].inputs.2.sound1.prepare: differs from another reference to the same file";
    // The second entry is valid, so the index in the message shows which one was refused.
    QTest::newRow("internal pattern listed")
        << QByteArray(R"({"base": "old.pcdx", "kits": [{"name": "A"}],
           "midiList": ["old.pcdx:I00000", "fill.mid"]})")
        << "midiList[0]: internal patterns cannot be listed";
}

// The top's preparation is every sound's; a reference's own takes the fields it leaves out from
// the top, wherever the top stands in the file.
void TestBuildFile::preparations()
{
    QVERIFY(writeFile(path("kick.wav"), "RIFF"));
    BuildFile build;
    BuildFileError error;
    QVERIFY2(read(R"({"kits": [{"name": "A", "inputs": {
                 "1": {"sound1": {"key": "kick.wav", "prepare": {"normalize": false}},
                       "sound2": "clap.wav"},
                 "2": {"sound1": {"key": "kick.wav", "name": "K2"}}}}],
                 "prepare": {"trimStart": true, "thresholdDb": -40, "normalize": true}})",
                  build, error),
             qPrintable(error.field + ": " + error.text));
    SoundPreparation top;
    top.trimStart = true;
    top.thresholdDb = -40;
    top.normalize = true;
    // kick.wav sets only "normalize", so it keeps trimStart and the threshold of -40 from the top.
    SoundPreparation kick = top;
    kick.normalize = false;
    QVERIFY(build.prepare == top);
    QVERIFY(build.preparationOf(path("clap.wav")) == top);
    // Input 2 names kick.wav without a preparation of its own. That does not conflict with input
    // 1: the file keeps the one given there.
    QVERIFY(build.preparationOf(path("kick.wav")) == kick);

    // Without "prepare" nothing is prepared.
    QVERIFY(read(R"({"kits": [{"name": "A", "inputs": {"1": {"sound1": "clap.wav"}}}]})", build,
                 error));
    // The same BuildFile is read into again, so this also shows that the earlier preparation of
    // clap.wav does not linger.
    QVERIFY(!build.preparationOf(path("clap.wav")).isActive());
}

// A file that is not there is read as its absolute path: the export's checks name it with its
// kit and input, beside every other problem.
void TestBuildFile::missingFileLeftToTheChecks()
{
    BuildFile build;
    BuildFileError error;
    QVERIFY(read(R"({"kits": [{"name": "A", "inputs": {"2": {"sound1": "gone.wav"}}}]})", build,
                 error));
    QCOMPARE(build.kits.userKits.size(), 1);
    // Unlike a missing base, which is refused at once, a missing sound still gets its key and its
    // name.
    QCOMPARE(build.kits.userKits[0].pads[1].sound1Key, path("gone.wav"));
    QCOMPARE(build.kits.userKits[0].pads[1].sound1Name, QStringLiteral("gone"));
}

void TestBuildFile::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    BuildFile build;
    BuildFileError error;
    QVERIFY(!read(json, build, error));
    // An error about the whole text, such as "not JSON", has no field and is shown without the
    // "field: " part.
    const QString shown = error.field.isEmpty() ? error.text : error.field + ": " + error.text;
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
}

void TestBuildFile::unreadableFile()
{
    BuildFile build;
    BuildFileError error;
    QVERIFY(!readBuildFile(path("none.json"), build, error));
    // The failure comes before any JSON is read, so there is no field to name.
    QCOMPARE(error.field, QString());
    QVERIFY2(error.text.startsWith("cannot open the file: "), qPrintable(error.text));
}

// Supplies main(), so these tests run as a program of their own.
QTEST_MAIN(TestBuildFile)
#include "test_buildfile.moc"
