/*
 * Checks the free functions behind the pad panel, from the bytes of a drag to the text and picture
 * a pad shows. Some tests turn a name and key into payload bytes and back; others feed such bytes
 * to dropOnInput, then look at the kit it edits and the input numbers it reports. The rest compare
 * the PadView made from a pad with an expected picture and three texts. Kits and pads are built
 * inside each test, so no state passes from one to the next. Inputs count from 0: 0 to 8 are the
 * pads, 9 to 14 the small external ones.
 */
#include "test_padpanel.h"

#include "padpanel.h"

#include <QDir>
#include <QtTest>

// QTest::addColumn keeps its values as Qt metatypes, so both enums are declared here, at global
// scope and ahead of the tables that have them as columns.
Q_DECLARE_METATYPE(ListPage)
Q_DECLARE_METATYPE(PadPicture)

namespace {

// Joins the two parts with a bare star and escapes nothing, so it suits names without a star or a
// trailing backslash. Drop tests that use it do not depend on the encoder, dragPayload.
QByteArray payload(const QString &name, const QString &key)
{
    return (name + "*" + key).toUtf8();
}

KitRecord newKit()
{
    KitRecord kit = newKitRecord(QStringLiteral("Kit"));
    return kit;
}

// A fixed text, so that the expected views do not depend on songIconText; padView takes the icon
// as an argument and puts it in front of the item's name.
const QString kIcon = QStringLiteral("<img src = :/new/prefix1/res/song14x14.png>");

// Expected text of a held item, with one space after the icon. An empty input shows "None" without
// an icon, so that text is not built here.
QString shown(const QString &name)
{
    return kIcon + " " + name;
}

} // namespace

// The rows fix the format: the first unescaped star ends the name, all that follows is the key,
// both parts are trimmed, and the key gets the separators of the platform.
void TestPadPanel::parseDragPayload_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("plain") << QByteArray("Kick*/home/u/kick.wav") << "Kick"
                           << QDir::toNativeSeparators("/home/u/kick.wav");
    QTest::newRow("trimmed") << QByteArray("  Kick 2 * /a/b.wav \n") << "Kick 2"
                             << QDir::toNativeSeparators("/a/b.wav");
    QTest::newRow("stars after the first one in the key") << QByteArray("a*b*c") << "a"
                                                          << "b*c";
    // Without a star the whole payload is the name and the key stays empty; dropOnInput assigns
    // nothing from such a payload.
    QTest::newRow("no star") << QByteArray("Kick") << "Kick"
                             << "";
    QTest::newRow("utf-8") << QString::fromUtf8("鼓*/x/鼓.wav").toUtf8() << QString::fromUtf8("鼓")
                           << QDir::toNativeSeparators(QString::fromUtf8("/x/鼓.wav"));
    QTest::newRow("content key") << QByteArray("Snare*/d/base.pcdx:U00003") << "Snare"
                                 << QDir::toNativeSeparators("/d/base.pcdx:U00003");
    QTest::newRow("star of the name")
        << QByteArray("1\\**/k/a.wav") << "1*" << QDir::toNativeSeparators("/k/a.wav");
    QTest::newRow("backslash before a star of the name")
        << QByteArray("a\\\\\\*b*/k") << "a\\*b" << QDir::toNativeSeparators("/k");
    QTest::newRow("name ending in a backslash")
        << QByteArray("a\\\\*/k") << "a\\" << QDir::toNativeSeparators("/k");
    // A backslash that does not lead up to a star stands for itself, so a\b\c comes through
    // unchanged.
    QTest::newRow("other backslashes as they are")
        << QByteArray("a\\b\\c*/k") << "a\\b\\c" << QDir::toNativeSeparators("/k");
    QTest::newRow("no star ends the name") << QByteArray("a\\*/k") << "a*/k"
                                           << "";
}

void TestPadPanel::parseDragPayload()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QString, key);
    // The leading :: is needed: inside this class the plain name finds the test slot, which takes
    // no arguments, and not the function under test.
    const DragPayload item = ::parseDragPayload(bytes);
    QCOMPARE(item.name, name);
    QCOMPARE(item.key, key);
}

// The writing side of the same format: a star in the name gets a backslash, backslashes are
// doubled where they lead up to a star or end the name, and the key follows as it is.
void TestPadPanel::dragPayloadBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << "Kick 2" << QString::fromUtf8("/home/鼓/kick.pcdx:U00003")
                           << QString::fromUtf8("Kick 2*/home/鼓/kick.pcdx:U00003").toUtf8();
    QTest::newRow("backslash inside, stars in the key")
        << "a\\b"
        << "/k/*/\\*" << QByteArray("a\\b*/k/*/\\*");
    QTest::newRow("star") << "1*"
                          << "/k" << QByteArray("1\\**/k");
    // a\* is written as a\\\*: the backslash doubled, then one more for the star. The star after
    // that is the separator.
    QTest::newRow("backslash and star") << "a\\*"
                                        << "/k" << QByteArray("a\\\\\\**/k");
    // With a single backslash here the separator would read as an escaped star, and the key would
    // become part of the name.
    QTest::newRow("ending in a backslash") << "a\\"
                                           << "/k" << QByteArray("a\\\\*/k");
}

void TestPadPanel::dragPayloadBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QByteArray, bytes);
    QCOMPARE(::dragPayload(name, key), bytes);
}

void TestPadPanel::payloadKeepsNameAndKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::newRow("star in the name") << "1*"
                                      << "/s/1*/kick.wav";
    QTest::newRow("stars only") << "**"
                                << "*";
    QTest::newRow("backslashes around stars") << "\\*\\\\**\\"
                                              << "\\*\\";
    QTest::newRow("only backslashes") << "\\\\"
                                      << "/s/\\.wav";
    QTest::newRow("content key") << "a*b"
                                 << "/d/x*y.pcdx:U00001";
}

// Whatever a name holds, a drop gives the pad the very name and key that were dragged.
void TestPadPanel::payloadKeepsNameAndKey()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    const DragPayload item = ::parseDragPayload(::dragPayload(name, key));
    QCOMPARE(item.name, name);
    // The key returns with native separators, not necessarily as it was sent, so the expected
    // value is converted too.
    QCOMPARE(item.key, QDir::toNativeSeparators(key));

    KitRecord kit = newKit();
    // The same bytes now go through dropOnInput, which must decode them just as parseDragPayload
    // does.
    dropOnInput(kit, 0, ::dragPayload(name, key), ListPage::Sound);
    QCOMPARE(kit.pads[0].sound1Name, name);
    QCOMPARE(kit.pads[0].sound1Key, QDir::toNativeSeparators(key));
}

// Takes one pad through three drops: the first fills sound 1, the second fills sound 2, and the
// third finds both taken and starts again with sound 1 alone. The two pad bytes must follow the
// number of sounds: 127 and 0 for one, 100 and 2 for two.
void TestPadPanel::threeSoundsOnPad1()
{
    KitRecord kit = newKit();
    PadRecord &pad = kit.pads[0];

    DropResult r = dropOnInput(kit, 0, payload("One", "/s/1.wav"), ListPage::Sound);
    QVERIFY(r.consumed);
    QCOMPARE(r.changedInputs, QVector<int>{0});
    QCOMPARE(pad.sound1Name, QString("One"));
    QVERIFY(pad.sound2Name.isEmpty());
    QCOMPARE(int(pad.padByteA()), 127);
    QCOMPARE(int(pad.padByteB()), 0);
    // The extra parentheses keep the preprocessor from splitting the macro argument at the commas
    // inside the braces.
    QCOMPARE(::padView(pad, 0, ListPage::Sound, kIcon),
             (PadView{PadPicture::Single, "", shown("One"), ""}));

    // Neither state uses these values, so the 100 and 2 found below must have been written by the
    // drop itself.
    pad.setPadBytesAB(1, 1);
    dropOnInput(kit, 0, payload("Two", "/s/2.wav"), ListPage::Sound);
    QCOMPARE(pad.sound1Name, QString("One"));
    QCOMPARE(pad.sound2Name, QString("Two"));
    QCOMPARE(pad.sound2Key, QDir::toNativeSeparators("/s/2.wav"));
    QCOMPARE(int(pad.padByteA()), 100);
    QCOMPARE(int(pad.padByteB()), 2);
    // Two sounds take the top and bottom texts and leave the middle empty, while a single sound
    // stands in the middle.
    QCOMPARE(::padView(pad, 0, ListPage::Sound, kIcon),
             (PadView{PadPicture::Split, shown("One"), "", shown("Two")}));

    dropOnInput(kit, 0, payload("Three", "/s/3.wav"), ListPage::Sound);
    QCOMPARE(pad.sound1Name, QString("Three"));
    QCOMPARE(pad.sound1Key, QDir::toNativeSeparators("/s/3.wav"));
    QVERIFY(pad.sound2Name.isEmpty() && pad.sound2Key.isEmpty());
    // 0xFFFF means no reference. Clearing name and key would not be enough, since a reference left
    // behind still counts as a held sound.
    QCOMPARE(int(pad.sound2Ref), 0xFFFF);
    QCOMPARE(int(pad.padByteA()), 127);
    QCOMPARE(int(pad.padByteB()), 0);
    QCOMPARE(::padView(pad, 0, ListPage::Sound, kIcon),
             (PadView{PadPicture::Single, "", shown("Three"), ""}));
    for (int i = 1; i < kPadCount; ++i)
        QVERIFY(kit.pads[size_t(i)].sound1Name.isEmpty());
}

// A pad read from a content file can hold its second sound alone; a drop then fills the first
// and the pad holds two sounds, bytes and picture included.
void TestPadPanel::dropBesideASecondSoundAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("ref");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("stored sound with its name") << "Stored"
                                                << "/d/base.pcdx:U00005" << 0x8005 << "Stored";
    QTest::newRow("stored sound, empty name") << ""
                                              << "/d/base.pcdx:U00005" << 0x8005 << "U00005";
    QTest::newRow("internal sound, no key") << "Ride"
                                            << "" << 0x0002 << "Ride";
    // The reference 0x0002 alone makes this pad hold a second sound. The text I00002 is derived
    // from it, as there is neither a name nor a key.
    QTest::newRow("internal sound, no key, empty name") << ""
                                                        << "" << 0x0002 << "I00002";
}

void TestPadPanel::dropBesideASecondSoundAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(int, ref);
    QFETCH(QString, shownName);
    KitRecord kit = newKit();
    PadRecord &pad = kit.pads[2];
    pad.sound2Name = name;
    pad.sound2Key = key;
    pad.sound2Ref = quint16(ref);
    // A second sound on its own is shown like any single sound, in the middle; it moves to the
    // bottom once the first slot is filled.
    QCOMPARE(::padView(pad, 2, ListPage::Sound, kIcon),
             (PadView{PadPicture::Single, "", shown(shownName), ""}));

    dropOnInput(kit, 2, payload("One", "/s/1.wav"), ListPage::Sound);
    QCOMPARE(pad.sound1Name, QString("One"));
    // The drop fills the free slot beside the stored sound and must leave that sound's reference
    // as it was read.
    QCOMPARE(int(pad.sound2Ref), ref);
    QCOMPARE(int(pad.padByteA()), 100);
    QCOMPARE(int(pad.padByteB()), 2);
    QCOMPARE(::padView(pad, 2, ListPage::Sound, kIcon),
             (PadView{PadPicture::Split, shown("One"), "", shown(shownName)}));

    // The next drop replaces both.
    dropOnInput(kit, 2, payload("Two", "/s/2.wav"), ListPage::Sound);
    QCOMPARE(pad.sound1Name, QString("Two"));
    // Asked through holdsSecondSound because an empty name proves nothing: two of the rows hold a
    // sound without one.
    QVERIFY(!holdsSecondSound(pad));
    QCOMPARE(int(pad.padByteA()), 127);
    QCOMPARE(int(pad.padByteB()), 0);
}

// What a pad holds is decided by its key or reference; an empty stored name shows a stand-in.
void TestPadPanel::standInNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("ref");
    QTest::addColumn<QString>("shownName");
    QTest::newRow("a name") << "Kick"
                            << "/s/kick.wav" << 0xFFFF << "Kick";
    QTest::newRow("stored item") << ""
                                 << "/d/base.pcdx:U00003" << 0x8003 << "U00003";
    // With 0xFFFF as reference the text comes from the end of the key, the part after the colon.
    QTest::newRow("stored item, key only") << ""
                                           << "/d/base.pcdx:U01199" << 0xFFFF << "U01199";
    QTest::newRow("internal item by key") << ""
                                          << "/d/base.pcdx:I00012" << 0xFFFF << "I00012";
    // A reference below 0x8000 is an internal item: 0x000C is 12, written with five digits as
    // I00012. In the next row 0x8007 has the top bit set, which gives U and the number 7.
    QTest::newRow("internal reference") << ""
                                        << "" << 0x000C << "I00012";
    QTest::newRow("stored reference without key") << ""
                                                  << "" << 0x8007 << "U00007";
    QTest::newRow("library file") << "" << QDir::toNativeSeparators("/s/Drum:Intro.wav") << 0xFFFF
                                  << "Drum:Intro.wav";
    QTest::newRow("nothing") << ""
                             << "" << 0xFFFF << "";
}

void TestPadPanel::standInNames()
{
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(int, ref);
    QFETCH(QString, shownName);
    QCOMPARE(shownItemName(name, key, quint16(ref)), shownName);

    // The same name, key and reference go into the first sound and the MIDI item, so one row
    // checks both pages.
    PadRecord pad;
    pad.sound1Name = name;
    pad.sound1Key = key;
    pad.sound1Ref = quint16(ref);
    pad.midiName = name;
    pad.midiKey = key;
    pad.midiRef = quint16(ref);
    // Whatever is held has some text to show, so an empty expected text also stands for "holds
    // nothing".
    const bool held = !shownName.isEmpty();
    QCOMPARE(holdsFirstSound(pad), held);
    QCOMPARE(holdsMidi(pad), held);
    const PadView empty{PadPicture::Empty, "", "None", ""};
    const PadView single{PadPicture::Single, "", shown(shownName), ""};
    QCOMPARE(::padView(pad, 0, ListPage::Sound, kIcon), held ? single : empty);
    QCOMPARE(::padView(pad, 0, ListPage::Midi, kIcon), held ? single : empty);
    // Input 13 has the small pictures, unlike the two views above, so just its middle text is
    // compared.
    QCOMPARE(::padView(pad, 13, ListPage::Sound, kIcon).middle,
             held ? shown(shownName) : QStringLiteral("None"));
}

// After a MIDI drop on a pad, that pad is the one among inputs 0 to 8 that holds a MIDI item. The
// others are emptied, and each emptied input is reported so that its view can be redrawn.
void TestPadPanel::midiMovesBetweenPads()
{
    KitRecord kit = newKit();
    kit.pads[4].midiName = "Old";
    kit.pads[4].midiKey = "/m/old.mid";
    kit.pads[4].midiRef = 0x8000;
    kit.pads[6].midiRef = 0x0003; // an internal MIDI item whose name is empty moves too
    kit.pads[9].midiName = "Ext"; // inputs 10 to 15 are not part of the move
    kit.pads[9].midiKey = "/m/ext.mid";

    const DropResult r = dropOnInput(kit, 1, payload("Groove", "/m/groove.mid"), ListPage::Midi);
    QVERIFY(r.consumed);
    // Emptied pads come first in rising order and the target last: 4 and 6 lose their items, then
    // 1 gets the new one. Input 9 is not listed because it keeps its own.
    QCOMPARE(r.changedInputs, (QVector<int>{4, 6, 1}));
    QVERIFY(kit.pads[4].midiName.isEmpty() && kit.pads[4].midiKey.isEmpty());
    QCOMPARE(int(kit.pads[4].midiRef), 0xFFFF);
    QCOMPARE(int(kit.pads[6].midiRef), 0xFFFF);
    QCOMPARE(kit.pads[1].midiName, QString("Groove"));
    QCOMPARE(kit.pads[1].midiKey, QDir::toNativeSeparators("/m/groove.mid"));
    QCOMPARE(kit.pads[9].midiName, QString("Ext"));
    QCOMPARE(::padView(kit.pads[4], 4, ListPage::Midi, kIcon),
             (PadView{PadPicture::Empty, "", "None", ""}));

    // Dropping again on the same pad replaces it there.
    const DropResult again = dropOnInput(kit, 1, payload("Next", "/m/n.mid"), ListPage::Midi);
    // Pad 1 is listed once for losing "Groove" and once for gaining "Next", so code that reads
    // this list must accept the same input twice.
    QCOMPARE(again.changedInputs, (QVector<int>{1, 1}));
    QCOMPARE(kit.pads[1].midiName, QString("Next"));
    // The count stops before input 9, which still holds "Ext".
    for (int i = 0; i < 9; ++i)
        QCOMPARE(holdsMidi(kit.pads[size_t(i)]), i == 1);
}

// The second name, the first reference and the bytes are set beforehand to see what a drop
// touches: it writes the name and key of the first sound and leaves the rest.
void TestPadPanel::extTrigTakesOneSoundAndNoMidi()
{
    KitRecord kit = newKit();
    PadRecord &ext = kit.pads[9];
    ext.sound2Name = "Second";
    ext.sound1Ref = 0x8001;
    ext.setPadBytesAB(5, 6);

    const DropResult midi = dropOnInput(kit, 9, payload("Groove", "/m/g.mid"), ListPage::Midi);
    // A refused drop is reported as not consumed, lists no inputs and writes nothing.
    QVERIFY(!midi.consumed);
    QVERIFY(midi.changedInputs.isEmpty());
    QVERIFY(ext.midiName.isEmpty() && ext.midiKey.isEmpty());

    // The second round replaces "First" with "Again". A pad would put the second drop beside the
    // first instead.
    for (const char *name : {"First", "Again"}) {
        const DropResult sound = dropOnInput(kit, 9, payload(name, "/s/x.wav"), ListPage::Sound);
        QVERIFY(sound.consumed);
        QCOMPARE(sound.changedInputs, QVector<int>{9});
        QCOMPARE(ext.sound1Name, QString(name));
        QCOMPARE(ext.sound2Name, QString("Second"));
        QCOMPARE(int(ext.sound1Ref), 0x8001);
        QCOMPARE(int(ext.padByteA()), 5);
        QCOMPARE(int(ext.padByteB()), 6);
    }
    // "Second" is still in the record but has no place in the view of an external input.
    QCOMPARE(::padView(ext, 9, ListPage::Sound, kIcon),
             (PadView{PadPicture::SmallFilled, "", shown("Again"), ""}));
}

void TestPadPanel::dropsThatChangeNothing_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ListPage>("page");
    QTest::addColumn<bool>("consumed");
    QTest::newRow("empty payload on a pad") << 0 << QByteArray() << ListPage::Sound << true;
    // Consumed although external inputs refuse MIDI: a payload without a key is dealt with before
    // the kind of input is looked at. Compare the FOOT SW1 row, where a complete payload is
    // refused.
    QTest::newRow("empty payload, MIDI on EXT TRIG")
        << 10 << QByteArray() << ListPage::Midi << true;
    QTest::newRow("no key on a pad") << 2 << QByteArray("Kick") << ListPage::Sound << true;
    // The blanks after the star are trimmed away, so this counts as a missing key.
    QTest::newRow("blank key, MIDI page") << 2 << QByteArray("Kick*  ") << ListPage::Midi << true;
    QTest::newRow("no key on FOOT SW2") << 14 << QByteArray("Kick*") << ListPage::Sound << true;
    QTest::newRow("MIDI on FOOT SW1") << 13 << QByteArray("G*/g.mid") << ListPage::Midi << false;
    // The last valid index is 14. For 15 the function must return before it reaches into the pads.
    QTest::newRow("input out of range") << 15 << QByteArray("K*/k.wav") << ListPage::Sound << false;
}

void TestPadPanel::dropsThatChangeNothing()
{
    QFETCH(int, input);
    QFETCH(QByteArray, bytes);
    QFETCH(ListPage, page);
    QFETCH(bool, consumed);

    KitRecord kit = newKit();
    // Set beforehand so that the MIDI rows also show that a drop without a key does not start the
    // move that empties other pads.
    kit.pads[3].midiName = "Keep";
    const DropResult r = dropOnInput(kit, input, bytes, page);
    QCOMPARE(r.consumed, consumed);
    for (int i = 0; i < kPadCount; ++i) {
        const PadRecord &pad = kit.pads[size_t(i)];
        QVERIFY(pad.sound1Name.isEmpty() && pad.sound1Key.isEmpty());
        QVERIFY(pad.sound2Name.isEmpty() && pad.sound2Key.isEmpty());
        QCOMPARE(pad.midiName, i == 3 ? QString("Keep") : QString());
        QCOMPARE(int(pad.padByteA()), 127);
    }
}

// Fills every input with both kinds and clears one kind at a time, on inputs 9 to 14 as well as on
// the pads.
void TestPadPanel::clearAllKeepsTheOtherKind()
{
    KitRecord kit = newKit();
    for (PadRecord &pad : kit.pads) {
        pad.sound1Name = "A";
        pad.sound1Key = "/a";
        pad.sound1Ref = 1;
        pad.sound2Name = "B";
        pad.sound2Key = "/b";
        pad.sound2Ref = 0x8001;
        pad.midiName = "M";
        pad.midiKey = "/m";
        pad.midiRef = 2;
        pad.setPadBytesAB(100, 2);
    }
    // The copies are independent records, so both clearings start from the same filled kit.
    KitRecord soundCleared = kit;
    clearAssignments(soundCleared, ListPage::Sound);
    KitRecord midiCleared = kit;
    clearAssignments(midiCleared, ListPage::Midi);
    for (int i = 0; i < kPadCount; ++i) {
        const PadRecord &s = soundCleared.pads[size_t(i)];
        QVERIFY(s.sound1Name.isEmpty() && s.sound1Key.isEmpty() && s.sound2Name.isEmpty() &&
                s.sound2Key.isEmpty());
        QCOMPARE(int(s.sound1Ref), 0xFFFF);
        QCOMPARE(int(s.sound2Ref), 0xFFFF);
        // The bytes belong to the sounds: clearing sounds takes them from 100 and 2 to 127 and 0,
        // while clearing MIDI below leaves the 100 in place.
        QCOMPARE(int(s.padByteA()), 127);
        QCOMPARE(int(s.padByteB()), 0);
        QCOMPARE(s.midiName, QString("M"));
        QCOMPARE(int(s.midiRef), 2);

        const PadRecord &m = midiCleared.pads[size_t(i)];
        QVERIFY(m.midiName.isEmpty() && m.midiKey.isEmpty());
        QCOMPARE(int(m.midiRef), 0xFFFF);
        QCOMPARE(m.sound1Name, QString("A"));
        QCOMPARE(m.sound2Name, QString("B"));
        QCOMPARE(int(m.sound2Ref), 0x8001);
        QCOMPARE(int(m.padByteA()), 100);
    }
}

void TestPadPanel::padView_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<ListPage>("page");
    QTest::addColumn<QString>("s1");
    QTest::addColumn<QString>("s2");
    QTest::addColumn<QString>("m");
    QTest::addColumn<PadPicture>("picture");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("middle");
    QTest::addColumn<QString>("bottom");

    const ListPage S = ListPage::Sound;
    const ListPage M = ListPage::Midi;
    // The page decides what is shown: both sounds are there, yet the MIDI page says "None".
    QTest::newRow("pad, MIDI page, no MIDI, two sounds") << 0 << M << "A"
                                                         << "B"
                                                         << "" << PadPicture::Empty << ""
                                                         << "None"
                                                         << "";
    QTest::newRow("pad, MIDI page, MIDI") << 8 << M << "A"
                                          << ""
                                          << "G" << PadPicture::Single << "" << shown("G") << "";
    QTest::newRow("ext, MIDI page, nothing") << 9 << M << "A"
                                             << ""
                                             << "" << PadPicture::SmallEmpty << ""
                                             << "None"
                                             << "";
    QTest::newRow("foot, MIDI page, MIDI")
        << 14 << M << ""
        << ""
        << "G" << PadPicture::SmallFilled << "" << shown("G") << "";
    QTest::newRow("pad, sound page, nothing") << 3 << S << ""
                                              << ""
                                              << "G" << PadPicture::Empty << ""
                                              << "None"
                                              << "";
    QTest::newRow("pad, sound page, two sounds")
        << 3 << S << "A"
        << "B"
        << "G" << PadPicture::Split << shown("A") << "" << shown("B");
    QTest::newRow("pad, sound page, first only")
        << 3 << S << "A"
        << ""
        << "" << PadPicture::Single << "" << shown("A") << "";
    QTest::newRow("pad, sound page, second only")
        << 3 << S << ""
        << "B"
        << "" << PadPicture::Single << "" << shown("B") << "";
    QTest::newRow("ext, sound page, first")
        << 12 << S << "A"
        << "B"
        << "" << PadPicture::SmallFilled << "" << shown("A") << "";
    // The record does hold "B", but an external input shows its first sound and ignores the
    // second.
    QTest::newRow("ext, sound page, second only never shown") << 10 << S << ""
                                                              << "B"
                                                              << "G" << PadPicture::SmallEmpty << ""
                                                              << "None"
                                                              << "";
}

void TestPadPanel::padView()
{
    QFETCH(int, input);
    QFETCH(ListPage, page);
    QFETCH(QString, s1);
    QFETCH(QString, s2);
    QFETCH(QString, m);
    QFETCH(PadPicture, picture);
    QFETCH(QString, top);
    QFETCH(QString, middle);
    QFETCH(QString, bottom);

    // Each item a pad holds has a key; the names are what is shown.
    PadRecord pad;
    pad.sound1Name = s1;
    // The key is made from the name, so an empty name leaves the slot with no key and it counts as
    // empty. A name without a key or reference would not count as held.
    pad.sound1Key = s1.isEmpty() ? QString() : "/s/" + s1;
    pad.sound2Name = s2;
    pad.sound2Key = s2.isEmpty() ? QString() : "/s/" + s2;
    pad.midiName = m;
    pad.midiKey = m.isEmpty() ? QString() : "/m/" + m;
    QCOMPARE(::padView(pad, input, page, kIcon), (PadView{picture, top, middle, bottom}));
}

// The view for an input with no pad record at hand, chosen by the input number alone. 8 and 9 are
// the two sides of the border between large and small pictures.
void TestPadPanel::emptyPanel()
{
    QCOMPARE(emptyPadView(0), (PadView{PadPicture::Empty, "", "None", ""}));
    QCOMPARE(emptyPadView(8), (PadView{PadPicture::Empty, "", "None", ""}));
    QCOMPARE(emptyPadView(9), (PadView{PadPicture::SmallEmpty, "", "None", ""}));
    QCOMPARE(emptyPadView(14), (PadView{PadPicture::SmallEmpty, "", "None", ""}));
}

void TestPadPanel::songIcon_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("icon");
    // One arg() call replaces both places of %1, so f.arg(14) gives song14x14.png.
    const QString f = QStringLiteral("<img src = :/new/prefix1/res/song%1x%1.png>");
    QTest::newRow("16") << 16 << f.arg(16);
    // Icons come in even sizes, so an odd point size takes the next smaller one: 15 gives 14 and 9
    // gives 8. Below 8 there is no icon and the text is empty.
    QTest::newRow("15") << 15 << f.arg(14);
    QTest::newRow("14") << 14 << f.arg(14);
    QTest::newRow("13") << 13 << f.arg(12);
    QTest::newRow("12") << 12 << f.arg(12);
    QTest::newRow("11") << 11 << f.arg(10);
    QTest::newRow("10") << 10 << f.arg(10);
    QTest::newRow("9") << 9 << f.arg(8);
    QTest::newRow("8") << 8 << f.arg(8);
    QTest::newRow("7") << 7 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestPadPanel::songIcon()
{
    QFETCH(int, points);
    QFETCH(QString, icon);
    QCOMPARE(songIconText(points), icon);
    PadRecord pad;
    pad.sound1Name = "Kick";
    pad.sound1Key = "/s/kick.wav";
    // The space stays even without an icon: for 7 points the middle text is " Kick".
    QCOMPARE(::padView(pad, 0, ListPage::Sound, songIconText(points)).middle, icon + " Kick");
}

// Compares whole style sheets, so a changed selector, resource path or image name must be changed
// here too. Each picture has its own line, and a new PadPicture value needs another.
void TestPadPanel::pictureStyleSheets()
{
    QCOMPARE(padPictureStyleSheet(PadPicture::Empty),
             QString("QGroupBox{border-image:url(:/new/prefix1/res/nNone.png);}"));
    QCOMPARE(padPictureStyleSheet(PadPicture::Single),
             QString("QGroupBox{border-image:url(:/new/prefix1/res/s4.png);}"));
    QCOMPARE(padPictureStyleSheet(PadPicture::Split),
             QString("QGroupBox{border-image:url(:/new/prefix1/res/s3.png);}"));
    QCOMPARE(padPictureStyleSheet(PadPicture::SmallEmpty),
             QString("QGroupBox{border-image:url(:/new/prefix1/res/exNone.png);}"));
    QCOMPARE(padPictureStyleSheet(PadPicture::SmallFilled),
             QString("QGroupBox{border-image:url(:/new/prefix1/res/exBlank.png);}"));
}
