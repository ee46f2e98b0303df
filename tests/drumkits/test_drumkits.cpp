// Drum kits of other programs: the Hydrogen and SFZ readers on real kits and small fixtures,
// the roles and the placement on a kit's inputs, and the refusals of hostile archives.
#include "../common/testfiles.h"
#include "drumkit.h"
#include "drumkitarchive.h"
#include "drumkitkit.h"
#include "drumroles.h"
#include "soundprobe.h"
#include "tararchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Writes small kits to a temporary folder, or takes the real ones below KW_TESTDATA, runs the drum
// kit loaders on them and compares the resulting Drumkit, skipped lines and error texts. The
// Hydrogen and SFZ readers are called directly where only parsing matters, and through loadDrumkit
// where roles, probing or archive extraction are under test. The resulting instruments then go
// through placeDrumkit, which yields an instrument index per input, and kitFromDrumkit, which
// turns that into a device record. The tests share no state: each builds its own Drumkit, and
// those that write files use their own QTemporaryDir, so they can run alone.
Q_DECLARE_METATYPE(QVector<TarEntry>)

namespace {

// KW_TESTDATA must name the test data folder. When it is unset the path starts at "/drumkits/",
// and the tests that read the real kits fail on their first load.
QString dataPath(const QString &relative)
{
    return qEnvironmentVariable("KW_TESTDATA") + QStringLiteral("/drumkits/") + relative;
}

// The pointer goes into kit.instruments, so it holds only while the kit lives and its vector is
// unchanged. The first instrument of that name wins; the result is null when there is none.
const DrumkitInstrument *findInstrument(const Drumkit &kit, const QString &name)
{
    for (const DrumkitInstrument &instrument : kit.instruments) {
        if (instrument.name == name)
            return &instrument;
    }
    return nullptr;
}

// The instrument names placed on each input, "" for an empty one.
QStringList placedNames(const Drumkit &kit, const DrumkitPlacement &placement)
{
    QStringList names;
    // A negative index marks an input without an instrument. Keeping it as an empty string
    // preserves the position, so list index 9 is still input 9 when compared with the expected
    // row.
    for (int index : placement)
        names << (index < 0 ? QString() : kit.instruments.at(index).name);
    return names;
}

// Everything below folder, relative, sorted: what a failed extraction may have left.
QStringList filesBelow(const QString &folder)
{
    QStringList found;
    // Hidden and System are needed to see a leftover dot folder or a dangling link. Folders are
    // listed as well as files, so even an empty folder left behind makes a comparison with an
    // empty list fail.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so without the sort a comparison with more than one entry
    // could differ between file systems.
    found.sort();
    return found;
}

QByteArray hydrogenXml(const QByteArray &instruments, bool withNamespace = false)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<drumkit_info" +
           QByteArray(withNamespace ? " xmlns=\"http://www.hydrogen-music.org/drumkit\"" : "") +
           ">\n <name>Tiny Kit</name>\n <instrumentList>\n" + instruments +
           " </instrumentList>\n</drumkit_info>\n";
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot named like a test with
// "_data" added is not a test itself: it fills the table, and the test then runs once for each
// row.
class TestDrumkits : public QObject {
    Q_OBJECT

private slots:
    void hydrogenNewerLayout_data();
    void hydrogenNewerLayout();
    void hydrogenOlderLayoutTakesTheTopLayer();
    void hydrogenMissingSampleIsSkippedWithItsLine();
    void hydrogenUnreadableFileNamesFileAndLine();
    void sfzKit_data();
    void sfzKit();
    void sfzIncludesRefused_data();
    void sfzIncludesRefused();
    void sfzIncludeOfADeviceIsRefused();
    void sfzIncludesThatMultiplyAreRefused();
    void sharedNotesTakeRolesFromTypeAndName();
    void placementOfAFullKit();
    void placementWithoutTomsAndCymbals();
    void kitName_data();
    void kitName();
    void kitFromDrumkitFillsTheInputs();
    void archiveExtractsIntoANewFolder();
    void archiveRefused_data();
    void archiveRefused();
    void archiveSamplesOutsideItsFolderAreSkipped();
    void unprobeableSampleIsSkippedAndNothingHalfMadeRemains();
};

// Each row checks one instrument of the same real kit. The notes cover both kick notes, 35 and 36,
// and cases such as 63, where a conga has no role of its own and must come out as "percussion".
void TestDrumkits::hydrogenNewerLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("role");
    QTest::newRow("kick") << "Kick Long"
                          << "808_Kick_Long.flac" << 35 << "kick";
    QTest::newRow("second kick") << "Kick Short"
                                 << "808_Kick_Short.flac" << 36 << "kick";
    QTest::newRow("electric snare") << "Snare 2"
                                    << "808_Snare_2.flac" << 40 << "snare";
    QTest::newRow("high floor tom") << "Tom Low"
                                    << "808_Tom_Low.flac" << 43 << "floor tom";
    QTest::newRow("pedal hat") << "Pedal Hat"
                               << "808_Hat_Pedal.flac" << 44 << "pedal hi-hat";
    QTest::newRow("maracas") << "Shaker"
                             << "808_Shaker.flac" << 70 << "shaker";
    QTest::newRow("conga") << "Conga"
                           << "808_Conga.flac" << 63 << "percussion";
}

void TestDrumkits::hydrogenNewerLayout()
{
    QFETCH(QString, name);
    QFETCH(QString, sample);
    QFETCH(int, note);
    QFETCH(QString, role);
    Drumkit kit;
    QString error;
    // The empty options mean no probe and no extraction folder, which is enough for a drumkit.xml
    // that lies unpacked on disk.
    QVERIFY2(loadDrumkit(dataPath("TR808EmulationKit/drumkit.xml"), {}, kit, &error),
             qPrintable(error));
    QCOMPARE(kit.name, QStringLiteral("TR808EmulationKit"));
    QCOMPARE(kit.instruments.size(), 16);
    QVERIFY(kit.skipped.isEmpty());
    const DrumkitInstrument *instrument = findInstrument(kit, name);
    QVERIFY(instrument);
    // The reader must give the absolute path of the sample, not the bare file name in the XML, so
    // that the kit does not depend on the current folder.
    QCOMPARE(instrument->sample,
             QFileInfo(dataPath("TR808EmulationKit/" + sample)).absoluteFilePath());
    QCOMPARE(instrument->note, note);
    QCOMPARE(drumRoleName(instrument->role), role);
}

void TestDrumkits::hydrogenOlderLayoutTakesTheTopLayer()
{
    QTemporaryDir dir;
    // The content "x" is no sound, but the file only has to exist: nothing probes the samples in
    // this test.
    for (const char *name : {"soft.wav", "loud.wav", "loud2.wav", "one.wav"})
        QVERIFY(writeFile(dir.filePath(name), "x"));
    // Layers directly under <instrument>, no namespace; the second instrument's two layers both
    // reach the top, so the first of them is taken.
    QVERIFY(writeFile(dir.filePath("drumkit.xml"), hydrogenXml(R"(
  <instrument><name>Snare</name><midiOutNote>38</midiOutNote>
   <layer><filename>soft.wav</filename><min>0</min><max>0.5</max></layer>
   <layer><filename>loud.wav</filename><min>0.5</min><max>1</max></layer>
  </instrument>
  <instrument><name>Tom</name><midiOutNote>50</midiOutNote>
   <layer><filename>one.wav</filename><min>0</min><max>1</max></layer>
   <layer><filename>loud2.wav</filename><min>0</min><max>1</max></layer>
  </instrument>
)")));
    Drumkit kit;
    QString error;
    QVERIFY2(readHydrogenDrumkit(dir.filePath("drumkit.xml"), kit, &error), qPrintable(error));
    QCOMPARE(kit.name, QStringLiteral("Tiny Kit"));
    QCOMPARE(kit.instruments.size(), 2);
    // soft.wav comes first in the file but ends at 0.5, while loud.wav reaches 1. A reader that
    // simply took the first layer would fail here.
    QCOMPARE(QFileInfo(kit.instruments.at(0).sample).fileName(), QStringLiteral("loud.wav"));
    // With both layers at max 1 the order in the file decides, so one.wav must win over loud2.wav.
    // A comparison that let an equal later layer replace the earlier one would fail here.
    QCOMPARE(QFileInfo(kit.instruments.at(1).sample).fileName(), QStringLiteral("one.wav"));
}

void TestDrumkits::hydrogenMissingSampleIsSkippedWithItsLine()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("kick.wav"), "x"));
    // Uses the layout with instrumentComponent and the XML namespace, so that the line number is
    // also checked for the newer form. Only kick.wav is on disk.
    QVERIFY(writeFile(dir.filePath("drumkit.xml"), hydrogenXml(R"(  <instrument>
   <name>Kick</name><midiOutNote>36</midiOutNote>
   <instrumentComponent><layer><filename>kick.wav</filename><max>1</max></layer>
   </instrumentComponent>
  </instrument>
  <instrument>
   <name>Snare</name><midiOutNote>38</midiOutNote>
   <instrumentComponent>
    <layer><filename>gone.wav</filename><max>1</max></layer>
   </instrumentComponent>
  </instrument>
)",
                                                               true)));
    Drumkit kit;
    QString error;
    QVERIFY2(readHydrogenDrumkit(dir.filePath("drumkit.xml"), kit, &error), qPrintable(error));
    // One missing sample costs only its own instrument. The read still succeeds and the reason
    // goes to kit.skipped, not to the error.
    QCOMPARE(kit.instruments.size(), 1);
    QCOMPARE(kit.instruments.at(0).name, QStringLiteral("Kick"));
    QCOMPARE(kit.skipped.size(), 1);
    // gone.wav is on line 13 of the file.
    QVERIFY2(kit.skipped.at(0).startsWith(QDir::toNativeSeparators(dir.filePath("drumkit.xml")) +
                                          ":13: Snare:"),
             qPrintable(kit.skipped.at(0)));
    QVERIFY(kit.skipped.at(0).contains("gone.wav"));
}

void TestDrumkits::hydrogenUnreadableFileNamesFileAndLine()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("drumkit.xml"),
                      "<drumkit_info>\n<name>x</name>\n<instrumentList>\n</drumkit_info>\n"));
    Drumkit kit;
    QString error;
    QVERIFY(!loadDrumkit(dir.filePath("drumkit.xml"), {}, kit, &error));
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(dir.filePath("drumkit.xml")) + ":4: "),
             qPrintable(error));
}

// Each row is one way in which an SFZ file can give the note or the sample; the row name says
// which. Notes are unique among the rows because the test finds the instrument by its note.
void TestDrumkits::sfzKit_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("role");
    QTest::newRow("round robin") << 36 << "808_Kick_Long.flac"
                                 << "kick";
    QTest::newRow("velocity layers") << 38 << "808_Snare_2.flac"
                                     << "snare";
    QTest::newRow("note name") << 41 << "808_Tom_Low.flac"
                               << "floor tom";
    QTest::newRow("define through include") << 44 << "808_Hat_Pedal.flac"
                                            << "pedal hi-hat";
    QTest::newRow("lokey equals hikey") << 47 << "808_Tom_Mid.flac"
                                        << "mid tom";
    QTest::newRow("backslashes") << 49 << "808_Cymbal.flac"
                                 << "crash";
    QTest::newRow("pitch_keycenter") << 50 << "808_Tom_Hi.flac"
                                     << "high tom";
    QTest::newRow("file with spaces") << 56 << "808_Cowbell.flac"
                                      << "cowbell";
}

void TestDrumkits::sfzKit()
{
    QFETCH(int, note);
    QFETCH(QString, sample);
    QFETCH(QString, role);
    Drumkit kit;
    QString error;
    QVERIFY2(loadDrumkit(dataPath("sfz-808/kit.sfz"), {}, kit, &error), qPrintable(error));
    // The expected name is that of the file, kit.sfz, without its suffix.
    QCOMPARE(kit.name, QStringLiteral("kit"));
    // Regions that share a note, such as the round robin and velocity layers, must end up as one
    // instrument. If they were kept apart the count would exceed 11.
    QCOMPARE(kit.instruments.size(), 11);
    QVERIFY2(kit.skipped.isEmpty(), qPrintable(kit.skipped.join('\n')));
    const DrumkitInstrument *found = nullptr;
    for (const DrumkitInstrument &instrument : kit.instruments) {
        // There is no break, so the last instrument on the note is the one compared. The count
        // above keeps a stray second instrument from passing unseen.
        if (instrument.note == note)
            found = &instrument;
    }
    QVERIFY(found);
    // The SFZ kit has no sounds of its own here: its sample paths must resolve to the neighbouring
    // TR808EmulationKit folder.
    QCOMPARE(found->sample, QFileInfo(dataPath("TR808EmulationKit/" + sample)).absoluteFilePath());
    QCOMPARE(drumRoleName(found->role), role);
}

void TestDrumkits::sfzIncludesRefused_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<bool>("accepted");
    // The two depths sit on either side of the limit: 16 nested files below top.sfz are still
    // read, the 17th is not. The cycle is only 3 deep, so it must be recognised as a cycle and not
    // caught by the depth limit.
    QTest::newRow("16 levels") << 16 << false << true;
    QTest::newRow("17 levels") << 17 << false << false;
    QTest::newRow("cycle") << 3 << true << false;
}

void TestDrumkits::sfzIncludesRefused()
{
    QFETCH(int, depth);
    QFETCH(bool, cycle);
    QFETCH(bool, accepted);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("kick.wav"), "x"));
    // top.sfz includes inc1.sfz, which includes inc2.sfz ... down to inc<depth>.sfz.
    QVERIFY(writeFile(dir.filePath("top.sfz"), "#include \"inc1.sfz\"\n"));
    for (int level = 1; level <= depth; ++level) {
        // The last file closes the chain: with cycle set it leads back to inc1.sfz, otherwise it
        // holds the only region. For depth 3 that gives inc1 to inc2 to inc3, then either inc1
        // again or the sound.
        const QByteArray next = level < depth
                                    ? "#include \"inc" + QByteArray::number(level + 1) + ".sfz\"\n"
                                : cycle ? QByteArray("#include \"inc1.sfz\"\n")
                                        : QByteArray("<region> key=36 sample=kick.wav\n");
        QVERIFY(
            writeFile(dir.filePath(QStringLiteral("inc%1.sfz").arg(level)), "// level\n" + next));
    }
    Drumkit kit;
    QString error;
    QCOMPARE(readSfzDrumkit(dir.filePath("top.sfz"), kit, &error), accepted);
    if (accepted) {
        QCOMPARE(kit.instruments.size(), 1);
        return;
    }
    // The line of the include that went too far: line 2 of the file that holds it.
    const QString last = QDir::toNativeSeparators(
        dir.filePath(QStringLiteral("inc%1.sfz").arg(cycle ? depth : depth - 1)));
    // For depth 17 the refused include stands in inc16.sfz, hence depth - 1. In the cycle of 3 it
    // is inc3.sfz itself that names inc1.sfz again, hence depth.
    QVERIFY2(error.startsWith(last + ":2: "), qPrintable(error));
    QVERIFY(error.contains(cycle ? "includes itself" : "more than 16"));
}

void TestDrumkits::sfzIncludeOfADeviceIsRefused()
{
    // Only regular files are read: a device such as /dev/zero would be read without end, a FIFO
    // would wait for a writer.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("kick.wav"), "x"));
    // The valid region comes first to show that one bad include fails the whole read instead of
    // leaving a kit of what was read so far. Reading /dev/null ends at once, so a broken refusal
    // shows as a failure and not as a hang.
    QVERIFY(writeFile(dir.filePath("top.sfz"), "<region> key=36 sample=kick.wav\n"
                                               "#include \"/dev/null\"\n"));
    Drumkit kit;
    QString error;
    QVERIFY(!readSfzDrumkit(dir.filePath("top.sfz"), kit, &error));
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(dir.filePath("top.sfz")) + ":2: "),
             qPrintable(error));
    QVERIFY2(error.contains("not a regular file: /dev/null"), qPrintable(error));
}

void TestDrumkits::sfzIncludesThatMultiplyAreRefused()
{
    // Each level including the next many times multiplies the text: 17 small files with ten
    // includes each would make 10^16 copies. Here two levels make 10,100 includes.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("kick.wav"), "x"));
    QVERIFY(writeFile(dir.filePath("leaf.sfz"), "<region> key=36 sample=kick.wav\n"));
    // mid.sfz includes the same leaf 100 times. Repeating a file is allowed as long as it does not
    // include itself, so the cycle check must look at the open chain and not at all files seen.
    QByteArray mid;
    for (int i = 0; i < 100; ++i)
        mid += "#include \"leaf.sfz\"\n";
    QVERIFY(writeFile(dir.filePath("mid.sfz"), mid));
    QVERIFY(writeFile(dir.filePath("top.sfz"), "#include \"mid.sfz\"\n"
                                               "#include \"mid.sfz\"\n"));
    Drumkit kit;
    QString error;
    // Two includes of mid.sfz make 2 + 2 * 100 = 202 includes, well below the limit, so repetition
    // alone is accepted.
    QVERIFY(readSfzDrumkit(dir.filePath("top.sfz"), kit, &error));
    QByteArray top;
    // 101 includes of mid.sfz ask for 101 * 100 = 10,100 leaves, past the 10,000 allowed, while
    // the nesting is only two deep. The depth limit cannot catch this, so the total needs a limit
    // of its own.
    for (int i = 0; i < 101; ++i)
        top += "#include \"mid.sfz\"\n";
    QVERIFY(writeFile(dir.filePath("top.sfz"), top));
    QVERIFY(!readSfzDrumkit(dir.filePath("top.sfz"), kit, &error));
    QVERIFY2(error.contains("more than 10000 includes"), qPrintable(error));
}

void TestDrumkits::sharedNotesTakeRolesFromTypeAndName()
{
    QTemporaryDir dir;
    QByteArray instruments;
    // Every instrument on note 60, as some kits have them: the note says nothing.
    const char *rows[][2] = {
        {"Instrument 1", "Kick"}, {"BD Deep", ""},   {"Instrument 3", "Hi-hat Open"},
        {"Side Stick", ""},       {"Floor Tom", ""}, {"Ride Bell", ""}};
    for (const auto &row : rows) {
        const QByteArray file = QByteArray(row[0]).replace(' ', '_') + ".wav";
        QVERIFY(writeFile(dir.filePath(QString::fromLatin1(file)), "x"));
        // An empty type leaves the element out entirely. The layer has neither min nor max, which
        // the reader must also accept.
        instruments += "<instrument><name>" + QByteArray(row[0]) + "</name>" +
                       (*row[1] ? "<type>" + QByteArray(row[1]) + "</type>" : QByteArray()) +
                       "<midiOutNote>60</midiOutNote><layer><filename>" + file +
                       "</filename></layer></instrument>\n";
    }
    QVERIFY(writeFile(dir.filePath("drumkit.xml"), hydrogenXml(instruments)));
    Drumkit kit;
    QString error;
    // Goes through loadDrumkit because roles depend on the whole kit: that all six instruments
    // share note 60 can only be seen once they have all been read.
    QVERIFY2(loadDrumkit(dir.filePath("drumkit.xml"), {}, kit, &error), qPrintable(error));
    QStringList roles;
    for (const DrumkitInstrument &instrument : kit.instruments)
        roles << drumRoleName(instrument.role);
    QCOMPARE(roles,
             (QStringList{"kick", "kick", "open hi-hat", "side stick", "floor tom", "ride bell"}));
}

void TestDrumkits::placementOfAFullKit()
{
    Drumkit kit;
    QString error;
    QVERIFY2(loadDrumkit(dataPath("TR808EmulationKit/drumkit.xml"), {}, kit, &error),
             qPrintable(error));
    // The 15 entries are the inputs in device order: indexes 0 to 8 are pads 1 to 9, 9 to 12 the
    // external triggers, 13 and 14 the foot switches. The kick stands twice, on the first trigger
    // and the first foot switch, so one instrument may serve several inputs.
    const QStringList expected{"Snare 1", "Closed Hat", "Open Hat", "Tom Hi", "Tom Mid", "Tom Low",
                               "Cymbal", "Clap", "Snare 2", // pads 8 and 9: no ride, so the rest by
                                                            // role
                               "Kick Long", "", "", "Cowbell", // EXT TRIG1 to 4
                               "Kick Long", "Pedal Hat"};      // FOOT SW1 and 2
    QCOMPARE(placedNames(kit, placeDrumkit(kit.instruments)), expected);
}

void TestDrumkits::placementWithoutTomsAndCymbals()
{
    // The instruments are made by hand with only a name and a role, the two things this test
    // relies on. The snare is not first, so the order in the kit must not decide the pads.
    QVector<DrumkitInstrument> instruments;
    for (const auto &row :
         {std::make_pair("Clap", DrumRole::Clap), std::make_pair("Hat", DrumRole::HiHatClosed),
          std::make_pair("Snare", DrumRole::Snare), std::make_pair("Kick", DrumRole::Kick)}) {
        DrumkitInstrument instrument;
        instrument.name = QString::fromLatin1(row.first);
        instrument.role = row.second;
        instruments.append(instrument);
    }
    Drumkit kit;
    kit.instruments = instruments;
    // The clap moves up to the third pad, where a full kit has its open hat, and the tom pads stay
    // empty instead of being filled with repeats. With no pedal hat in the kit, the closed hat
    // also takes the second foot switch.
    const QStringList expected{"Snare", "Hat",  "Clap", "", "", "",     "",   "",
                               "",      "Kick", "",     "", "", "Kick", "Hat"};
    QCOMPARE(placedNames(kit, placeDrumkit(kit.instruments)), expected);
}

void TestDrumkits::kitName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The device name holds 13 characters, and the order of the steps shows in the rows. "GM Rock
    // Kit (v2)!" first loses its brackets and exclamation mark, leaving the 14 characters "GM Rock
    // Kit v2", and the cut then drops the 2.
    QTest::newRow("cut to 13") << "TR808EmulationKit"
                               << "TR808Emulatio";
    QTest::newRow("characters dropped") << "GM Rock Kit (v2)!"
                                        << "GM Rock Kit v";
    // The cut at 13 leaves "Hello world" with two spaces behind it, so trimming has to come after
    // the cut.
    QTest::newRow("ends trimmed after the cut") << "Hello world  abc"
                                                << "Hello world";
    QTest::newRow("outside ASCII") << QString::fromUtf8("Über-Kit") << "ber-Kit";
    // Only the space survives the dropping of characters and the trim removes it. A name that ends
    // up empty falls back to "Kit " and the number passed in, just as an empty input does.
    QTest::newRow("nothing left") << "!!! ###"
                                  << "Kit 4";
    QTest::newRow("empty") << ""
                           << "Kit 4";
}

void TestDrumkits::kitName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(drumkitKitName(name, 4), expected);
}

void TestDrumkits::kitFromDrumkitFillsTheInputs()
{
    Drumkit kit;
    QString error;
    QVERIFY2(loadDrumkit(dataPath("sfz-808/kit.sfz"), {}, kit, &error), qPrintable(error));
    const KitRecord record = kitFromDrumkit(kit, placeDrumkit(kit.instruments), 2);
    QCOMPARE(record.name, QStringLiteral("kit"));
    // Input 0 is the snare pad. The name shown is the sample's file name without its suffix, while
    // the key is the absolute path with native separators.
    QCOMPARE(record.pads[0].sound1Name, QStringLiteral("808_Snare_2"));
    QCOMPARE(record.pads[0].sound1Key,
             QDir::toNativeSeparators(
                 QFileInfo(dataPath("TR808EmulationKit/808_Snare_2.flac")).absoluteFilePath()));
    // Inputs 13 and 9 get the same kick, as the placement puts it on both the foot switch and the
    // trigger.
    QCOMPARE(record.pads[13].sound1Name, QStringLiteral("808_Kick_Long"));
    QCOMPARE(record.pads[9].sound1Name, QStringLiteral("808_Kick_Long"));
    QCOMPARE(record.pads[14].sound1Name, QStringLiteral("808_Hat_Pedal"));
    // Only first sounds are set; the device's defaults stay on every input.
    for (const PadRecord &pad : record.pads) {
        QVERIFY(pad.sound2Key.isEmpty());
        QCOMPARE(pad.padByteA(), quint8(127));
    }
    QCOMPARE(record.pads[13].padKind, defaultPadKind(13));
}

void TestDrumkits::archiveExtractsIntoANewFolder()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("TR808EmulationKit.h2drumkit");
    // The archive holds a folder of the same name as the kit, so the extracted files lie one level
    // deeper than the new folder: TR808EmulationKit-2/TR808EmulationKit/.
    QVERIFY(writeFile(
        archive,
        tarArchive(folderEntries(dataPath("TR808EmulationKit"), "TR808EmulationKit"), true)));
    const QString parent = dir.filePath("data/kitwright/drumkits");
    // A folder of that name exists: it is left alone and the kit goes beside it.
    QVERIFY(QDir().mkpath(parent + "/TR808EmulationKit"));
    QVERIFY(writeFile(parent + "/TR808EmulationKit/mine.txt", "mine"));
    Drumkit kit;
    QString error;
    QString extracted;
    DrumkitLoad how;
    how.extractParent = parent;
    QVERIFY2(loadDrumkit(archive, how, kit, &error, &extracted), qPrintable(error));
    QCOMPARE(extracted, QDir(parent).absoluteFilePath("TR808EmulationKit-2"));
    QCOMPARE(kit.name, QStringLiteral("TR808EmulationKit"));
    QCOMPARE(kit.instruments.size(), 16);
    // Compares the bytes with the original, so that a truncated or wrongly unpacked file is
    // noticed even though no probe runs.
    QCOMPARE(readFile(extracted + "/TR808EmulationKit/808_Clap.flac"),
             readFile(dataPath("TR808EmulationKit/808_Clap.flac")));
    QCOMPARE(findInstrument(kit, "Clap")->sample, extracted + "/TR808EmulationKit/808_Clap.flac");
    // mine.txt must be the only thing in the older folder: nothing was unpacked into it.
    QCOMPARE(filesBelow(parent + "/TR808EmulationKit"), QStringList{"mine.txt"});
}

void TestDrumkits::archiveRefused_data()
{
    // A QVector of TarEntry can be a column only because it is declared as a metatype at the top
    // of the file.
    QTest::addColumn<QVector<TarEntry>>("entries");
    QTest::addColumn<bool>("gzip");
    QTest::addColumn<QString>("reason");
    // A size of -1 goes with the entries that state no size of their own; only the row for the 2
    // GiB limit sets one. Most rows begin with this valid drumkit.xml, so the refusal is due to
    // the entry after it.
    const TarEntry xml{"kit/drumkit.xml", hydrogenXml(""), AE_IFREG, {}, {}, -1};
    const TarEntry kick{"kit/kick.wav", "RIFF", AE_IFREG, {}, {}, -1};
    QTest::newRow("absolute path")
        << QVector<TarEntry>{xml, {"/tmp/kw-evil.wav", "x", AE_IFREG, {}, {}, -1}} << false
        << "entry \"/tmp/kw-evil.wav\": absolute path";
    QTest::newRow("dot dot") << QVector<TarEntry>{xml,
                                                  kick,
                                                  {"kit/../../evil.wav", "x", AE_IFREG, {}, {}, -1}}
                             << true << "entry \"kit/../../evil.wav\": path with \"..\"";
    QTest::newRow("symbolic link")
        << QVector<TarEntry>{xml, {"kit/snare.wav", {}, AE_IFLNK, "/etc/passwd", {}, -1}} << false
        << "entry \"kit/snare.wav\": link";
    // The entry type is that of a regular file; only the link target makes it a hard link. A check
    // of the type alone would let it through.
    QTest::newRow("hard link")
        << QVector<TarEntry>{xml, kick, {"kit/snare.wav", {}, AE_IFREG, {}, "kit/kick.wav", -1}}
        << false << "entry \"kit/snare.wav\": link";
    QTest::newRow("device") << QVector<TarEntry>{xml, {"kit/tty", {}, AE_IFCHR, {}, {}, -1}}
                            << false << "entry \"kit/tty\": device";
    QTest::newRow("fifo") << QVector<TarEntry>{xml, {"kit/pipe", {}, AE_IFIFO, {}, {}, -1}} << false
                          << "entry \"kit/pipe\": neither a file nor a folder";
    QVector<TarEntry> many{xml};
    // With the XML in front, these make kMaxArchiveEntries + 1 entries. The last one,
    // kit/9999.wav, is the 10,001st and the one the message must name.
    for (int i = 0; i < kMaxArchiveEntries; ++i)
        many.append({QStringLiteral("kit/%1.wav").arg(i), {}, AE_IFREG, {}, {}, -1});
    QTest::newRow("10001 entries")
        << many << true << "entry \"kit/9999.wav\": more than 10000 entries";
    // The header claims the size without any content behind it, so the test needs no 2 GiB on
    // disk. The claim equals the limit exactly, and the bytes of the two entries before it take
    // the sum over.
    QTest::newRow("over 2 GiB")
        << QVector<TarEntry>{xml, kick, {"kit/huge.wav", {}, AE_IFREG, {}, {}, kMaxArchiveUnpacked}}
        << false << "entry \"kit/huge.wav\": more than 2 GiB unpacked";
    QTest::newRow("not an archive") << QVector<TarEntry>{} << false << "cannot be read";
}

void TestDrumkits::archiveRefused()
{
    QFETCH(QVector<TarEntry>, entries);
    QFETCH(bool, gzip);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString archive = dir.filePath("Evil.h2drumkit");
    // The empty list stands for the row "not an archive": 2048 equal bytes are written instead of
    // a tar file.
    QVERIFY(
        writeFile(archive, entries.isEmpty() ? QByteArray(2048, 'z') : tarArchive(entries, gzip)));
    const QString parent = dir.filePath("drumkits");
    QVERIFY(QDir().mkpath(parent));
    Drumkit kit;
    QString error;
    DrumkitLoad how;
    how.extractParent = parent;
    QVERIFY(!loadDrumkit(archive, how, kit, &error));
    QVERIFY2(error.startsWith(QDir::toNativeSeparators(archive) + ": "), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Several rows have valid entries ahead of the refused one, so whatever was unpacked before
    // the refusal must be gone again, including its folder.
    QCOMPARE(filesBelow(parent), QStringList());
    QVERIFY(!QFileInfo::exists("/tmp/kw-evil.wav"));
    // Unpacked into a folder below parent, kit/../../evil.wav would land in parent, where the
    // check above finds it. Unpacked into parent itself it would land here.
    QVERIFY(!QFileInfo::exists(dir.filePath("evil.wav")));
    // After a refusal the kit handed in must still be empty, so a caller cannot take half a kit
    // for a result.
    QVERIFY(kit.instruments.isEmpty());
}

void TestDrumkits::archiveSamplesOutsideItsFolderAreSkipped()
{
    QTemporaryDir dir;
    const QString parent = dir.filePath("drumkits");
    // Files of the user's that an archive's drumkit.xml may name: beside the extracted folder
    // (reached with "..") and anywhere by an absolute path.
    QVERIFY(QDir().mkpath(parent));
    // Both outside files really exist. If they did not, the samples would be skipped as missing
    // and the test would not show that their place is the reason.
    QVERIFY(writeFile(parent + "/private.wav", "mine"));
    QVERIFY(writeFile(dir.filePath("secret.wav"), "mine"));
    const QByteArray instruments =
        "<instrument><name>Kick</name><layer><filename>kick.wav</filename></layer></instrument>"
        "<instrument><name>Up</name><layer><filename>../../private.wav</filename></layer>"
        "</instrument>"
        "<instrument><name>Abs</name><layer><filename>" +
        QFile::encodeName(dir.filePath("secret.wav")) + "</filename></layer></instrument>";
    const QString archive = dir.filePath("Kit.h2drumkit");
    QVERIFY(writeFile(
        archive, tarArchive({{"Kit/drumkit.xml", hydrogenXml(instruments), AE_IFREG, {}, {}, -1},
                             {"Kit/kick.wav", "RIFF", AE_IFREG, {}, {}, -1}})));
    DrumkitLoad how;
    how.extractParent = parent;
    Drumkit kit;
    QString error;
    QString extracted;
    QVERIFY2(loadDrumkit(archive, how, kit, &error, &extracted), qPrintable(error));
    // The kit stays usable with its own sample; the two outside ones are skipped in the order of
    // the file and do not fail the load.
    QCOMPARE(kit.instruments.size(), 1);
    QCOMPARE(kit.instruments.at(0).sample, extracted + "/Kit/kick.wav");
    QCOMPARE(kit.skipped.size(), 2);
    QVERIFY2(kit.skipped.at(0).contains(": Up: sample outside the archive's folder"),
             qPrintable(kit.skipped.at(0)));
    QVERIFY2(kit.skipped.at(1).contains(": Abs: sample outside the archive's folder"),
             qPrintable(kit.skipped.at(1)));
}

void TestDrumkits::unprobeableSampleIsSkippedAndNothingHalfMadeRemains()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(dataPath("TR808EmulationKit/808_Clap.flac"), dir.filePath("clap.flac")));
    QVERIFY(writeFile(dir.filePath("noise.wav"), "this is not a sound"));
    QVERIFY(writeFile(dir.filePath("kit.sfz"), "<region> key=39 sample=clap.flac\n"
                                               "<region> key=38 sample=noise.wav\n"));
    DrumkitLoad how;
    // The probe returns the problem as text, and an empty text means that the sample can be used.
    how.probe = [](const QString &sample) { return probeSoundFile(sample).problem; };
    QVector<int> progress;
    // The lambda holds progress by reference, so the vector has to outlive each load that uses
    // these options, including the one for the archive below.
    how.progress = [&](int value) { progress.append(value); };
    Drumkit kit;
    QString error;
    QVERIFY2(loadDrumkit(dir.filePath("kit.sfz"), how, kit, &error), qPrintable(error));
    QCOMPARE(kit.instruments.size(), 1);
    QCOMPARE(kit.instruments.at(0).name, QStringLiteral("clap"));
    QCOMPARE(kit.skipped.size(), 1);
    QVERIFY2(
        kit.skipped.at(0).startsWith(QDir::toNativeSeparators(dir.filePath("kit.sfz")) + ":2: "),
        qPrintable(kit.skipped.at(0)));
    QVERIFY(kit.skipped.at(0).contains(QDir::toNativeSeparators(dir.filePath("noise.wav"))));
    // Progress must end at 100 even though a sample was skipped on the way.
    QCOMPARE(progress.last(), 100);

    // An archive whose only sample cannot be used leaves no folder behind.
    const QString archive = dir.filePath("Noise.h2drumkit");
    QVERIFY(
        writeFile(archive, tarArchive({{"Noise/drumkit.xml",
                                        hydrogenXml("<instrument><name>N</name><layer><filename>"
                                                    "noise.wav</filename></layer></instrument>"),
                                        AE_IFREG,
                                        {},
                                        {},
                                        -1},
                                       {"Noise/noise.wav", "not a sound", AE_IFREG, {}, {}, -1}})));
    // The folder does not exist beforehand. filesBelow gives an empty list for a missing folder
    // too, so it makes no difference whether the loader leaves this parent in place.
    how.extractParent = dir.filePath("drumkits");
    QVERIFY(!loadDrumkit(archive, how, kit, &error));
    QVERIFY2(error.contains("no instrument can be used"), qPrintable(error));
    // When no instrument is left the load fails, and the error must also name the sample, since
    // the caller has no kit from which to show the skipped lines.
    QVERIFY2(error.contains("noise.wav"), qPrintable(error));
    QCOMPARE(filesBelow(dir.filePath("drumkits")), QStringList());
}

// Returns the result of qExec, which is 0 when all tests passed and otherwise reflects the number
// of failures, so it can serve as an exit code or be added to those of other test classes.
int runDrumkitTests(int argc, char **argv)
{
    TestDrumkits test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_drumkits.moc"
