// One pad at a time on the real window, headless: the menu of an input with its entries and
// their effect on the pad and its pad bytes, undone and redone; a click that plays a pad's
// sound through the preview; the status line after ignored drops; and cells whose widths do
// not follow the names they show.
#include "contentfixture.h"
#include "librarymodel.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "wavfile.h"
#include "windowfixture.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QUndoStack>
#include <QtTest>

#include <cstdlib>

namespace {

// Makes a mono 48 kHz WAV of n 16-bit samples. The product steps by 131 times seed and wraps at
// 16000, so with seed 1 the samples start at -8000, -7869, while seed 2 starts at -8000, -7738.
// Two seeds thus give files with different contents.
QByteArray sound(int n, int seed)
{
    QByteArray samples;
    for (int i = 0; i < n; ++i) {
        const qint16 v = qint16((i * seed * 131) % 16000 - 8000);
        // WAV samples are stored low byte first: -8000 is 0xE0C0, so C0 is written before E0.
        samples.append(char(v & 0xFF));
        samples.append(char((v >> 8) & 0xFF));
    }
    return plainWav(samples, 48000, 1);
}

// Sound 1, sound 2 and MIDI keys of a pad, then its pad bytes A and B.
QString padText(const PadRecord &p)
{
    // The three keys go in with one call, so a "%2" inside the first key is not filled with the
    // second. A pad with one sound and no MIDI gives "path|| 127/0".
    return QStringLiteral("%1|%2|%3 %4/%5")
        .arg(p.sound1Key, p.sound2Key, p.midiKey)
        .arg(p.padByteA())
        .arg(p.padByteB());
}

} // namespace

// Tests of one input at a time, each on a newly opened window with cleared libraries. A test fills
// the input with dropOn, acts through openMenu and trigger or through a mouse press, then reads
// the kit, the cell or the status bar back. Inputs count from 0: 0 to 8 are pads 1 to 9, and 9 is
// EXT TRIG1.
class TestAppPads : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuEntries_data();
    void menuEntries();
    void menuChangesThePad_data();
    void menuChangesThePad();
    void clickPlaysTheHalfClicked_data();
    void clickPlaysTheHalfClicked();
    void storedSoundPlays();
    void statusTexts();
    void longNamesKeepTheCellsEqual();

private:
    // Opens the menu of input as a right click does; its entries as "text:on" or "text:off".
    QStringList openMenu(int input);
    // Triggers the entry with exactly this text in the menu that openMenu has left open, so
    // openMenu has to come first.
    void trigger(const QString &text);
    // Paths set once in initTestCase and shared by the tests; a file's path is also the key its
    // pad is expected to hold.
    QString midi_;
    QString kick_;
    QString hat_;
};

void TestAppPads::initTestCase()
{
    QVERIFY(enterHome());
    kick_ = write("kick.wav", sound(4800, 1));
    hat_ = write("hat.wav", sound(2400, 2));
    // KW_TESTDATA has to name the folder that holds midi/; when it is unset the path starts at
    // "/midi".
    midi_ = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) +
            QStringLiteral("/midi/jazz__test-c-major-scale.mid");
}

void TestAppPads::init()
{
    clearLibraries();
    // The same size for each test, since the cell widths and click points are taken from the laid
    // out window.
    QVERIFY(openWindow(QSize(1167, 759)));
}

void TestAppPads::cleanup()
{
    closeWindow();
}

QStringList TestAppPads::openMenu(int input)
{
    // Sent to the cell's label, as a right click there is; it passes up to the panel.
    QWidget *label = w().padCells[size_t(input)].middle;
    const QPoint at = label->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, label->mapToGlobal(at));
    // sendEvent returns only when the event has been handled, so the menu has to be shown without
    // blocking; otherwise the lines below would wait until it closed.
    QApplication::sendEvent(label, &event);
    auto *menu = w().findChild<QMenu *>(QStringLiteral("padMenu"));
    QStringList entries;
    // Without a visible menu the list is empty, which then fails the comparison in menuEntries.
    if (!menu || !menu->isVisible())
        return entries;
    for (QAction *action : menu->actions())
        entries << action->text() + (action->isEnabled() ? ":on" : ":off");
    return entries;
}

void TestAppPads::trigger(const QString &text)
{
    auto *menu = w().findChild<QMenu *>(QStringLiteral("padMenu"));
    QVERIFY(menu);
    for (QAction *action : menu->actions()) {
        if (action->text() == text) {
            action->trigger();
            // Triggering an action from code does not close the popup it sits in, so it is hidden
            // here.
            menu->hide();
            return;
        }
    }
    QFAIL(qPrintable("no entry " + text));
}

void TestAppPads::menuEntries_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("sounds");
    QTest::addColumn<bool>("withMidi");
    QTest::addColumn<QStringList>("entries");
    // Entries are compared in menu order as well as by state. Swapping is expected to be on only
    // when both sounds are there.
    QTest::newRow("empty pad") << 0 << 0 << false
                               << QStringList{"Play sound 1:off",   "Play sound 2:off",
                                              "Remove sound 1:off", "Remove sound 2:off",
                                              "Swap sounds:off",    "Remove MIDI:off"};
    QTest::newRow("one sound") << 1 << 1 << false
                               << QStringList{"Play sound 1:on",   "Play sound 2:off",
                                              "Remove sound 1:on", "Remove sound 2:off",
                                              "Swap sounds:off",   "Remove MIDI:off"};
    QTest::newRow("two sounds and MIDI")
        << 8 << 2 << true
        << QStringList{"Play sound 1:on",   "Play sound 2:on", "Remove sound 1:on",
                       "Remove sound 2:on", "Swap sounds:on",  "Remove MIDI:on"};
    QTest::newRow("only MIDI") << 4 << 0 << true
                               << QStringList{"Play sound 1:off",   "Play sound 2:off",
                                              "Remove sound 1:off", "Remove sound 2:off",
                                              "Swap sounds:off",    "Remove MIDI:on"};
    // Inputs beyond the nine pads list just the entries of sound 1; the others are absent, not
    // disabled.
    QTest::newRow("EXT TRIG1 empty")
        << 9 << 0 << false << QStringList{"Play sound 1:off", "Remove sound 1:off"};
    QTest::newRow("FOOT SW2 with a sound")
        << 14 << 1 << false << QStringList{"Play sound 1:on", "Remove sound 1:on"};
}

void TestAppPads::menuEntries()
{
    QFETCH(int, input);
    QFETCH(int, sounds);
    QFETCH(bool, withMidi);
    QFETCH(QStringList, entries);
    // The order of the drops fills the places: Kick becomes sound 1 and Hat, dropped second, sound
    // 2.
    if (sounds >= 1)
        dropOn(input, "Kick", kick_);
    if (sounds >= 2)
        dropOn(input, "Hat", hat_);
    if (withMidi) {
        click("btMidi");
        dropOn(input, "Scale", midi_);
    }
    QCOMPARE(openMenu(input), entries);
}

void TestAppPads::menuChangesThePad_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("after"); // K: kick, H: hat, M: the MIDI file
    // Taking sound 1 away moves sound 2 up into its place. Removing either sound of the pair gives
    // 127/0, while swapping and removing the MIDI file leave 100/2.
    QTest::newRow("remove sound 1") << 0 << "Remove sound 1"
                                    << "H||M 127/0";
    QTest::newRow("remove sound 2") << 0 << "Remove sound 2"
                                    << "K||M 127/0";
    QTest::newRow("swap") << 0 << "Swap sounds"
                          << "H|K|M 100/2";
    QTest::newRow("remove MIDI") << 0 << "Remove MIDI"
                                 << "K|H| 100/2";
    QTest::newRow("EXT TRIG1 keeps its pad bytes") << 9 << "Remove sound 1"
                                                   << "|| 127/0";
}

void TestAppPads::menuChangesThePad()
{
    QFETCH(int, input);
    QFETCH(QString, entry);
    QFETCH(QString, after);
    dropOn(input, "Kick", kick_);
    // Only pads 1 to 9 get a second sound, a MIDI file and the btYinSe_2 setting; input 9 stays
    // with its one sound.
    if (input < 9) {
        dropOn(input, "Hat", hat_);
        click("btMidi");
        dropOn(input, "Scale", midi_);
        click("btYinSe_2");
    }
    // Taken after the setup and before the menu entry, so it is the state that one undo has to
    // bring back.
    const QString before = padText(w().userKits()[0].pads[size_t(input)]);
    // Letter by letter, so that a letter inside a replaced path is never replaced again.
    QString expected;
    for (const QChar c : after)
        expected += c == QLatin1Char('K')   ? kick_
                    : c == QLatin1Char('H') ? hat_
                    : c == QLatin1Char('M') ? midi_
                                            : QString(c);
    openMenu(input);
    trigger(entry);
    QCOMPARE(padText(w().userKits()[0].pads[size_t(input)]), expected);
    // The cell shows what is left.
    const PadCell &cell = w().padCells[size_t(input)];
    QString shown = cell.middle->text();
    // Some cells have no top label; testing top alone stands for bottom too.
    if (cell.top)
        shown += cell.top->text() + cell.bottom->text();
    // For "H||M 127/0" the part before the space is "H||M", and its first two fields are the hat's
    // path and an empty string. The paths must hold no space for this cut to work.
    const QStringList sounds = expected.section(' ', 0, 0).split('|').mid(0, 2);
    // Comparing the two conditions checks both ways: a sound that stays must be shown and a
    // removed one must be gone.
    QVERIFY2(shown.contains("Kick") == sounds.contains(kick_), qPrintable(shown));
    QCOMPARE(shown.contains("Hat"), sounds.contains(hat_));
    // On input 9 the two steps are the drop and the menu entry, so an entry counts as a single
    // step and one undo reverses it whole.
    QCOMPARE(w().undoStack->count(), input < 9 ? 4 : 2);
    w().undoStack->undo();
    QCOMPARE(padText(w().userKits()[0].pads[size_t(input)]), before);
    w().undoStack->redo();
    QCOMPARE(padText(w().userKits()[0].pads[size_t(input)]), expected);
}

void TestAppPads::clickPlaysTheHalfClicked_data()
{
    QTest::addColumn<int>("sounds");
    QTest::addColumn<bool>("lower");
    QTest::addColumn<QString>("played"); // "kick" or "hat"
    // With a single sound both halves play it; the halves differ only once there are two.
    QTest::newRow("one sound, upper half") << 1 << false << "kick";
    QTest::newRow("one sound, lower half") << 1 << true << "kick";
    QTest::newRow("two sounds, upper half") << 2 << false << "kick";
    QTest::newRow("two sounds, lower half") << 2 << true << "hat";
}

void TestAppPads::clickPlaysTheHalfClicked()
{
    QFETCH(int, sounds);
    QFETCH(bool, lower);
    QFETCH(QString, played);
    dropOn(3, "Kick", kick_);
    if (sounds == 2)
        dropOn(3, "Hat", hat_);
    QGroupBox *box = w().padCells[3].box;
    // A quarter and three quarters of the height keep the point well clear of the middle: in a box
    // 100 high, y is 25 or 75.
    const QPoint at(box->width() / 2, lower ? box->height() * 3 / 4 : box->height() / 4);
    // Pressed on whatever widget of the cell is there, as the mouse does.
    QWidget *target = box->childAt(at);
    if (!target)
        target = box;
    // The press alone, with no release, must select and load the sound, as both keys are compared
    // directly afterwards. The point is mapped because target may be a child with its own origin.
    QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(box, at));
    const QString key = played == "kick" ? kick_ : hat_;
    QCOMPARE(w().selectedSoundKey, key);
    QCOMPARE(w().loadedSoundKey, key);
    // The player may reach the playing state later, so this is polled, unlike the keys above.
    QTRY_COMPARE(w().mediaPlayer->state(), QMediaPlayer::PlayingState);
    QVERIFY(dialogs_->calls.isEmpty());
}

void TestAppPads::storedSoundPlays()
{
    // The preset kit "Factory": pad 2 holds the file's stored sounds 0 and 1, by reference.
    const QString content = write("stored.pcdx", fixture::sampleFile().build());
    import(content);
    // Forgets dialogs recorded during the import, so that the last check sees only those of
    // playing.
    dialogs_->calls.clear();
    QCOMPARE(w().selectedKit(), quint8(0));
    openMenu(1);
    trigger("Play sound 2");
    // The key of a stored sound is the content file's path, then ":U" and the sound's number in
    // five digits, counted from 0.
    QCOMPARE(w().selectedSoundKey, content + ":U00001");
    QCOMPARE(w().loadedSoundKey, content + ":U00001");
    QVERIFY2(dialogs_->calls.isEmpty(), qPrintable(dialogs_->calls.value(0).text));
}

void TestAppPads::statusTexts()
{
    click("btMidi");
    dropOn(9, "Scale", midi_);
    QCOMPARE(w().statusBar()->currentMessage(), QStringLiteral("MIDI files go on pads 1 to 9."));
    QCOMPARE(w().userKits()[0].pads[9].midiKey, QString());
    // A drop that is accepted must also clear the message left by the refused one.
    dropOn(4, "Scale", midi_);
    QCOMPARE(w().statusBar()->currentMessage(), QString());
    // A MIDI file sits on one pad of the kit at a time, so this drop takes it from input 4 to
    // input 1, which the message counts from 1 as pads 5 and 2.
    dropOn(1, "Scale", midi_);
    QCOMPARE(w().statusBar()->currentMessage(),
             QStringLiteral("The MIDI file moved from pad 5 to pad 2."));
    QVERIFY(w().userKits()[0].pads[4].midiKey.isEmpty());
    // Dropped again where it is: it moves from nowhere.
    dropOn(1, "Scale", midi_);
    QCOMPARE(w().statusBar()->currentMessage(), QString());
    QVERIFY(dialogs_->calls.isEmpty());
}

void TestAppPads::longNamesKeepTheCellsEqual()
{
    const QString longName = QStringLiteral("A very long sound name that no cell can hold whole");
    // Lets pending layout work finish before measuring; the same is done after the drops.
    QApplication::processEvents();
    QVector<int> widths;
    for (const PadCell &cell : w().padCells)
        widths << cell.box->width();
    // The grid shares the width out evenly: at most a pixel between cells of a row.
    QVERIFY(std::abs(widths[0] - widths[1]) <= 1 && std::abs(widths[0] - widths[2]) <= 1);
    // One pad and one input beyond the pads, as their cells may be built differently.
    dropOn(0, longName, kick_);
    dropOn(10, longName, kick_);
    QApplication::processEvents();
    QVector<int> after;
    for (const PadCell &cell : w().padCells)
        after << cell.box->width();
    QCOMPARE(after, widths);
    for (int input : {0, 10}) {
        QLabel *label = w().padCells[size_t(input)].middle;
        QVERIFY2(!label->text().contains(longName), qPrintable(label->text()));
        // 0x2026 is the ellipsis character: the cell shows a shortened name, and the tooltip keeps
        // the whole one.
        QVERIFY2(label->text().contains(QChar(0x2026)), qPrintable(label->text()));
        QCOMPARE(label->toolTip(), longName);
    }
    // A short name is shown whole.
    dropOn(1, "Kick", kick_);
    QVERIFY(w().padCells[1].middle->text().endsWith(QStringLiteral(" Kick")));
}

QTEST_MAIN(TestAppPads)
#include "test_app_pads.moc"
