// Generation: golden files, the round trip back into kits, the messages of every failure.
#include "contentchecksum.h"
#include "contentreader.h"
#include "contentverify.h"
#include "generationfixture.h"
#include "generator.h"
#include "kitcode.h"
#include "kitimage.h"
#include "midisection.h"
#include "soundsection.h"
#include "storeditem.h"

#include <QtTest>

#include <memory>

using namespace genfixture;

namespace {

// Drives whole runs of the content generator against small files built in a temporary folder, then
// checks the written bytes, the references left in the kits and the messages shown. The set-up
// helpers fill a Run with WAV files, imported content files, kits and a MIDI list; Run::generate()
// passes them to generateContentFile(), and importContent() reads the result back for comparison.
// Imports must come before the run, because kits name embedded items by the path of an imported
// file plus a suffix such as ":U00001". Several tests put in their own converter or check function
// to force a failure or to change files in the middle of a run.
const QString kCorpus = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) + QStringLiteral("/midi/");

// Reads a content file the way the tests need it as input or as a result to look at. A file that
// does not read ends the whole test program through qFatal, so files that are meant to be damaged
// have to be damaged after they were imported.
ImportedContent importContent(const QString &path)
{
    ImportedContent content;
    content.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !readContent(content.image, &file))
        qFatal("fixture content file does not read");
    content.image.sourcePath = path;
    return content;
}

// The base file of the golden runs: internal names, one preset kit using its own items and
// internal ones, two MIDI files and two sounds, and a PARA chunk longer than the default.
fixture::File baseFixture()
{
    fixture::File f = fixture::sampleFile();
    // These 23 bytes become the PARA contents. With the 8 bytes of chunk header the round trip
    // expects 31 bytes copied, so INTE starts at 72 + 31 = 103 in the output.
    f.paraBytes = QByteArray("device parameters 24 by");
    f.presetKits = 1;
    return f;
}

// Writes the base file, imports it, and makes its preset kits the preset kits.
QString setUpBase(Run &run)
{
    const QString path = run.path(QStringLiteral("base.pcdx"));
    writeFile(path, baseFixture().build());
    run.imported.append(importContent(path));
    // The reference points into the last element of run.imported. It stays good here because the
    // loop appends only to presetKits; appending to run.imported while it is in use could move the
    // element.
    const ContentImage &image = run.imported.last().image;
    for (int j = 0; j < image.skit.presetCount; ++j)
        run.presetKits.append(kitFromImage(image, presetKitCode(j)));
    run.basePath = path;
    return path;
}

// The three files differ in seed and length, so a mixed-up sound shows in the output. The hat has
// 241 samples, which is 482 bytes of PCM and no whole number of 32-bit words; the other two are
// 960 and 1920 bytes.
void writeWavs(Run &run)
{
    writeFile(run.path(QStringLiteral("kick.wav")), wavFile(480, 1));
    writeFile(run.path(QStringLiteral("snare.wav")), wavFile(960, 2));
    writeFile(run.path(QStringLiteral("hat.wav")), wavFile(241, 3));
}

// No base file: library sounds (one used twice), an internal sound of an imported file that is
// not the base (nothing to resolve it against), a library MIDI file on a pad and one only in
// the list.
void setUpNoBase(Run &run)
{
    writeWavs(run);
    const QString other = run.path(QStringLiteral("other.pcdx"));
    writeFile(other, fixture::sampleFile().build());
    run.imported.append(importContent(other));
    KitRecord rock = newKitRecord(QStringLiteral("Rock"));
    setSound1(rock, 0, QStringLiteral("Kick"), run.path(QStringLiteral("kick.wav")));
    setSound2(rock, 0, QStringLiteral("Snare"), run.path(QStringLiteral("snare.wav")));
    // The same path under another name: items are told apart by path, so this pad has to share the
    // item of pad 0 and keep that item's name.
    setSound1(rock, 1, QStringLiteral("Kick again"), run.path(QStringLiteral("kick.wav")));
    setSound1(rock, 2, QStringLiteral("Internal"), other + QStringLiteral(":I00001"));
    setSound1(rock, 9, QStringLiteral("Hat"), run.path(QStringLiteral("hat.wav")));
    setMidi(rock, 0, QStringLiteral("Scale"),
            kCorpus + QStringLiteral("jazz__test-c-major-scale.mid"));
    run.userKits = {rock, newKitRecord(QStringLiteral("Empty"))};
    // The first entry repeats the pad's file and must not become a second item. The second has
    // spaces around its name and after its path, and its ending is in upper case; the run still
    // has to find the file and store the name as "Two Tracks.mid".
    run.midiList = {
        {{QStringLiteral("Scale"), kCorpus + QStringLiteral("jazz__test-c-major-scale.mid")},
         {QStringLiteral(" Two Tracks.MID "),
          kCorpus + QStringLiteral("jazz__test-2-tracks-type-1.mid ")}}};
}

// A base file whose PARA and INTE are copied: its preset kit, a user kit with embedded and
// library sounds, internal sounds and patterns, an embedded MIDI item on a pad, the base's
// other MIDI item and a library file only in the list, and a preset group that is skipped.
void setUpWithBase(Run &run)
{
    // The base comes first because its path is the front part of the keys below. Its preset kit
    // also takes the first item numbers: it uses both embedded sounds, so the kick from the
    // library becomes item 2.
    const QString base = setUpBase(run);
    writeWavs(run);
    KitRecord mine = newKitRecord(QStringLiteral("Mine"));
    setSound1(mine, 0, QStringLiteral("Rim"), base + QStringLiteral(":U00001"));
    setSound2(mine, 0, QStringLiteral("Kick"), run.path(QStringLiteral("kick.wav")));
    setSound1(mine, 1, QStringLiteral("Hat (internal)"), base + QStringLiteral(":I00002"));
    // The base names three internal sounds, so I00002 is the last that resolves and I00003 is the
    // first that does not. The run still succeeds and the pad gets 0xFFFF.
    setSound1(mine, 2, QStringLiteral("Beyond"), base + QStringLiteral(":I00003"));
    setSound1(mine, 14, QStringLiteral("Clap"), base + QStringLiteral(":U00000"));
    setMidi(mine, 2, QStringLiteral("Groove"), base + QStringLiteral(":U00000"));
    setMidi(mine, 3, QStringLiteral("Shuffle"), base + QStringLiteral(":I00001"));
    run.userKits = {mine};
    // The first group begins with an internal pattern, which ends the group for the writer, so
    // "never" must not reach the file. In the second group U00001 is new and the scale is a
    // library file, which makes three MIDI items together with the pad's U00000.
    run.midiList = {
        {{QStringLiteral("Rock Beat"), base + QStringLiteral(":I00000")},
         {QStringLiteral("never"), kCorpus + QStringLiteral("jzzsmf__4.mid")}},
        {{QStringLiteral("fill.mid"), base + QStringLiteral(":U00001")},
         {QStringLiteral("Scale"), kCorpus + QStringLiteral("jazz__test-c-major-scale.mid")}}};
}

// KW_GOLDEN_DIR is a string literal given at compile time and joined to "/" by the preprocessor
// stage of the compiler, so the golden files do not depend on the working directory.
QString goldenPath(const QString &name)
{
    return QStringLiteral(KW_GOLDEN_DIR "/") + name;
}

} // namespace

// Qt Test calls the private slots as test functions, in the order of their declaration, and feeds
// each row of a _data slot to the slot of the same name without that ending. The class is declared
// in a source file, so the moc output has to be included at the end of it. A test that generates
// makes its own Run and so has its own temporary folder.
class TestGeneration : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void roundTripKeepsKitsAndPads();
    void referencesAndItems();
    void namesKeepTheirBytes();
    void storedMidiNames_data();
    void storedMidiNames();
    void progressValues_data();
    void progressValues();
    void failures_data();
    void failures();
    void embeddedSoundNotImported();
    void parallelMatchesSequential();
    void largeCopiesSideBySide();
    void firstFailureInItemOrder();
    void everyProblemListedWithItsPlace();
    void replaceExisting();
    void failedRunLeavesExistingFile();
    void failedRenameKeepsNewFile();
    void chosenPathNotAFile();
    void referencedFileReadOnly();
    void baseOnlyTheReaderAccepts();
    void listedMidiFileChangedOnDisk();
};

// The first column picks the set-up helper and the second names the golden file. Any set-up value
// other than "nobase" selects the set-up with a base.
void TestGeneration::golden_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("file");
    QTest::newRow("no base") << "nobase"
                             << "nobase.pcdx";
    QTest::newRow("base copied") << "base"
                                 << "base.pcdx";
}

// Compares a whole output file with a stored one. The set-ups use the real converter and fixed
// input, so each byte, names, order and checksum included, has to come out the same on every run.
void TestGeneration::golden()
{
    QFETCH(QString, setUp);
    QFETCH(QString, file);
    Run run;
    if (setUp == QLatin1String("nobase"))
        setUpNoBase(run);
    else
        setUpWithBase(run);
    const QString out = run.path(QStringLiteral("out.pcdx"));
    const GenerationResult result = run.generate(out);
    QVERIFY2(result.ok, qPrintable(run.reporter.texts().join(" | ")));
    QVERIFY(run.reporter.messages.isEmpty());
    const QByteArray bytes = readFile(out);
    // The 32-bit words of a finished file, its checksum included, add up to all ones. This is
    // worked out by the fixture's own sum, so it does not rest on the verifier called next.
    QCOMPARE(fixture::wordSum(bytes), 0xFFFFFFFFu);
    QVERIFY(verifyContentFile(out));
    // With KW_UPDATE_GOLDEN set, the output replaces the golden file before it is read, so the
    // comparison below then holds by itself. The checks above return on failure, so a file that
    // does not verify is never stored as golden.
    if (qEnvironmentVariableIsSet("KW_UPDATE_GOLDEN"))
        writeFile(goldenPath(file), bytes);
    const QByteArray golden = readFile(goldenPath(file));
    // readFile() gives an empty array when there is nothing to read, so a golden file that is not
    // there shows up here and not as a difference in size.
    QVERIFY(!golden.isEmpty());
    QCOMPARE(bytes.size(), golden.size());
    QVERIFY(bytes == golden);
}

// Writes a file from a base, reads it back and compares each kit and pad field. The generator
// writes the references it assigns into the kits of the Run, so the kits after the run are what
// the file should hold, references included.
void TestGeneration::roundTripKeepsKitsAndPads()
{
    Run run;
    setUpWithBase(run);
    const QString out = run.path(QStringLiteral("out.pcdx"));
    QVERIFY(run.generate(out).ok);
    const ImportedContent back = importContent(out);
    const ContentImage &image = back.image;
    QCOMPARE(int(image.skit.presetCount), run.presetKits.size());
    QCOMPARE(int(image.skit.userCount), run.userKits.size());
    // Both groups go through the same checks; the index g decides which kind of kit code is built,
    // as preset and user kits are each numbered from 0.
    const QVector<KitRecord> *lists[] = {&run.presetKits, &run.userKits};
    for (int g = 0; g < 2; ++g) {
        for (int k = 0; k < lists[g]->size(); ++k) {
            const KitRecord &want = lists[g]->at(k);
            const KitRecord got = kitFromImage(image, g == 0 ? presetKitCode(k) : userKitCode(k));
            QCOMPARE(got.name, want.name);
            QVERIFY(got.kitBytes == want.kitBytes);
            QCOMPARE(got.kitWord1, want.kitWord1);
            QCOMPARE(got.kitWord2, want.kitWord2);
            QVERIFY(got.kitExtra == want.kitExtra);
            for (int i = 0; i < kPadCount; ++i) {
                const PadRecord &w = want.pads[size_t(i)];
                const PadRecord &p = got.pads[size_t(i)];
                QCOMPARE(p.sound1Ref, w.sound1Ref);
                QCOMPARE(p.sound2Ref, w.sound2Ref);
                QCOMPARE(p.midiRef, w.midiRef);
                QCOMPARE(p.sound1Byte, w.sound1Byte);
                QCOMPARE(p.sound2Byte, w.sound2Byte);
                QVERIFY(p.padBytesABC == w.padBytesABC);
                QCOMPARE(p.padKind, w.padKind);
                QCOMPARE(p.padByteD, w.padByteD);
                QVERIFY(p.padExtra == w.padExtra);
            }
        }
    }
    // PARA and INTE came from the base file unchanged.
    const QByteArray base = readFile(run.basePath);
    const QByteArray bytes = readFile(out);
    const fixture::File f = baseFixture();
    // The file is built again only for its offsets: building sets paraAt and inteAt, and the same
    // input gives the same layout as the base file on disk.
    f.build();
    const int paraLength = 8 + f.paraBytes.size();
    // INTE is 32 bytes followed by one 20-byte field for each internal name. MIDI and sound names
    // both count, so a name added to the fixture moves everything after it by 20 bytes.
    const int inteLength = 32 + 20 * (f.midiNames.size() + f.soundNames.size());
    // PARA begins at byte 72 of the output and INTE follows it directly. The base side uses the
    // offsets recorded by the fixture, so the chunks may lie elsewhere there.
    QCOMPARE(bytes.mid(72, paraLength), base.mid(int(f.paraAt), paraLength));
    QCOMPARE(bytes.mid(72 + paraLength, inteLength), base.mid(int(f.inteAt), inteLength));
    // Embedded data is copied byte for byte.
    StoredItemLocation rim;
    // Item 1 of the output is the base's second sound, the one the pad "Rim" names: 480 bytes of
    // 0x22. Its number is the same in both files only because the preset kit uses U00000 and
    // U00001 in that order.
    QVERIFY(storedSoundLocation(image, 1, rim));
    QCOMPARE(bytes.mid(int(rim.offset), int(rim.length)), QByteArray(480, '\x22'));
    // Copied entries keep their own bytes (the fixture's 0x10 + i, 0x20 + i, ...); a library
    // item's are 0.
    for (int i = 0; i < 2; ++i) {
        const SoundSlot &sound = image.sound.entries[size_t(i)];
        // The word holds two of the fixture's bytes, low byte first: 0x2010 for entry 0 and 0x2010
        // + 0x101 = 0x2111 for entry 1, that is 0x11 and 0x21.
        QCOMPARE(sound.soundWordA, quint16(0x2010 + 0x101 * i));
        QCOMPARE(sound.soundByteA, quint8(0x30 + i));
        QCOMPARE(sound.soundByteB, quint8(0x40 + i));
        const MidiSlot &midi = image.midi.entries[size_t(i)];
        QCOMPARE(midi.midiByteA, quint8(0x10 + i));
        QCOMPARE(midi.midiByteB, quint8(0x20 + i));
        QCOMPARE(midi.midiByteC, quint8(0x30 + i));
    }
    // Entry 2 is the first that does not come from the base: kick.wav among the sounds and the C
    // major scale among the MIDI files.
    QCOMPARE(image.sound.entries[2].soundWordA, quint16(0));
    QCOMPARE(image.sound.entries[2].soundByteB, quint8(0));
    QCOMPARE(image.midi.entries[2].midiByteA, quint8(0));
}

// Pins the numbering. A reference with the top bit set is an item stored in the file, with its
// index in the low 15 bits; without it the value is an internal index; 0xFFFF stands for nothing.
// Indexes go up in the order in which pads first name a file, sound 1 before sound 2.
void TestGeneration::referencesAndItems()
{
    Run run;
    setUpNoBase(run);
    const GenerationResult result = run.generate(run.path(QStringLiteral("o.pcdx")));
    QVERIFY(result.ok);
    const KitRecord &rock = run.userKits[0];
    QCOMPARE(rock.pads[0].sound1Ref, quint16(0x8000));
    QCOMPARE(rock.pads[0].sound2Ref, quint16(0x8001));
    QCOMPARE(rock.pads[1].sound1Ref, quint16(0x8000)); // the same file: one item
    QCOMPARE(rock.pads[2].sound1Ref, quint16(0xFFFF)); // internal without a base file
    // Kick and snare hold 0 and 1, the repeated kick and the unresolved internal sound take no
    // number, so the hat gets index 2.
    QCOMPARE(rock.pads[9].sound1Ref, quint16(0x8002));
    QCOMPARE(rock.pads[0].midiRef, quint16(0x8000));
    QCOMPARE(result.soundItems.size(), 3);
    QCOMPARE(result.soundItems[0].name, QStringLiteral("Kick")); // named after its first pad
    // A converted sound is taken from a file in the temporary folder named after its item index in
    // five digits. MIDI files get an "M" in front, as checked below, so item 1 of each kind does
    // not collide.
    QCOMPARE(QFileInfo(result.soundItems[2].sourcePath).fileName(), QStringLiteral("00002"));
    QCOMPARE(result.midiItems.size(), 2);
    QCOMPARE(result.midiItems[0].name, QStringLiteral("Scale.mid"));
    // A ".mid" ending in any case is written once, as ".mid".
    QCOMPARE(result.midiItems[1].name, QStringLiteral("Two Tracks.mid"));
    // Index 1 in the MIDI numbering, which runs apart from the sounds: M00001 and 00001 can both
    // exist in one run.
    QCOMPARE(QFileInfo(result.midiItems[1].sourcePath).fileName(), QStringLiteral("M00001"));

    Run based;
    setUpWithBase(based);
    const GenerationResult r2 = based.generate(based.path(QStringLiteral("o.pcdx")));
    QVERIFY(r2.ok);
    const KitRecord &mine = based.userKits[0];
    // An internal reference is the plain index from the key, 2 for I00002, without the top bit.
    QCOMPARE(mine.pads[1].sound1Ref, quint16(2));      // below IS = 3
    QCOMPARE(mine.pads[2].sound1Ref, quint16(0xFFFF)); // not below IS
    QCOMPARE(mine.pads[3].midiRef, quint16(1));
    // Preset kit sounds first, then the user kit's: the preset kit uses :U0 and :U1.
    QCOMPARE(r2.soundItems.size(), 3);
    // An embedded sound is not converted into the temporary folder first: its item points at the
    // content file itself, and the data is copied from there.
    QCOMPARE(r2.soundItems[0].sourcePath, based.basePath);
    QCOMPARE(mine.pads[0].sound1Ref, quint16(0x8001));
    // The preset group stops at its internal item; the listed embedded item comes once.
    QCOMPARE(r2.midiItems.size(), 3);
    // The order is the pad's U00000, then the list's U00001, then the scale, so the library file
    // is last. A third item with another name would mean that the first group went on past its
    // internal entry.
    QCOMPARE(r2.midiItems[2].name, QStringLiteral("Scale.mid"));
}

// Names read from a file and not changed are written with the bytes they were read with;
// new names that Latin-1 cannot hold are written as UTF-8, and one warning lists them.
void TestGeneration::namesKeepTheirBytes()
{
    Run run;
    const QByteArray drumKit("\xE9\xBC\x93\xE7\xBB\x84"); // 鼓组
    // The same word is one byte shorter in Latin-1, where the last letter is the single byte 0xE9.
    // Finding these five bytes in the output therefore shows that the stored name was not encoded
    // again.
    const QByteArray cafe("Caf\xC3\xA9");                 // Café as UTF-8
    fixture::File f;
    f.presetKits = 1;
    fixture::Kit stored;
    stored.name = drumKit;
    // The preset kit comes back from an imported file and is not edited, so its six UTF-8 bytes
    // have to survive although Latin-1 cannot hold them, and it must not appear in the warning.
    f.kits = {stored};
    f.sounds = {{cafe, QByteArray(96, '\x11')}};
    const QString other = run.path(QStringLiteral("other.pcdx"));
    writeFile(other, f.build());
    run.imported.append(importContent(other));
    run.presetKits.append(kitFromImage(run.imported.last().image, presetKitCode(0)));

    const QString drum = QString::fromUtf8("\xE9\xBC\x93");
    writeFile(run.path(drum + QStringLiteral(".wav")), wavFile(480, 1));
    // A new name outside Latin-1, for the kit and for the second sound: these two are what the
    // warning lists, kit before sound. The sound on pad 0 carries the name it has in its file and
    // is not listed.
    KitRecord kit = newKitRecord(drum + QStringLiteral(" kick"));
    setSound1(kit, 0, QString::fromUtf8(cafe), other + QStringLiteral(":U00000"));
    setSound1(kit, 1, drum, run.path(drum + QStringLiteral(".wav")));
    run.userKits.append(kit);

    const QString out = run.path(QStringLiteral("out.pcdx"));
    QVERIFY2(run.generate(out).ok, qPrintable(run.reporter.texts().join(" | ")));
    // One message for all names, not one per name, and it is shown although the run succeeds.
    QCOMPARE(run.reporter.messages.size(), 1);
    QCOMPARE(run.reporter.messages[0].kind, UserMessage::Kind::Information);
    QCOMPARE(run.reporter.messages[0].title, QStringLiteral("Warning"));
    QCOMPARE(run.reporter.messages[0].buttons, quint32(UserMessage::Ok));
    QCOMPARE(run.reporter.messages[0].text,
             QStringLiteral("These names hold characters the pad may not show:\r\n") + drum +
                 QStringLiteral(" kick\r\n") + drum);

    // The reference is bound to a member of the returned temporary, which keeps the whole
    // ImportedContent alive until the end of the function.
    const ContentImage &image = importContent(out).image;
    // Names are compared as full fields: 13 bytes for a kit and 20 for a sound, so the bytes after
    // the name are checked too.
    QCOMPARE(image.skit.kits[0].name, fixture::field(drumKit, 13));
    QCOMPARE(image.skit.kits[1].name, fixture::field("\xE9\xBC\x93 kick", 13));
    QCOMPARE(image.sound.entries[0].name, fixture::field(cafe, 20));
    QCOMPARE(image.sound.entries[1].name, fixture::field("\xE9\xBC\x93", 20));
    QCOMPARE(kitFromImage(image, userKitCode(0)).pads[1].sound1Name, drum);

    // Renamed, the kit's name is written anew: Latin-1 where it fits.
    run.presetKits[0].name = QString::fromUtf8("Caf\xC3\xA9 Kit");
    run.reporter.messages.clear();
    // Without the first output in the way, the second run writes a new file instead of replacing
    // one.
    QFile::remove(out);
    QVERIFY(run.generate(out).ok);
    QCOMPARE(importContent(out).image.skit.kits[0].name, fixture::field("Caf\xE9 Kit", 13));
}

// Generated MIDI names always end in ".mid": the base is cut to 16 characters (and to 16 bytes)
// and ".mid" added, so the 20-byte field keeps it.
void TestGeneration::storedMidiNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("stored");
    QTest::newRow("short") << "Scale"
                           << "Scale.mid";
    QTest::newRow("ends in .mid") << "Scale.mid"
                                  << "Scale.mid";
    QTest::newRow("upper case ending") << "Two Tracks.MID"
                                       << "Two Tracks.mid";
    // The name has 18 characters. The first 16, "dwm__outkast-ros", and the ending fill the 20
    // bytes exactly.
    QTest::newRow("long") << "dwm__outkast-roses"
                          << "dwm__outkast-ros.mid";
    // The ending is taken off before the cut, so this gives the same name as the row above.
    // Cutting first would leave part of the old ending or double it.
    QTest::newRow("long with .mid") << "dwm__outkast-roses.mid"
                                    << "dwm__outkast-ros.mid";
    // Only a ".mid" at the very end is taken off; one inside the name belongs to the base.
    QTest::newRow(".mid in the middle") << "a.mid.b"
                                        << "a.mid.b.mid";
    // Six characters of three bytes each are 18 bytes. A cut at exactly 16 would split the sixth,
    // so five whole characters remain: 15 bytes, or 19 with the ending.
    QTest::newRow("UTF-8 cut to 16 bytes")
        << QString::fromUtf8("\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC"
                             "\x93")
        << QString::fromUtf8("\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC\x93\xE9\xBC\x93.mid");
}

void TestGeneration::storedMidiNames()
{
    QFETCH(QString, name);
    QFETCH(QString, stored);
    QCOMPARE(storedMidiName(name), stored);
    // Encoding to the 20-byte field and decoding again must lose nothing, which shows that the
    // ending survives storage and not only the shortening.
    QCOMPARE(decodeName(encodeName(stored, 20), 20), stored);
}

void TestGeneration::progressValues_data()
{
    QTest::addColumn<bool>("embedded");
    QTest::newRow("three library sounds") << false;
    QTest::newRow("three embedded sounds") << true;
}

// Both rows expect the same list of values, so three sounds copied from a content file move the
// progress bar just as three converted ones do. The list is compared exactly: a value left out,
// repeated or out of order fails.
void TestGeneration::progressValues()
{
    QFETCH(bool, embedded);
    Run run;
    if (embedded) {
        fixture::File f = fixture::sampleFile();
        // The sample file has two sounds, so this one becomes index 2 and the keys U00000 to
        // U00002 all resolve.
        f.sounds.append({"third", QByteArray(10, '\x33')});
        const QString other = run.path(QStringLiteral("other.pcdx"));
        writeFile(other, f.build());
        run.imported.append(importContent(other));
        KitRecord kit = newKitRecord(QStringLiteral("K"));
        for (int i = 0; i < 3; ++i)
            setSound1(kit, i, "s", other + QStringLiteral(":U0000%1").arg(i));
        run.userKits = {kit};
    } else {
        setUpNoBase(run);
    }
    QVERIFY(run.generate(run.path(QStringLiteral("o.pcdx"))).ok);
    // The Run uses one conversion job, so the order of the values is fixed. They rise without a
    // repeat, and 100 comes last, for a run that succeeded.
    QCOMPARE(run.reporter.values,
             (QVector<int>{1, 5, 8, 9, 11, 37, 64, 92, 95, 96, 97, 98, 99, 100}));
}

// Each row names a scenario, which failures() sets up, and the exact texts expected in order. "%1"
// is replaced by the temporary folder, and a text ending in "*" needs to match only up to there.
// Texts beginning with stopped1 come from the check before the export; the others come from later
// steps, where the message of the cause is often followed by one for the step that gave up.
void TestGeneration::failures_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QStringList>("texts");
    const QString sep = QStringLiteral("\r\n");
    const QString stopped1 =
        QStringLiteral("Export stopped: 1 problem. Nothing was written.") + sep;
    QTest::newRow("51 kits") << "51kits"
                             << QStringList{stopped1 +
                                            "A content file holds at most 50 drum kits. Please "
                                            "delete some drum kits!"};
    QTest::newRow("base does not open")
        << "base missing" << QStringList{"%1/gone.pcdx:Failed to open file!"};
    QTest::newRow("referenced not imported")
        << "not imported" << QStringList{"%1/other.pcdx:Failed to open file!"};
    QTest::newRow("referenced directory bad")
        << "bad directory" << QStringList{"%1/base.pcdx:File data error!"};
    QTest::newRow("referenced chunk bad")
        << "bad chunk" << QStringList{"%1/base.pcdx:Invalid data file!"};
    // The base has sounds 0 and 1, so the key U00002 is the first index past its table.
    QTest::newRow("0012") << "0012"
                          << QStringList{"pcdx file error!" + sep + "Error:0012",
                                         "Failed to get sound list!"};
    // The five digits of a key go up to 99999: 32768 is beyond the table, not entry 0.
    QTest::newRow("0012, index past 15 bits")
        << "0012 wide"
        << QStringList{"pcdx file error!" + sep + "Error:0012", "Failed to get sound list!"};
    // The pad's own MIDI file is good. The list names an item in a content file that was never
    // imported, and files named only by the list are not read again beforehand, so the MIDI step
    // is the one to notice.
    QTest::newRow("0021") << "0021"
                          << QStringList{"pcdx file error!" + sep + "Error:0021",
                                         "Failed to get MIDI list!"};
    QTest::newRow("0022") << "0022"
                          << QStringList{"pcdx file error!" + sep + "Error:0022",
                                         "Failed to get MIDI list!"};
    // The key holds 32769. Cut to 15 bits it would be 1, an item the base does have, and the wrong
    // MIDI file would be written without a message.
    QTest::newRow("0022, index past 15 bits")
        << "0022 wide"
        << QStringList{"pcdx file error!" + sep + "Error:0022", "Failed to get MIDI list!"};
    QTest::newRow("conversion fails")
        << "convert"
        << QStringList{stopped1 + "Kit 1 \"K\", pad 2, sound 1: bad.wav: ffmpeg cannot read it "
                                  "(Invalid data found when processing input)"};
    // The colon in this text is the full-width character U+FF1A, so a plain ":" would not match.
    QTest::newRow("conversion fails after the checks")
        << "convert unchecked"
        << QStringList{"Wrong data in file\uFF1A\r\n*", "Failed to get sound list!"};
    QTest::newRow("1201 sounds")
        << "1201"
        << QStringList{stopped1 + "The number of sounds is more than 1200! Please remove some "
                                  "sounds from the pads."};
    QTest::newRow("101 MIDI") << "101midi"
                              << QStringList{stopped1 + "The number of MIDI file is exceeded 100!"};
    QTest::newRow("MIDI missing") << "midi10"
                                  << QStringList{stopped1 + "Kit 1 \"K\", pad 1, MIDI: none.mid: "
                                                            "file not found"};
    QTest::newRow("MIDI bad") << "midi11"
                              << QStringList{stopped1 + "Kit 1 \"K\", pad 1, MIDI: bad.mid: "
                                                        "MIDI format error!"};
    QTest::newRow("MIDI output not creatable")
        << "midi20"
        << QStringList{"%1/bad.mid:" + sep + "Error writing MIDI file!",
                       "Failed to get MIDI list!"};
    QTest::newRow("short MIDI source") << "short midi" << QStringList{"Failed to write MIDI data!"};
    // The check cannot tell a length here, so the size is known only after converting, when the
    // offsets are laid out. The text therefore lacks the line about the stopped export, unlike the
    // two rows after it.
    QTest::newRow("over 4 GB") << "4gb"
                               << QStringList{"The content file would be larger than 4 GB. "
                                              "Please use fewer or shorter sounds!"};
    QTest::newRow("over 4 GB before any conversion")
        << "4gb early"
        << QStringList{stopped1 + "The content file would be larger than 4 GB. Please use fewer "
                                  "or shorter sounds!"};
    QTest::newRow("over 4 GB, known before")
        << "4gb probed"
        << QStringList{stopped1 + "The content file would be larger than 4 GB. "
                                  "Please use fewer or shorter sounds!"};
    // 350 s: over 32 MiB once converted. Untrimmed, its probed length refuses it before any
    // conversion; trimmed, only the conversion can tell, and refuses it.
    QTest::newRow("too long") << "long"
                              << QStringList{
                                     stopped1 +
                                     "Kit 1 \"K\", pad 1, sound 1: long.wav: it is longer than 32 "
                                     "MiB once converted"};
    QTest::newRow("too long, trimmed")
        << "long trimmed"
        << QStringList{"%1/long.wav:" + sep + "The valid data is greater than 32M bytes!",
                       "Failed to get sound list!"};
    // Three problems from two sounds: each is too long by itself, and their sum passes the limit
    // for the file. Two sounds of just 32 MiB would not, so the huge lengths must stay huge when
    // they are turned into bytes and added.
    QTest::newRow("lengths beyond any byte count")
        << "endless"
        << QStringList{
               QStringLiteral("Export stopped: 3 problems. Nothing was written.") + sep +
               "Kit 1 \"K\", pad 1, sound 1: s0: it is longer than 32 MiB once converted" + sep +
               "Kit 1 \"K\", pad 2, sound 1: s1: it is longer than 32 MiB once converted" + sep +
               "The content file would be larger than 4 GB. Please use fewer or shorter "
               "sounds!"};
    QTest::newRow("output does not open")
        << "no folder" << QStringList{"%1/no/such/out.pcdx:Failed to open file!"};
    QTest::newRow("short sound source") << "short" << QStringList{"Failed to write sound data!"};
    QTest::newRow("base gone before its PARA is copied")
        << "para" << QStringList{"%1/base.pcdx:Failed to open file!"};
}

// Sets up the scenario of the row, runs it and checks the messages, their kind and that no output
// is left. The common part only writes base.pcdx to disk; a scenario has to import it or make it
// the base itself. Scenarios that fill no kit list get the single kit "K" further down.
void TestGeneration::failures()
{
    QFETCH(QString, scenario);
    QFETCH(QStringList, texts);
    Run run;
    writeWavs(run);
    QString out = run.path(QStringLiteral("out.pcdx"));
    KitRecord kit = newKitRecord(QStringLiteral("K"));
    const QString base = run.path(QStringLiteral("base.pcdx"));
    writeFile(base, baseFixture().build());
    const QString kick = run.path(QStringLiteral("kick.wav"));

    if (scenario == QLatin1String("51kits")) {
        // Neither group passes 50 by itself: 30 and 21 give 51 only when preset and user kits are
        // counted together.
        run.presetKits = QVector<KitRecord>(30, kit);
        run.userKits = QVector<KitRecord>(21, kit);
    } else if (scenario == QLatin1String("base missing")) {
        run.basePath = run.path(QStringLiteral("gone.pcdx"));
    } else if (scenario == QLatin1String("not imported")) {
        setSound1(kit, 0, "x", run.path(QStringLiteral("other.pcdx:U00000")));
    } else if (scenario == QLatin1String("bad directory") ||
               scenario == QLatin1String("bad chunk")) {
        // The import has to come before the damage, as importContent() would stop the program on a
        // damaged file. The run reads the file again and meets the new contents.
        run.imported.append(importContent(base));
        setSound1(kit, 0, "x", base + QStringLiteral(":U00000"));
        QByteArray bytes = readFile(base);
        if (scenario == QLatin1String("bad directory"))
            bytes[16] = 'X';
        else
            bytes.truncate(bytes.size() - 10);
        writeFile(base, bytes);
    } else if (scenario == QLatin1String("0012")) {
        run.imported.append(importContent(base));
        setSound1(kit, 0, "x", base + QStringLiteral(":U00002"));
    } else if (scenario == QLatin1String("0012 wide")) {
        run.imported.append(importContent(base));
        setSound1(kit, 0, "x", base + QStringLiteral(":U32768"));
    } else if (scenario == QLatin1String("0022 wide")) {
        run.imported.append(importContent(base));
        setMidi(kit, 0, "x", base + QStringLiteral(":U32769"));
    } else if (scenario == QLatin1String("0021")) {
        // A valid file on the pad, so that the entry in the list is the only cause of failure.
        setMidi(kit, 0, "x", kCorpus + QStringLiteral("jzzsmf__4.mid"));
        run.midiList = {{{"gone", run.path(QStringLiteral("gone.pcdx:U00000"))}}};
    } else if (scenario == QLatin1String("0022")) {
        run.imported.append(importContent(base));
        setMidi(kit, 0, "x", base + QStringLiteral(":U00002"));
    } else if (scenario.startsWith(QLatin1String("convert"))) {
        // Matches both conversion scenarios. The good sound on the first pad makes sure that the
        // message names the pad of the bad one: index 1, shown as pad 2.
        setSound1(kit, 0, "x", kick);
        writeFile(run.path(QStringLiteral("bad.wav")), "not audio");
        setSound1(kit, 1, "y", run.path(QStringLiteral("bad.wav")));
        // A file that changed after the checks: only its conversion finds the fault.
        if (scenario.endsWith(QLatin1String("unchecked")))
            run.check = [](const QString &, qint64 &bytes) {
                // An empty text says that the check found no problem, and -1 that the length is
                // unknown, so the run goes on to the conversion.
                bytes = -1;
                return QString();
            };
    } else if (scenario == QLatin1String("1201")) {
        run.convert = [](const QString &, const QString &, bool, const QVector<ImportedContent> &,
                         Reporter &) -> quint32 {
            // The limit has to be noticed by counting alone. Should the generator start converting
            // first, the program ends here.
            qFatal("no conversion may start");
            return 0;
        };
        run.check = [](const QString &, qint64 &bytes) {
            // Two bytes per sound keep the total tiny, so the size limit adds no second problem to
            // the expected text.
            bytes = 2;
            return QString();
        };
        // 41 kits of 15 pads with two sounds each: 1230 distinct sounds.
        QVector<KitRecord> kits;
        // 40 full kits would hold exactly 1200 sounds, which is still allowed, so 41 is the first
        // number of full kits to pass the limit. It also stays below the limit of 50 kits.
        for (int k = 0; k < 41; ++k) {
            kits.append(newKitRecord(QStringLiteral("K%1").arg(k)));
            for (int i = 0; i < kPadCount; ++i) {
                for (int n = 1; n <= 2; ++n) {
                    // Each place gets a path of its own, since equal paths would be joined into
                    // one item and the count would stay low.
                    const QString file = run.path(QStringLiteral("s%1-%2-%3").arg(k).arg(i).arg(n));
                    writeFile(file, "s");
                    (n == 1 ? setSound1 : setSound2)(kits.last(), i, "s", file);
                }
            }
        }
        run.userKits = kits;
    } else if (scenario == QLatin1String("101midi")) {
        QVector<ListedItem> group;
        for (int n = 0; n < 101; ++n) {
            const QString file = run.path(QStringLiteral("m%1.mid").arg(n));
            // 101 copies with the same contents still count as 101 files: they are told apart by
            // path, not by what they hold.
            QFile::copy(kCorpus + QStringLiteral("jazz__test-c-major-scale.mid"), file);
            group.append({QStringLiteral("m%1").arg(n), file});
        }
        run.midiList = {group};
    } else if (scenario == QLatin1String("midi10")) {
        setMidi(kit, 0, "x", run.path(QStringLiteral("none.mid")));
    } else if (scenario == QLatin1String("midi11")) {
        writeFile(run.path(QStringLiteral("bad.mid")), "not a midi file at all");
        setMidi(kit, 0, "x", run.path(QStringLiteral("bad.mid")));
    } else if (scenario == QLatin1String("midi20")) {
        // A real MIDI file, and a temporary folder that is not there.
        QFile::copy(kCorpus + QStringLiteral("jazz__test-c-major-scale.mid"),
                    run.path(QStringLiteral("bad.mid")));
        setMidi(kit, 0, "x", run.path(QStringLiteral("bad.mid")));
        // The converted MIDI file has nowhere to go. The message still names the source, bad.mid,
        // because that is the file the user knows.
        run.temp = run.path(QStringLiteral("no such folder"));
    } else if (scenario == QLatin1String("short midi")) {
        // The imported file is cut short while a sound converts, after it was re-read: its
        // MIDI data is no longer all there when the MIDI chunk is written.
        run.imported.append(importContent(base));
        setMidi(kit, 0, "m", base + QStringLiteral(":U00001"));
        // The sound is needed for its conversion: it is the moment between reading the base again
        // and writing the MIDI chunk, and the converter below uses it to cut the file.
        setSound1(kit, 0, "s", kick);
        // Builds the same fixture once more just to learn where its MIDI chunk begins, and
        // captures that number by value, as the converter runs later.
        const quint32 midiAt = [&] {
            fixture::File f = baseFixture();
            f.build();
            return f.midiAt;
        }();
        run.convert = [base, midiAt](const QString &key, const QString &output, bool asWav,
                                     const QVector<ImportedContent> &imported, Reporter &reporter) {
            // Leaves 16 + 64 + 3 = 83 bytes from the start of the MIDI chunk, too few for the data
            // of the item on the pad.
            QFile::resize(base, midiAt + 16 + 2 * 32 + 3);
            return convertSound(key, output, asWav, imported, reporter);
        };
    } else if (scenario == QLatin1String("4gb") || scenario == QLatin1String("4gb probed")) {
        // The converter claims 2 GiB per sound: three of them do not fit 32-bit offsets. The
        // check knows it before (or, when it cannot tell a length, the layout after).
        run.convert = [](const QString &, const QString &, bool, const QVector<ImportedContent> &,
                         Reporter &) -> quint32 { return 0x7FFFFFFF; };
        const bool probed = scenario.endsWith(QLatin1String("probed"));
        run.check = [probed](const QString &, qint64 &bytes) {
            // When probed, the check gives the same size as the converter will and the run stops
            // early; with -1 only the layout after the conversions can find it.
            bytes = probed ? 0x7FFFFFFF : -1;
            return QString();
        };
        for (int i = 0; i < 3; ++i) {
            writeFile(run.path(QStringLiteral("s%1").arg(i)), "s");
            setSound1(kit, i, "s", run.path(QStringLiteral("s%1").arg(i)));
        }
    } else if (scenario == QLatin1String("endless")) {
        // Two sounds whose probed lengths no 64-bit byte count holds, as a damaged header gives.
        run.check = [](const QString &, qint64 &bytes) {
            SoundProbe probe;
            probe.sampleRate = 48000;
            probe.channels = 1;
            // 1e300 seconds times the bytes per second is far outside a 64-bit integer, so the
            // conversion to a byte count has to limit the value before it casts.
            probe.seconds = 1e300;
            bytes = convertedSizeFor(probe.seconds);
            return exportProblemOf(probe);
        };
        for (int i = 0; i < 2; ++i) {
            writeFile(run.path(QStringLiteral("s%1").arg(i)), "s");
            setSound1(kit, i, "s", run.path(QStringLiteral("s%1").arg(i)));
        }
    } else if (scenario == QLatin1String("4gb early")) {
        // 128 sounds of 32 MiB each by their size: 4 GiB, past what 32-bit offsets reach.
        run.convert = [](const QString &, const QString &, bool, const QVector<ImportedContent> &,
                         Reporter &) -> quint32 {
            qFatal("no conversion may start");
            return 0;
        };
        // Lengths the probe cannot tell: the estimate from the sizes refuses them.
        run.check = [](const QString &path, qint64 &bytes) {
            // A default SoundProbe carries no length, so the estimate has to come from the size of
            // the file on disk.
            bytes = estimatedConvertedSize(path, SoundProbe());
            return QString();
        };
        QVector<KitRecord> kits;
        // 128 × 33,554,432 bytes is 4,294,967,296, exactly one more than the largest 32-bit value,
        // before any header is counted.
        for (int n = 0; n < 128; ++n) {
            // A new kit starts at every fifteenth sound, so the 128 sounds fill eight kits and put
            // eight sounds in a ninth.
            if (n % kPadCount == 0)
                kits.append(newKitRecord(QStringLiteral("K%1").arg(n)));
            const QString sound = run.path(QStringLiteral("long%1.raw").arg(n));
            QFile file(sound);
            // The file gets its length without any data being written, so file systems with sparse
            // files need little room for these 4 GiB.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(33554432));
            setSound1(kits.last(), n % kPadCount, "s", sound);
        }
        run.userKits = kits;
    } else if (scenario.startsWith(QLatin1String("long"))) {
        const QString sound = run.path(QStringLiteral("long.wav"));
        // 350 seconds at 8000 Hz are only 5,600,000 bytes here. As 48 kHz mono 16-bit PCM they
        // become 350 × 96,000 = 33,600,000 bytes, a little over the limit of 33,554,432.
        writeFile(sound, plainWav(QByteArray(8000 * 2 * 350, '\0'), 8000, 1));
        setSound1(kit, 0, "s", sound);
        SoundPreparation trim;
        // The converter and the check get the same setting. Trimming could shorten the sound below
        // the limit, so with it the check must not refuse by the probed length and leaves the
        // decision to the conversion.
        trim.trimStart = scenario.endsWith(QLatin1String("trimmed"));
        run.convert = [trim](const QString &key, const QString &output, bool asWav,
                             const QVector<ImportedContent> &imported, Reporter &reporter) {
            return convertPreparedSound(key, output, asWav, trim, imported, reporter);
        };
        run.check = [trim](const QString &path, qint64 &bytes) {
            return exportCheckOf(path, probeSoundFile(path), trim.trimStart, bytes);
        };
    } else if (scenario == QLatin1String("no folder")) {
        out = run.path(QStringLiteral("no/such/out.pcdx"));
    } else if (scenario == QLatin1String("short")) {
        // The converter says it wrote more than it did.
        run.convert = [](const QString &key, const QString &output, bool asWav,
                         const QVector<ImportedContent> &imported, Reporter &reporter) {
            // The two extra bytes are in the length the generator plans with but not in the file,
            // so copying the sound runs out of data.
            return wavSamplesConverter(key, output, asWav, imported, reporter) + 2;
        };
        setSound1(kit, 0, "s", kick);
    } else if (scenario == QLatin1String("para")) {
        // The base file was read, then goes away while a sound converts.
        run.basePath = base;
        setSound1(kit, 0, "s", kick);
        run.convert = [base](const QString &key, const QString &output, bool asWav,
                             const QVector<ImportedContent> &imported, Reporter &reporter) {
            // By now the base has been read and accepted. Its chunks are copied only after the
            // conversions, so opening it a second time is what fails.
            QFile::remove(base);
            return convertSound(key, output, asWav, imported, reporter);
        };
    }
    // Scenarios with their own kits keep them. Adding the spare kit to those would change their
    // counts and the kit numbers in the messages.
    if (run.presetKits.isEmpty() && run.userKits.isEmpty())
        run.userKits = {kit};
    const GenerationResult result = run.generate(out);
    QVERIFY(!result.ok);
    QStringList expected;
    for (const QString &t : texts)
        expected << QString(t).replace(QStringLiteral("%1"), run.dir.path());
    // A text ending in "*" is followed by ffmpeg's own words.
    QStringList shown = run.reporter.texts();
    // The shorter list sets the range, so a message too many or too few does not read past the end
    // and is still reported by the comparison below.
    for (int i = 0; i < std::min(shown.size(), expected.size()); ++i) {
        if (expected[i].endsWith(QLatin1Char('*')) && shown[i].startsWith(expected[i].chopped(1)))
            shown[i] = expected[i];
    }
    QCOMPARE(shown, expected);
    // File errors are warnings; the others are information boxes.
    for (const UserMessage &box : run.reporter.messages) {
        const bool fileError = box.text.endsWith(QLatin1String(":Failed to open file!")) ||
                               box.text.endsWith(QLatin1String(":File data error!")) ||
                               box.text.endsWith(QLatin1String(":Invalid data file!"));
        QVERIFY(box.kind ==
                (fileError ? UserMessage::Kind::Warning : UserMessage::Kind::Information));
    }
    QVERIFY(!QFileInfo::exists(out));
    // The pattern also covers names that begin like the output and go on, so a partly written file
    // beside the chosen one would be found.
    QVERIFY(QDir(run.dir.path()).entryList({QStringLiteral("out.pcdx*")}).isEmpty());
}

// The run re-reads every content file that pads name first, so only the section itself can meet
// a key whose file was never imported.
void TestGeneration::embeddedSoundNotImported()
{
    // Calls the sound section directly and skips generateContentFile(), whose earlier step would
    // report the file with another message. Only the input fields needed up to this failure are
    // filled in.
    Run run;
    KitRecord kit = newKitRecord(QStringLiteral("K"));
    setSound1(kit, 0, "x", run.path(QStringLiteral("none.pcdx:U00000")));
    run.userKits = {kit};
    GenerationInput input;
    input.kits = &run.kits;
    input.tempDirPath = run.temp;
    input.convertSound = run.convert;
    input.reporter = &run.reporter;
    QVector<DataItem> items;
    QVERIFY(!buildSoundSection(input, 0, items));
    QCOMPARE(run.reporter.texts(), QStringList{"pcdx file error!\r\nError:0011"});
    // References are assigned before the items are looked up, so the pad already holds item 0 when
    // the lookup fails, and it keeps it.
    QCOMPARE(run.userKits[0].pads[0].sound1Ref, quint16(0x8000)); // phase 1 stays
}

// Data large enough to be copied in pieces on several threads and summed as it is written:
// the file verifies, and every sound holds its source's bytes, in an order other than the
// source's and with lengths that are not whole words.
void TestGeneration::largeCopiesSideBySide()
{
    Run run;
    fixture::File source;
    // The lengths leave 1, 2 and 1 bytes over after whole 32-bit words, so sums of neighbouring
    // pieces have to be joined at odd positions. The short sound lies among pieces of many
    // megabytes.
    const int lengths[] = {20 * 1024 * 1024 + 1, 17 * 1024 * 1024 + 2, 1001};
    for (int i = 0; i < 3; ++i) {
        QByteArray data(lengths[i], Qt::Uninitialized);
        for (int k = 0; k < data.size(); ++k)
            data[k] = char((k * 13 + i * 101 + k / 65536) & 0xFF);
        source.sounds.append({"s" + QByteArray::number(i), data});
    }
    const QString imported = run.path(QStringLiteral("big.pcdx"));
    QVERIFY(writeFile(imported, fixture::sealed(source.build())));
    run.imported.append(importContent(imported));
    KitRecord kit = newKitRecord(QStringLiteral("Big"));
    // The pads name the sounds in the order 2, 0, 1, and items are numbered by first use, so the
    // output order differs from the source order.
    setSound1(kit, 0, QStringLiteral("s2"), imported + QStringLiteral(":U00002"));
    setSound1(kit, 1, QStringLiteral("s0"), imported + QStringLiteral(":U00000"));
    setSound2(kit, 1, QStringLiteral("s1"), imported + QStringLiteral(":U00001"));
    run.userKits = {kit};
    const QString out = run.path(QStringLiteral("out.pcdx"));
    QVERIFY(run.generate(out).ok);
    QStringList problems;
    QVERIFY2(verifyContentFile(out, &problems), qPrintable(problems.join('\n')));
    const ContentImage image = importContent(out).image;
    const QByteArray bytes = readFile(out);
    // Output item i holds source sound order[i]: item 0 is the short sound 2, then come the two
    // long ones.
    const int order[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        StoredItemLocation location;
        QVERIFY(storedSoundLocation(image, i, location));
        QVERIFY(bytes.mid(int(location.offset), int(location.length)) ==
                source.sounds[order[i]].data);
    }
}

// Generates the same kit with one job and with eight and expects equal files, so neither the
// numbering nor the layout may depend on which conversion ends first.
void TestGeneration::parallelMatchesSequential()
{
    // Kept outside the loop because each Run removes its temporary folder, with the output in it,
    // at the end of its pass.
    QByteArray outputs[2];
    for (int pass = 0; pass < 2; ++pass) {
        Run run;
        run.jobs = pass == 0 ? 1 : 8;
        KitRecord kit = newKitRecord(QStringLiteral("Many"));
        for (int i = 0; i < 15; ++i) {
            const QString a = run.path(QStringLiteral("a%1.wav").arg(i));
            const QString b = run.path(QStringLiteral("b%1.wav").arg(i));
            // The first series grows from 100 to 618 samples and the second shrinks from 300 to
            // 212, so conversions take different times and a sound in the wrong place changes the
            // offsets. Together they are 24 sounds, more than the eight jobs.
            writeFile(a, wavFile(100 + 37 * i, i));
            writeFile(b, wavFile(300 - 11 * i, 100 + i));
            setSound1(kit, i, QStringLiteral("a%1").arg(i), a);
            if (i < 9)
                setSound2(kit, i, QStringLiteral("b%1").arg(i), b);
        }
        run.userKits = {kit};
        QVERIFY(run.generate(run.path(QStringLiteral("out.pcdx"))).ok);
        outputs[pass] = readFile(run.path(QStringLiteral("out.pcdx")));
        QCOMPARE(run.reporter.values.last(), 100);
    }
    // Two outputs that could not be read would both be empty and compare equal.
    QVERIFY(!outputs[0].isEmpty());
    QVERIFY(outputs[0] == outputs[1]);
}

// With several jobs, failures arrive in any order, but the user should see the same message each
// time: that of the lowest item. Messages from the workers therefore have to be held back until
// the earlier items are known.
void TestGeneration::firstFailureInItemOrder()
{
    Run run;
    run.jobs = 4;
    // Item 1 fails slowly, item 3 fails at once: item 1's message is the one shown.
    run.convert = [](const QString &key, const QString &output, bool,
                     const QVector<ImportedContent> &, Reporter &reporter) -> quint32 {
        if (key.endsWith(QLatin1String("/1"))) {
            // The wait gives item 3 time to fail first. Four jobs let items 0 to 3 be under way
            // together.
            QThread::msleep(200);
            reporter.message({UserMessage::Kind::Information, "Error", "first"});
            return 0;
        }
        if (key.endsWith(QLatin1String("/3"))) {
            reporter.message({UserMessage::Kind::Information, "Error", "later"});
            return 0;
        }
        // The two bytes written agree with the returned length and with the size that the check
        // gives, so the other items cause no failure of their own.
        writeFile(output, "ab");
        return 2;
    };
    run.check = [](const QString &, qint64 &bytes) {
        bytes = 2;
        return QString();
    };
    // The files get a folder of their own so that a key ends in exactly "/1" or "/3", which is how
    // the converter recognises the items.
    QDir(run.dir.path()).mkdir(QStringLiteral("s"));
    KitRecord kit = newKitRecord(QStringLiteral("K"));
    for (int i = 0; i < 6; ++i) {
        writeFile(run.path(QStringLiteral("s/%1").arg(i)), "s");
        setSound1(kit, i, "s", run.path(QStringLiteral("s/%1").arg(i)));
    }
    run.userKits = {kit};
    QVERIFY(!run.generate(run.path(QStringLiteral("out.pcdx"))).ok);
    QCOMPARE(run.reporter.texts(), (QStringList{"first", "Failed to get sound list!"}));
}

// Problems in two kits and in the MIDI list are found in one run, before anything is converted
// or written; each line names where the file is used.
void TestGeneration::everyProblemListedWithItsPlace()
{
    Run run;
    writeWavs(run);
    run.convert = [](const QString &, const QString &, bool, const QVector<ImportedContent> &,
                     Reporter &) -> quint32 {
        qFatal("no conversion may start");
        return 0;
    };
    writeFile(run.path(QStringLiteral("empty.wav")), QByteArray());
    writeFile(run.path(QStringLiteral("not-audio.wav")), "These are notes, not sound.\n");
    // It begins with the right four letters, so a check of those alone would accept it; the header
    // has to be read to refuse it.
    writeFile(run.path(QStringLiteral("jzzsmf__1.mid")), "MThd but nothing after it");
    writeFile(run.path(QStringLiteral("broken.mid")), "not a MIDI file");
    KitRecord rock = newKitRecord(QStringLiteral("Rock"));
    setSound1(rock, 0, "Kick", run.path(QStringLiteral("kick.wav")));
    // Index 13 is not shown as a pad number but as FOOT SW1, and index 9 below as EXT TRIG1. The
    // expected lines pin these names.
    setSound1(rock, 13, "Gone", run.path(QStringLiteral("gone.wav")));
    KitRecord electro = newKitRecord(QStringLiteral("808 Electro"));
    setSound1(electro, 1, "Empty", run.path(QStringLiteral("empty.wav")));
    setMidi(electro, 2, "Bad", run.path(QStringLiteral("jzzsmf__1.mid")));
    setSound1(electro, 3, "Snare", run.path(QStringLiteral("snare.wav")));
    setSound2(electro, 3, "Notes", run.path(QStringLiteral("not-audio.wav")));
    // The same file again: checked once, listed at each place.
    setSound1(electro, 9, "Gone again", run.path(QStringLiteral("gone.wav")));
    run.userKits = {rock, electro};
    run.midiList = {{{"Scale", kCorpus + QStringLiteral("jazz__test-c-major-scale.mid")},
                     {"Broken", run.path(QStringLiteral("broken.mid"))}}};
    // Names belong to the groups by position, so this one is for the first and only group of
    // midiList and appears in its line.
    run.midiListNames = QStringList{QStringLiteral("Grooves")};
    const QString out = run.path(QStringLiteral("out.pcdx"));
    // An existing file under the chosen name, to show that a refused export leaves it as it was.
    writeFile(out, "the user's file");

    const GenerationResult result = run.generate(out);
    QVERIFY(!result.ok);
    // The lines follow the kits, then the pads, then the MIDI list. Kits and pads are counted from
    // 1, and gone.wav appears for both kits.
    QCOMPARE(result.problems,
             (QStringList{"Kit 1 \"Rock\", FOOT SW1, sound 1: gone.wav: file not found",
                          "Kit 2 \"808 Electro\", pad 2, sound 1: empty.wav: the file is empty",
                          "Kit 2 \"808 Electro\", pad 3, MIDI: jzzsmf__1.mid: MIDI format error!",
                          "Kit 2 \"808 Electro\", pad 4, sound 2: not-audio.wav: ffmpeg cannot "
                          "read it (Invalid data found when processing input)",
                          "Kit 2 \"808 Electro\", EXT TRIG1, sound 1: gone.wav: file not found",
                          "MIDI list, group \"Grooves\": broken.mid: MIDI format error!"}));
    QCOMPARE(run.reporter.texts(),
             QStringList{"Export stopped: 6 problems. Nothing was written.\r\n" +
                         result.problems.join("\r\n")});
    QCOMPARE(readFile(out), QByteArray("the user's file"));
    // Hidden files are listed as well, since a new file under way has a name beginning with a dot.
    // Only the user's file may be found.
    QVERIFY(QDir(run.dir.path())
                .entryList({QStringLiteral("*out.pcdx*")}, QDir::Files | QDir::Hidden) ==
            QStringList{"out.pcdx"});
    QVERIFY(QDir(run.temp).isEmpty());
}

// Exports over an existing file. The new file is written in the same folder and then renamed over
// the old one, so outputPath names a file that is gone after a successful run, and the permissions
// of the old file have to be carried over.
void TestGeneration::replaceExisting()
{
    Run run;
    setUpNoBase(run);
    const QString out = run.path(QStringLiteral("out.pcdx"));
    writeFile(out, "old contents");
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(out, mode));
    writeFile(out + QStringLiteral("000000000"), "someone else's");
    const GenerationResult result = run.generate(out);
    QVERIFY(result.ok);
    // Qt reports the rights of the current user in bits of their own besides the owner's. They
    // were not in the mode that was set, so they are masked out before comparing.
    QCOMPARE(QFileInfo(out).permissions() & ~(QFile::ReadUser | QFile::WriteUser), mode);
    // Written beside the chosen file; a file that merely looks like a numbered sibling is not
    // the program's and stays as it is.
    QCOMPARE(QFileInfo(result.outputPath).absolutePath(), QFileInfo(out).absolutePath());
    QVERIFY(result.replacedExisting);
    QCOMPARE(run.reporter.messages.size(), 1);
    QCOMPARE(run.reporter.messages[0].title, QStringLiteral("Tip"));
    QCOMPARE(run.reporter.messages[0].text,
             QStringLiteral("If you want to view the file information,import the file after "
                            "generating."));
    QVERIFY(verifyContentFile(out));
    QVERIFY(!QFileInfo::exists(result.outputPath));
    QCOMPARE(readFile(out + QStringLiteral("000000000")), QByteArray("someone else's"));
    // The names of new files begin with ".kitwright-", so the listing needs the Hidden flag to
    // show that none is left.
    QCOMPARE(
        QDir(run.dir.path()).entryList({"out.pcdx*", ".kitwright-*"}, QDir::Files | QDir::Hidden),
        (QStringList{"out.pcdx", "out.pcdx000000000"}));
}

// A failing run over an existing file: the old contents stay and neither a sibling nor a hidden
// new file is left in the folder.
void TestGeneration::failedRunLeavesExistingFile()
{
    Run run;
    writeFile(run.path(QStringLiteral("bad.wav")), "x");
    KitRecord kit = newKitRecord(QStringLiteral("K"));
    setSound1(kit, 0, "x", run.path(QStringLiteral("bad.wav")));
    run.userKits = {kit};
    const QString out = run.path(QStringLiteral("out.pcdx"));
    writeFile(out, "old contents");
    QVERIFY(!run.generate(out).ok);
    QCOMPARE(readFile(out), QByteArray("old contents"));
    QCOMPARE(QDir(run.dir.path()).entryList({QStringLiteral("out.pcdx*")}),
             QStringList{"out.pcdx"});
    QCOMPARE(QDir(run.dir.path())
                 .entryList({QStringLiteral(".kitwright-*")}, QDir::Hidden | QDir::Files),
             QStringList());
}

// When only the last step fails, the work is kept: the finished file stays beside the chosen one,
// the warning gives its path, and it must still verify.
void TestGeneration::failedRenameKeepsNewFile()
{
    Run run;
    writeWavs(run);
    KitRecord kit = newKitRecord(QStringLiteral("K"));
    setSound1(kit, 0, "s", run.path(QStringLiteral("kick.wav")));
    run.userKits = {kit};
    // The chosen file becomes a folder while the run converts: the new file cannot be renamed
    // over it.
    const QString out = run.path(QStringLiteral("out.pcdx"));
    writeFile(out, "old contents");
    run.convert = [out](const QString &key, const QString &output, bool asWav,
                        const QVector<ImportedContent> &imported, Reporter &reporter) {
        QFile::remove(out);
        // The folder is given something inside because a rename may replace an empty folder on
        // some systems, but not one with contents.
        QDir().mkpath(out + QStringLiteral("/inside"));
        return wavSamplesConverter(key, output, asWav, imported, reporter);
    };
    const GenerationResult result = run.generate(out);
    QVERIFY(!result.ok);
    QCOMPARE(run.reporter.messages.size(), 2);
    QVERIFY(run.reporter.messages[1].kind == UserMessage::Kind::Warning);
    // Only the beginning is compared, as the text goes on after the path of the kept file.
    QVERIFY(run.reporter.messages[1].text.startsWith(
        out + QStringLiteral(":Failed to replace the file! The new file is kept as:\r\n") +
        result.outputPath + QStringLiteral("\r\n")));
    QCOMPARE(QFileInfo(result.outputPath).absolutePath(), QFileInfo(out).absolutePath());
    QVERIFY(verifyContentFile(result.outputPath));
    // 100 stands for a finished export, so it must not be reported when the rename fails.
    QVERIFY(!run.reporter.values.contains(100));
}

// A folder (or any other file that is not a regular file) under the chosen name is refused
// before anything is written.
void TestGeneration::chosenPathNotAFile()
{
    Run run;
    run.userKits = {newKitRecord(QStringLiteral("K"))};
    const QString out = run.path(QStringLiteral("out.pcdx"));
    // The chosen name is a folder with contents. Both have to be there afterwards, and the single
    // warning shows that no later step ran.
    QVERIFY(QDir(run.dir.path()).mkpath(QStringLiteral("out.pcdx/inside")));
    const GenerationResult result = run.generate(out);
    QVERIFY(!result.ok);
    QCOMPARE(run.reporter.messages.size(), 1);
    QVERIFY(run.reporter.messages[0].kind == UserMessage::Kind::Warning);
    QCOMPARE(run.reporter.messages[0].title, QStringLiteral("Error"));
    QCOMPARE(run.reporter.messages[0].text, out + QStringLiteral(":Failed to open file!"));
    QCOMPARE(QDir(run.dir.path()).entryList({QStringLiteral("out.pcdx*")}),
             QStringList{"out.pcdx"});
    QVERIFY(QFileInfo(out).isDir());
}

void TestGeneration::referencedFileReadOnly()
{
    Run run;
    setUpWithBase(run);
    // Without write permission the run succeeds only if it opens the referenced file for reading
    // alone.
    QFile::setPermissions(run.basePath, QFile::ReadOwner);
    const GenerationResult result = run.generate(run.path(QStringLiteral("out.pcdx")));
    // Given back before the checks, because a failing check returns at once and the temporary
    // folder still has to be removable.
    QFile::setPermissions(run.basePath, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(result.ok, qPrintable(run.reporter.texts().join(" | ")));
    // The file is the base and is named by several pads, yet it is listed once.
    QCOMPARE(result.referencedPaths, QStringList{run.basePath});
}

// A stored MIDI file that only the MIDI list names is copied from where it lies now: its file
// changed on disk after the import, and the new layout puts the MIDI chunk elsewhere.
void TestGeneration::listedMidiFileChangedOnDisk()
{
    Run run;
    const QString path = run.path(QStringLiteral("songs.pcdx"));
    fixture::File before;
    // The track holds nothing but its end event. The length 4 has to be given, as the literal
    // contains zero bytes and would otherwise end at the first.
    before.midi = {{"old.mid", fixture::midiFile(QByteArray("\0\xFF\x2F\0", 4))}};
    QVERIFY(writeFile(path, before.build()));
    run.imported.append(importContent(path));
    run.userKits = {newKitRecord(QStringLiteral("K"))};
    run.midiList = {{{QStringLiteral("song"), path + QStringLiteral(":U00000")}}};

    fixture::File after;
    // Three names make INTE 60 bytes longer than without them, so the offsets known from the
    // import no longer lead to the MIDI data.
    after.soundNames = QStringList{"one", "two", "three"}; // moves the MIDI chunk back
    // Twelve bytes of track: a note on for key 38 on channel 10, its note off 96 ticks later, and
    // the end event. It is longer than the old track, so a length remembered from the import would
    // cut it.
    const QByteArray song =
        fixture::midiFile(QByteArray("\0\x99\x26\x40\x60\x89\x26\0\0\xFF\x2F\0", 12));
    after.midi = {{"new.mid", song}};
    // Written over the imported file without importing again: the image in run.imported still
    // describes the old layout.
    QVERIFY(writeFile(path, after.build()));

    const QString out = run.path(QStringLiteral("out.pcdx"));
    const GenerationResult result = run.generate(out);
    QVERIFY2(result.ok, qPrintable(run.reporter.texts().join(" | ")));
    // Only files that pads name count as referenced, so this one is not read again in advance and
    // the MIDI step has to look up its position itself.
    QVERIFY(result.referencedPaths.isEmpty()); // no pad names the file
    const ImportedContent written = importContent(out);
    QCOMPARE(written.image.midi.count, quint16(1));
    StoredItemLocation at;
    QVERIFY(storedMidiLocation(written.image, 0, at));
    QCOMPARE(readFile(out).mid(int(at.offset), int(at.length)), song);
}

// Called by the test program's main(), which adds up the results: qExec() returns the number of
// failed tests, so 0 means that all passed.
int runGenerationTests(int argc, char **argv)
{
    TestGeneration test;
    return QTest::qExec(&test, argc, argv);
}

// A base whose INTE holds bytes past its names and whose stored MIDI item is no Standard MIDI
// File is still a base: its chunks are copied as they are, and only verify names the oddities.
void TestGeneration::baseOnlyTheReaderAccepts()
{
    Run run;
    fixture::File f = baseFixture();
    // Four bytes follow the last internal name, so the chunk is longer than its count of names
    // explains. The expected length below adds the same 4.
    f.intePadding = 4;
    f.midi[0].data = QByteArray("not a MIDI file");
    const QString base = run.path(QStringLiteral("base.pcdx"));
    writeFile(base, f.build());
    run.imported.append(importContent(base));
    run.presetKits.append(kitFromImage(run.imported.last().image, presetKitCode(0)));
    run.basePath = base;
    KitRecord mine = newKitRecord(QStringLiteral("Mine"));
    // The pad uses the very item that is no MIDI file. Embedded items are copied without being
    // parsed, so the run has to succeed without a message.
    setMidi(mine, 0, QStringLiteral("Groove"), base + QStringLiteral(":U00000"));
    run.userKits = {mine};

    const QString out = run.path(QStringLiteral("out.pcdx"));
    QVERIFY(run.generate(out).ok);
    QVERIFY(run.reporter.messages.isEmpty());
    const QByteArray bytes = readFile(out);
    const int inteLength = 32 + 20 * (f.midiNames.size() + f.soundNames.size()) + 4;
    // INTE again starts at 72 + 8 + 23 = 103 in the output. The offset on the base side was set
    // when the fixture was built above.
    QCOMPARE(bytes.mid(72 + 8 + f.paraBytes.size(), inteLength),
             readFile(base).mid(int(f.inteAt), inteLength));
    QStringList problems;
    QVERIFY(!verifyContentFile(out, &problems));
    // Exactly two problems, one for each oddity, which shows that the rest of the file, its
    // checksum included, passes. The verifier counts entries from 1, so "MIDI entry 1" is item 0.
    QCOMPARE(problems.size(), 2);
    QVERIFY(problems[0].startsWith(QStringLiteral("INTE length")));
    QVERIFY(problems[1].startsWith(QStringLiteral("MIDI entry 1 is not a Standard MIDI File")));
}

#include "test_generation.moc"
