/*
 * Builds small content images in memory, turns them into kit records with kitFromImage, and
 * imports them into a kit tree with addKitsFromImage. makeImage supplies a known set of kits,
 * stored items and internal names, and a test then changes just the entries it is about. The
 * table-driven tests take their cases from the matching _data method, which Qt Test calls first.
 * Expected names, keys and codes are written out literally, so a mistake in the conversion cannot
 * repeat itself in the expectation.
 */
#include "test_kitimage.h"

#include "contentimage.h"
#include "kitfixtures.h"
#include "kitimage.h"

#include <QtTest>

#include <memory>

namespace {

const QString kPath = QStringLiteral("/data/base.pcdx");

// A raw name field of the given width, written here rather than by the content encoders.
QByteArray nameField(const QByteArray &text, int width)
{
    // A longer text is cut to the width and a shorter one is filled up with zero bytes: "K0" at
    // width 13 gets 11 of them, and a text that fills the field gets no terminator at all.
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

// An image with `presets` preset kits and `users` user kits named K0, K1, ..., two stored
// sounds, one stored MIDI item, three internal sound names and two internal MIDI names.
std::unique_ptr<ContentImage> makeImage(int presets, int users)
{
    auto image = std::make_unique<ContentImage>();
    image->sourcePath = kPath;
    image->skit.presetCount = quint8(presets);
    image->skit.userCount = quint8(users);
    // Preset and user kits share one array, presets first, so with 3 presets and 2 users K3 is the
    // first user kit. The sum must stay within that array.
    for (int k = 0; k < presets + users; ++k)
        image->skit.kits[size_t(k)].name = nameField("K" + QByteArray::number(k), 13);
    image->sound.count = 2;
    image->sound.entries[0].name = nameField("Snare", 20);
    // These 20 characters fill the field, so a reader that waits for a closing zero byte would run
    // past its end.
    image->sound.entries[1].name = nameField("Twenty chars exactly", 20);
    image->midi.count = 1;
    image->midi.entries[0].name = nameField("Groove", 20);
    // Internal names come with a count of their own, separate from the stored tables, so the same
    // low index can mean a stored item or an internal name.
    image->inte.soundNameCount = 3;
    image->inte.soundNames = QStringList{"Kick", "Tom", "Ride"};
    image->inte.midiNameCount = 2;
    image->inte.midiNames = QStringList{"Beat1", "Beat2"};
    return image;
}

} // namespace

void TestKitImage::resolvesReferences_data()
{
    QTest::addColumn<int>("field"); // 0 first sound, 1 second sound, 2 MIDI
    QTest::addColumn<int>("ref");
    QTest::addColumn<int>("expectedRef");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("emptyTables"); // no stored sounds or MIDI items in the image

    // Both sound references go through the same cases, as they share the stored and the internal
    // sound tables. A set top bit selects the stored table and the remaining bits are the index:
    // 0x8001 is stored sound 1 and 2 is internal name 2, "Ride".
    for (int field : {0, 1}) {
        const QByteArray f = field == 0 ? "sound1 " : "sound2 ";
        QTest::newRow(f + "stored 0")
            << field << 0x8000 << 0x8000 << "Snare" << kPath + ":U00000" << false;
        QTest::newRow(f + "stored 1, full-width name")
            << field << 0x8001 << 0x8001 << "Twenty chars exactly" << kPath + ":U00001" << false;
        // Two sounds are stored, so index 2 is the first one past the end. Such a reference
        // becomes 0xFFFF instead of being kept as a dangling number.
        QTest::newRow(f + "stored beyond table") << field << 0x8002 << 0xFFFF << ""
                                                 << "" << false;
        // An internal sound gets a name but no key, since the key is built from the content path
        // and a stored index.
        QTest::newRow(f + "internal") << field << 2 << 2 << "Ride"
                                      << "" << false;
        QTest::newRow(f + "internal beyond names") << field << 3 << 0xFFFF << ""
                                                   << "" << false;
        QTest::newRow(f + "nothing") << field << 0xFFFF << 0xFFFF << ""
                                     << "" << false;
    }
    // Only one MIDI item is stored, so 0x8001, which is good for a sound, is already out of range
    // here. This shows that the MIDI reference is checked against its own table.
    QTest::newRow("midi stored") << 2 << 0x8000 << 0x8000 << "Groove" << kPath + ":U00000" << false;
    QTest::newRow("midi stored beyond table") << 2 << 0x8001 << 0xFFFF << ""
                                              << "" << false;
    QTest::newRow("midi internal") << 2 << 1 << 1 << "Beat2"
                                   << "" << false;
    QTest::newRow("midi internal beyond names") << 2 << 2 << 0xFFFF << ""
                                                << "" << false;
    QTest::newRow("midi nothing") << 2 << 0xFFFF << 0xFFFF << ""
                                  << "" << false;
    // Index 0 is the lowest there is, so these two rows fail only because the table is empty.
    QTest::newRow("sound1 stored, no stored sounds") << 0 << 0x8000 << 0xFFFF << ""
                                                     << "" << true;
    QTest::newRow("midi stored, no stored MIDI items") << 2 << 0x8000 << 0xFFFF << ""
                                                       << "" << true;
}

void TestKitImage::resolvesReferences()
{
    QFETCH(int, field);
    QFETCH(int, ref);
    QFETCH(int, expectedRef);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(bool, emptyTables);

    auto image = makeImage(1, 0);
    // Only the counts are cleared. The entries still hold their names, so a lookup that ignored
    // the count would find "Snare" or "Groove" and fail the test.
    if (emptyTables) {
        image->sound.count = 0;
        image->midi.count = 0;
    }
    // The first index is the kit and the second the pad. Pad 4 rather than 0 shows a conversion
    // that mixes up pad positions.
    PadEntry &entry = image->skit.pads[0][4];
    (field == 0 ? entry.sound1Ref : field == 1 ? entry.sound2Ref : entry.midiRef) = quint16(ref);

    const KitRecord kit = kitFromImage(*image, 0);
    const PadRecord &pad = kit.pads[4];
    // The arrays use the order of the field column, so refs[field] is the reference that was set
    // and the other two can be checked in a loop.
    const quint16 refs[] = {pad.sound1Ref, pad.sound2Ref, pad.midiRef};
    const QString names[] = {pad.sound1Name, pad.sound2Name, pad.midiName};
    const QString keys[] = {pad.sound1Key, pad.sound2Key, pad.midiKey};
    QCOMPARE(int(refs[field]), expectedRef);
    QCOMPARE(names[field], name);
    QCOMPARE(keys[field], key);
    // The two references that were not set must still say "nothing", with no name or key. This
    // catches a value that is resolved into the wrong slot.
    for (int other = 0; other < 3; ++other) {
        if (other == field)
            continue;
        QCOMPARE(int(refs[other]), 0xFFFF);
        QVERIFY(names[other].isEmpty() && keys[other].isEmpty());
    }
}

void TestKitImage::carriesEveryKitAndPadField()
{
    // The kit filled in is the second of two, so a conversion that always read the first kit would
    // be noticed.
    auto image = makeImage(2, 0);
    KitEntry &entry = image->skit.kits[1];
    // Every value is different, so two fields that change places cannot pass unseen.
    entry.kitBytes = {{1, 2, 3, 4, 5, 6}};
    entry.kitWord1 = 0x11223344;
    entry.kitWord2 = 0x55667788;
    // Bytes far apart are set, and the whole array is compared below, so a partial copy shows up.
    entry.kitExtra[0] = 9;
    entry.kitExtra[128] = 10;
    PadEntry &pad = image->skit.pads[1][14];
    pad.sound1Byte = 11;
    pad.sound2Byte = 12;
    pad.padBytesABC = {{13, 14, 15, 16, 17}};
    // The four bytes of this number differ from each other, so a wrong byte order would change it.
    pad.padKind = 0x01020304;
    pad.padByteD = 18;
    pad.padExtra[0] = 19;
    pad.padExtra[61] = 20;

    const KitRecord kit = kitFromImage(*image, 1);
    QCOMPARE(kit.name, QString("K1"));
    QVERIFY(kit.kitBytes == entry.kitBytes);
    QCOMPARE(kit.kitWord1, 0x11223344u);
    QCOMPARE(kit.kitWord2, 0x55667788u);
    QVERIFY(kit.kitExtra == entry.kitExtra);
    const PadRecord &record = kit.pads[14];
    QCOMPARE(int(record.sound1Byte), 11);
    QCOMPARE(int(record.sound2Byte), 12);
    QVERIFY(record.padBytesABC == pad.padBytesABC);
    QCOMPARE(record.padKind, 0x01020304u);
    QCOMPARE(int(record.padByteD), 18);
    QVERIFY(record.padExtra == pad.padExtra);
}

void TestKitImage::userCodeCountsAfterPresetKits()
{
    auto image = makeImage(3, 2);
    // A code from 0x80 up counts user kits from zero, after the presets: with 3 presets, 0x81 is
    // user kit 1, which is image kit 3 + 1 = K4. A lower code is the image index itself.
    QCOMPARE(kitFromImage(*image, 0x80).name, QString("K3"));
    QCOMPARE(kitFromImage(*image, 0x81).name, QString("K4"));
    QCOMPARE(kitFromImage(*image, 2).name, QString("K2"));
}

void TestKitImage::codeBeyondTheImageGivesDefaultKit()
{
    auto image = makeImage(3, 2);
    // With 3 presets and 2 users, 0x82 asks for user kit 2, just past the last one. 0x7F and 0xFF
    // ask for preset 127 and user kit 127. An empty name tells the default kit from the image's
    // own, which all have names.
    QVERIFY(kitFromImage(*image, 0x82).name.isEmpty());
    QVERIFY(kitFromImage(*image, 0x7F).name.isEmpty());
    QVERIFY(kitFromImage(*image, 0xFF).name.isEmpty());
}

void TestKitImage::addKitsFromImage_data()
{
    // Bit 0x02 takes the preset kits, 0x01 the user kits with a marker, and 0x80 the user kits
    // without one.
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("selectFirst");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("presetNames");
    QTest::addColumn<QStringList>("userNames");
    QTest::addColumn<QStringList>("userMarkers");

    // Before: presets P1, P2; one created user kit U1. The image: presets K0, K1; users K2, K3.
    const QStringList both{"Preset Kit", "User Kit"};
    // Imported presets replace the old ones, while imported user kits are added after those
    // already there. Only the rows that replace presets expect true in selectFirst.
    QTest::newRow("preset kits") << 0x02 << true << both << QStringList{"K0", "K1"}
                                 << QStringList{"U1"} << QStringList{""};
    QTest::newRow("user kits marked") << 0x01 << false << both << QStringList{"P1", "P2"}
                                      << QStringList{"U1", "K2", "K3"} << QStringList{"", "*", "*"};
    QTest::newRow("user kits unmarked") << 0x80 << false << both << QStringList{"P1", "P2"}
                                        << QStringList{"U1", "K2", "K3"} << QStringList{"", "", ""};
    QTest::newRow("both") << 0x03 << true << both << QStringList{"K0", "K1"}
                          << QStringList{"U1", "K2", "K3"} << QStringList{"", "*", "*"};
    QTest::newRow("no flags") << 0x00 << false << both << QStringList{"P1", "P2"}
                              << QStringList{"U1"} << QStringList{""};
}

void TestKitImage::addKitsFromImage()
{
    QFETCH(int, flags);
    QFETCH(bool, selectFirst);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, presetNames);
    QFETCH(QStringList, userNames);
    QFETCH(QStringList, userMarkers);

    KitTree tree(2, 1);
    auto image = makeImage(2, 2);
    // Image kit 2 is the first user kit after the two presets. Its reference shows later that pads
    // are resolved during an import too, not just the kit names.
    image->skit.pads[2][0].sound1Ref = 0x8000;

    // The leading colons reach the free function, since inside this class the plain name means the
    // test method.
    QCOMPARE(::addKitsFromImage(tree.list, *image, quint8(flags)), selectFirst);
    QCOMPARE(tree.topLevelTexts(), groups);
    // The kit vector and the rows of the tree are kept side by side, so each is compared with the
    // same expected names.
    QCOMPARE(KitTree::names(tree.presetKits), presetNames);
    QCOMPARE(tree.column(tree.list.presetGroup(), 1), presetNames);
    QCOMPARE(KitTree::names(tree.userKits), userNames);
    QCOMPARE(tree.column(tree.list.userGroup(), 1), userNames);
    QStringList numbers;
    for (int i = 1; i <= userNames.size(); ++i)
        numbers << QString::number(i);
    // Row numbers start at 1 and run on without a gap over old and imported kits.
    QCOMPARE(tree.column(tree.list.userGroup(), 0), numbers);
    QCOMPARE(tree.column(tree.list.userGroup(), 2), userMarkers);
    // Row 1 holds K2 when user kits were imported. In the other cases U1 is alone and there is no
    // second kit to look at.
    if (userNames.size() > 1)
        QCOMPARE(tree.userKits[1].pads[0].sound1Key, kPath + ":U00000");
}
