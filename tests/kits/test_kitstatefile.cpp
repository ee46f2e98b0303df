/*
 * Checks how kits are saved and restored, and how sounds are taken out of a pad or swapped in it.
 * One group of tests turns a state into bytes and back, both intact and with a single value
 * spoiled. Another works on real files in a temporary folder: replacing the saved file, meeting
 * something that is not a regular file, and restoring after a content file has changed. The last
 * two work on the pad functions directly. A refused file must leave the caller's data alone, and a
 * reference into a changed file must be dropped rather than point at other contents.
 */
#include "test_kitstatefile.h"

#include "contentformat.h"
#include "contentopen.h"
#include "kitcode.h"
#include "kitstatefile.h"
#include "padpanel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A kit whose every field differs from a new kit's.
KitRecord unusualKit(const QString &name, int seed)
{
    KitRecord kit = newKitRecord(name);
    // The length is given because of the zero byte inside; without it the constructor would stop
    // after "raw".
    kit.storedName = QByteArray("raw\0name", 8);
    kit.kitBytes = {{1, 2, 3, 4, 5, quint8(seed)}};
    // The largest 32-bit value fails the round trip if the number passes through a signed 32-bit
    // type on the way.
    kit.kitWord1 = 0xFFFFFFFFu;
    kit.kitWord2 = quint32(seed);
    kit.kitExtra[128] = 0xEE;
    for (int i = 0; i < kPadCount; ++i) {
        PadRecord &p = kit.pads[size_t(i)];
        // The quotation marks and the character outside Latin-1 test the escaping and the UTF-8
        // encoding of the saved text.
        p.sound1Name = QStringLiteral("s1 \"%1\" \u97f3").arg(i);
        p.sound1Key = QStringLiteral("/x/a%1.wav").arg(i);
        p.sound2Name = QStringLiteral("s2");
        // The index is padded with zeros to five digits, so pad 3 gets a key ending in U00003.
        p.sound2Key = QStringLiteral("/p/pad.pcdx:U%1").arg(i, 5, 10, QLatin1Char('0'));
        p.midiName = QStringLiteral("m");
        p.midiKey = QStringLiteral("/p/pad.pcdx:I00001");
        p.sound1Byte = quint8(i);
        p.sound2Byte = 255;
        p.padBytesABC = {{9, 8, 7, 6, quint8(i)}};
        p.padKind = 0xFFFFFFFEu;
        p.sound1Ref = 0x8001;
        p.sound2Ref = 0;
        p.midiRef = quint16(i);
        p.padByteD = 0;
        // Seed and pad number both go into the value, so neither two kits nor two pads can be
        // exchanged unnoticed.
        p.padExtra[61] = quint8(seed + i);
    }
    return kit;
}

} // namespace

void TestKitStateFile::everyFieldComesBack()
{
    KitState state;
    state.presetKits = {unusualKit("P", 1)};
    // The plain second kit shows that default values come back too, and that the order of the kits
    // is kept.
    state.userKits = {unusualKit("U1", 2), newKitRecord("U2")};
    state.selectedKit = userKitCode(1);
    state.maxUserKits = 49;
    state.baseContentPath = QStringLiteral("/p/pad.pcdx");
    state.importedContents.append({QStringLiteral("/p/pad.pcdx"), ContentImage()});
    // The stamp holds a size and a modification time in milliseconds. The negative time, before
    // 1970, shows that the sign is kept.
    state.importedContents[0].image.sourceStamp = {1234, -5};
    KitTreeShape shape;
    shape.importedUserKits = {true, false};
    ContentGroups groups;
    // The 3 is the row the group has in its list. It is saved with the group, as it need not match
    // the group's place in this vector.
    groups.sound = {{3, {QStringLiteral("pad Preset Sound"), {{"Kick", "/p/pad.pcdx:I00000"}}}}};
    groups.labels.presetSoundGroupLabel = QStringLiteral("pad Preset Sound");

    SavedKits saved;
    QString reason;
    QVERIFY2(readKitStateBytes(kitStateBytes(state, shape, groups), saved, &reason),
             qPrintable(reason));
    QCOMPARE(saved.state, state);
    // Not part of a kit's comparison, but kept.
    QCOMPARE(saved.state.userKits[0].storedName, QByteArray("raw\0name", 8));
    QCOMPARE(saved.shape, shape);
    QCOMPARE(saved.state.importedContents[0].image.sourceStamp.size, qint64(1234));
    QCOMPARE(saved.state.importedContents[0].image.sourceStamp.modifiedMs, qint64(-5));
    QCOMPARE(saved.groups.sound.size(), 1);
    QCOMPARE(saved.groups.sound[0].row, 3);
    QCOMPARE(saved.groups.sound[0].group.items[0].file, QStringLiteral("/p/pad.pcdx:I00000"));
    QCOMPARE(saved.groups.labels.presetSoundGroupLabel, QStringLiteral("pad Preset Sound"));
}

void TestKitStateFile::refusedFiles_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("reason");
    // Each row replaces one piece of a valid file and names the complaint expected. Here 256 is
    // the first value too large for a byte; the 3 it replaces is that of pad 3, as each pad's byte
    // is its own number.
    QTest::newRow("a byte out of range") << "\"sound1Byte\":3"
                                         << "\"sound1Byte\":256"
                                         << "\"sound1Byte\" is not a whole number in range";
    QTest::newRow("a fraction") << "\"kitWord2\":2"
                                << "\"kitWord2\":2.5"
                                << "\"kitWord2\" is not a whole number in range";
    // The text is a valid JSON number but far beyond any integer type, so the range has to be
    // checked before it is converted.
    QTest::newRow("beyond 64 bits") << "\"kitWord2\":2"
                                    << "\"kitWord2\":1e300"
                                    << "\"kitWord2\" is not a whole number in range";
    // The original digits are the bytes 1 to 5 followed by the seed 2. The short text is proper
    // hexadecimal and fails on its length alone.
    QTest::newRow("short hex") << "\"kitBytes\":\"010203040502\""
                               << "\"kitBytes\":\"0102\""
                               << "\"kitBytes\" is not the hexadecimal bytes expected";
    // The length is right this time, so only the letter z can be the reason for the refusal.
    QTest::newRow("not hex") << "\"kitBytes\":\"010203040502\""
                             << "\"kitBytes\":\"01020304050z\""
                             << "\"kitBytes\" is not the hexadecimal bytes expected";
    QTest::newRow("wrong type") << "\"name\":\"U1\""
                                << "\"name\":1"
                                << "\"name\" is not a string";
    QTest::newRow("another format") << "\"format\":1"
                                    << "\"format\":2"
                                    << "\"format\" is not a known format";
    // Each value is valid by itself, but together they contradict each other, so the reader also
    // has to compare the tree's shape with the kits.
    QTest::newRow("kits without their group") << "\"userGroup\":true"
                                              << "\"userGroup\":false"
                                              << "user kits are kept without their group";
}

void TestKitStateFile::refusedFiles()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, reason);
    KitState state;
    state.userKits = {unusualKit("U1", 2)};
    QString text = QString::fromUtf8(kitStateBytes(state, KitTreeShape(), ContentGroups()));
    // Guards the table itself: if the writer changed its spacing or a field name, the test would
    // stop here with a clear message instead of replacing nothing.
    QVERIFY2(text.contains(from), qPrintable(text.left(400)));
    // Only the first match is replaced, so the file has exactly one fault.
    text.replace(text.indexOf(from), from.size(), to);
    SavedKits saved;
    // A recognisable value set beforehand shows whether a failed read has touched the target.
    saved.state.maxUserKits = 7;
    QString why;
    QVERIFY(!readKitStateBytes(text.toUtf8(), saved, &why));
    QVERIFY2(why.contains(reason), qPrintable(why));
    // Nothing of a refused file is taken.
    QCOMPARE(saved.state.maxUserKits, quint8(7));
}

void TestKitStateFile::writeReplacesWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder "sub" does not exist yet, so the first write has to create it. The second write
    // then finds a file to replace.
    const QString path = dir.filePath(QStringLiteral("sub/kitstate.json"));
    QString reason;
    QVERIFY2(writeKitStateFile(path, "first", &reason), qPrintable(reason));
    QVERIFY(writeKitStateFile(path, "second", &reason));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("second"));
    // Only the file itself is left in the folder.
    QCOMPARE(QDir(dir.filePath("sub")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // A folder where the file should be: refused, the folder stays.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!writeKitStateFile(blocked, "x", &reason));
    QVERIFY(!reason.isEmpty());
    QVERIFY(QFileInfo(blocked).isDir());
}

// A FIFO where the kit file should be is refused at once, never opened.
void TestKitStateFile::fifoIsNotOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("kitstate.json"));
    // Opening a FIFO for reading normally waits for a writer, and none will come here. If the
    // loader opened it, the test would hang instead of failing.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    SavedKits saved;
    const KitStateLoad load = loadKitStateFile(path, saved);
    QCOMPARE(load.status, KitStateLoad::Unreadable);
    QVERIFY2(load.reason.contains(QStringLiteral("FIFO")), qPrintable(load.reason));
}

void TestKitStateFile::changedFileLosesItsReferences()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString kept = QDir::toNativeSeparators(dir.filePath("kept.pcdx"));
    const QString changed = QDir::toNativeSeparators(dir.filePath("changed.pcdx"));
    // Both files start with the same four bytes, so what tells them apart later is the change made
    // to one of them.
    for (const QString &path : {kept, changed}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
    }
    SavedKits saved;
    saved.state.baseContentPath = changed;
    saved.state.importedContents = {{changed, ContentImage()}, {kept, ContentImage()}};
    // The stamps are taken before the file is changed below, just as a saved state remembers the
    // files as they were when it was saved.
    saved.state.importedContents[0].image.sourceStamp = fileStampOf(changed);
    saved.state.importedContents[1].image.sourceStamp = fileStampOf(kept);
    KitRecord kit = newKitRecord("K");
    // Input 0 mixes both files, inputs 1 and 3 depend on the changed one, and input 2 uses only
    // the kept one. Each therefore has to come out differently.
    assignToInput(kit, 0, PadSlot::FirstSound, "a", changed + ":I00000");
    assignToInput(kit, 0, PadSlot::SecondSound, "b", kept + ":U00001");
    kit.pads[1].sound1Ref = 3; // into the base file
    assignToInput(kit, 2, PadSlot::FirstSound, "c", kept + ":I00002");
    assignToInput(kit, 3, PadSlot::Midi, "m", changed + ":U00000");
    saved.state.userKits = {kit};
    saved.groups.sound = {{0, {"changed Preset Sound", {{"a", changed + ":I00000"}}}},
                          {1, {"kept Preset Sound", {{"c", kept + ":I00002"}}}}};
    saved.groups.labels.presetSoundGroupLabel = QStringLiteral("changed Preset Sound");
    {
        // Appending makes the file 8 bytes long instead of 4. The change shows in the size even if
        // both writes fall within the same tick of the file system's clock.
        QFile f(changed);
        QVERIFY(f.open(QIODevice::Append));
        f.write("more");
    }
    QStringList read;
    const RestoredContents restored =
        restoreContents(saved, [&read](const QString &path, ContentImage &image) {
            // As the content opener does: the stamp of this read.
            read << path;
            image.sourceStamp = fileStampOf(path);
            return true;
        });
    // The changed file is read as well, once and in the saved order, and only afterwards is it
    // counted as lost.
    QCOMPARE(read, (QStringList{changed, kept}));
    QCOMPARE(restored.lostFiles, QStringList{changed});
    // Input 2 is missing from the list because its sound comes from the kept file. Input 1 is on
    // it although it has no key: its bare reference points into the base file, which is the one
    // that changed.
    QCOMPARE(restored.lostInputs.size(), 3);
    QCOMPARE(restored.lostInputs[0].input, 0);
    QCOMPARE(restored.lostInputs[1].input, 1);
    QCOMPARE(restored.lostInputs[2].input, 3);
    const KitRecord &after = saved.state.userKits[0];
    // The second sound moved up into the emptied first place.
    QCOMPARE(after.pads[0].sound1Key, kept + ":U00001");
    QVERIFY(!holdsSecondSound(after.pads[0]));
    // With one sound left the pad goes back to the value for a single sound, so what was set for
    // two sounds does not linger.
    QCOMPARE(after.pads[0].padByteA(), quint8(127));
    QVERIFY(!holdsFirstSound(after.pads[1]));
    QCOMPARE(after.pads[2].sound1Key, kept + ":I00002");
    QVERIFY(!holdsMidi(after.pads[3]));
    // No base file may remain, or bare references would be looked up in contents that no longer
    // match them.
    QVERIFY(saved.state.baseContentPath.isEmpty());
    QCOMPARE(saved.state.importedContents.size(), 1);
    QCOMPARE(saved.state.importedContents[0].path, kept);
    // The group of the changed file and its label go too, so no list offers sounds from a file
    // that was dropped.
    QCOMPARE(saved.groups.sound.size(), 1);
    QCOMPARE(saved.groups.sound[0].group.name, QStringLiteral("kept Preset Sound"));
    QVERIFY(saved.groups.labels.presetSoundGroupLabel.isEmpty());
}

void TestKitStateFile::removeFromInput_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QString>("left"); // sound 1, sound 2, MIDI keys, then pad bytes A and B
    // Removing the first of two sounds moves the second up, so a sound is never left alone in
    // second place. The pad bytes change from 100/2 for two sounds to 127/0 for one.
    QTest::newRow("sound 1 of two") << 0 << int(PadSlot::FirstSound) << true << "b,,m 127/0";
    QTest::newRow("sound 2 of two") << 0 << int(PadSlot::SecondSound) << true << "a,,m 127/0";
    // Removing the MIDI item leaves both sounds in place, so the pad bytes keep their two-sound
    // values.
    QTest::newRow("MIDI") << 0 << int(PadSlot::Midi) << true << "a,b, 100/2";
    // Input 9 keeps its own 50/5 even when its only sound goes; the resetting seen on input 0 does
    // not apply to it.
    QTest::newRow("sound 1 of EXT TRIG1") << 9 << int(PadSlot::FirstSound) << true << ",, 50/5";
    QTest::newRow("nothing in slot") << 9 << int(PadSlot::SecondSound) << false << "c,, 50/5";
}

void TestKitStateFile::removeFromInput()
{
    QFETCH(int, input);
    QFETCH(int, slot);
    QFETCH(bool, removed);
    QFETCH(QString, left);
    KitRecord kit = newKitRecord("K");
    assignToInput(kit, 0, PadSlot::FirstSound, "A", "a");
    assignToInput(kit, 0, PadSlot::SecondSound, "B", "b");
    assignToInput(kit, 0, PadSlot::Midi, "M", "m");
    // The values are unlike those that assigning sounds produces on input 0, so a reset of this
    // input would be visible.
    kit.pads[9].setPadBytesAB(50, 5);
    assignToInput(kit, 9, PadSlot::FirstSound, "C", "c");
    PadRecord &pad = kit.pads[size_t(input)];
    QCOMPARE(::removeFromInput(pad, input, PadSlot(slot)), removed);
    // Packs keys and pad bytes into one string, so a single comparison covers all that a removal
    // may touch. An empty place between the commas is an empty slot.
    QCOMPARE(QStringLiteral("%1,%2,%3 %4/%5")
                 .arg(pad.sound1Key, pad.sound2Key, pad.midiKey)
                 .arg(pad.padByteA())
                 .arg(pad.padByteB()),
             left);
}

void TestKitStateFile::swapSounds()
{
    PadRecord pad;
    QVERIFY(!::swapSounds(pad));
    pad.sound1Key = "a";
    pad.sound1Name = "A";
    pad.sound1Byte = 10;
    // One sound is not enough: the swap is refused, so that the pad does not end up with an empty
    // first place.
    QVERIFY(!::swapSounds(pad));
    // The second sound is held by its reference alone, without a key, while the first has a key
    // and no reference. Both ways of holding a sound have to count.
    pad.sound2Ref = 7;
    pad.sound2Byte = 20;
    // Key, name, reference and byte must all change places together, or a sound would end up with
    // another one's settings.
    QVERIFY(::swapSounds(pad));
    QCOMPARE(pad.sound1Ref, quint16(7));
    QVERIFY(pad.sound1Key.isEmpty());
    QCOMPARE(pad.sound2Key, QStringLiteral("a"));
    QCOMPARE(pad.sound2Name, QStringLiteral("A"));
    QCOMPARE(pad.sound1Byte, quint8(20));
    QCOMPARE(pad.sound2Byte, quint8(10));
    // The first sound had no reference, and that absence moves along with it; a 7 left behind
    // would tie the second place to two sounds at once.
    QCOMPARE(pad.sound2Ref, kRefNone);
}
