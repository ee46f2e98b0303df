// Kits kept between runs and undo on the real window, headless: drops written to the kit file a
// moment later, a second window started on the same data folder, content files that went or
// changed, an unreadable kit file, and every kind of edit undone and redone, checked against
// the content file that Export writes.
#include "contentfixture.h"
#include "kitcode.h"
#include "librarymodel.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "wavfile.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QString statePath()
{
    return libraryFilePath(QStringLiteral("kitstate.json"));
}

// A mono 48 kHz sound of n samples whose bytes follow seed.
QByteArray sound(int n, int seed)
{
    // Values run from -10000 to 9999, and the product is cut back at 20000. With seed 2, sample 1
    // is 194 - 10000 = -9806, stored as the bytes B2 D9, low byte first as WAV data needs.
    QByteArray samples;
    for (int i = 0; i < n; ++i) {
        const qint16 v = qint16((i * seed * 97) % 20000 - 10000);
        samples.append(char(v & 0xFF));
        samples.append(char((v >> 8) & 0xFF));
    }
    return plainWav(samples, 48000, 1);
}

// The names and keys the pads of kit hold, one line per input that holds something.
QStringList padLines(const KitRecord &kit)
{
    QStringList lines;
    for (int i = 0; i < kPadCount; ++i) {
        const PadRecord &p = kit.pads[size_t(i)];
        // The key stands after each name, and a slot with neither leaves a bare "=". Input 3 with
        // only Kick on it reads "3: Kick=<path> = = 127/0". Inputs count from 1 here, while dropOn
        // counts from 0.
        const QString line =
            QStringLiteral("%1: %2=%3 %4=%5 %6=%7 %8/%9")
                .arg(i + 1)
                .arg(p.sound1Name, p.sound1Key, p.sound2Name, p.sound2Key, p.midiName, p.midiKey)
                .arg(p.padByteA())
                .arg(p.padByteB());
        // The references are tested as well as the keys, so a pad that lost its keys but kept a
        // reference still gives a line. A test that expects an empty list therefore checks that
        // both were cleared. A name alone gives no line.
        if (!p.sound1Key.isEmpty() || !p.sound2Key.isEmpty() || !p.midiKey.isEmpty() ||
            p.sound1Ref != kRefNone || p.sound2Ref != kRefNone || p.midiRef != kRefNone)
            lines << line;
    }
    return lines;
}

// The texts of a tree model: one line per row, children indented.
QStringList modelLines(const QStandardItemModel &model)
{
    QStringList lines;
    // A std::function rather than auto, because the lambda has to call itself through the captured
    // variable.
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(parent); ++c)
                cells << model.index(r, c, parent).data().toString();
            lines << QString(depth * 2, QLatin1Char(' ')) + cells.join(QLatin1Char('|'));
            // Children hang under column 0 of their row, so only that cell is followed down.
            walk(model.index(r, 0, parent), depth + 1);
        }
    };
    // The invalid index stands for the root, so the walk starts at the top-level rows.
    walk(QModelIndex(), 0);
    return lines;
}

} // namespace

// Drives a real MainWindow through its buttons, models and shortcuts, with dialogs answered from
// queues filled beforehand. Qt Test runs init and cleanup around each test and each data row, so
// every one starts with its own window; the sound files are shared by all. Tests compare kit
// state, model texts and exported bytes rather than looking into how the window keeps them.
class TestAppKeep : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: this one runs once before the others, and a slot ending
    // in _data only fills the rows for the test it is named after.
    void initTestCase();
    void init();
    void cleanup();

    void freshFolderStartsWithNewKit();
    void dropKeptBeforeTheWindowCloses();
    void libraryEditKeptBeforeTheWindowCloses();
    void restartGivesTheSameExport();
    void goneOrChangedContentFile_data();
    void goneOrChangedContentFile();
    void unreadableKitFileMovedAside_data();
    void unreadableKitFileMovedAside();
    void undoRestoresTheExport_data();
    void undoRestoresTheExport();
    void failedWriteToldOnce();
    void fileOperationsClearTheStack();
    void hundredStepsAreKept();

private:
    // Waits until the kit file differs from before; returns its bytes.
    QByteArray waitForKitFile(const QByteArray &before);
    // Exports to path through the Export button; returns the file's bytes.
    QByteArray exportBytes(const QString &path);
    void addKit(const QString &name);
    void selectUserKit(int row);
    // Returns nothing because QVERIFY, used inside, leaves the function with a plain return.
    void keys(const QKeySequence &sequence);
    QString shownText(int input);

    // Paths of the three sound files. No test changes these files, which lets them be written once
    // for the whole run.
    QString kick_;
    QString hat_;
    QString snare_;
};

void TestAppKeep::initTestCase()
{
    QVERIFY(enterHome());
    // Length and seed both differ, so no two files have the same bytes: 4800 samples last 0.1 s,
    // 2400 last 0.05 s and 3600 last 0.075 s.
    kick_ = write("kick.wav", sound(4800, 1));
    hat_ = write("hat.wav", sound(2400, 2));
    snare_ = write("snare.wav", sound(3600, 3));
}

void TestAppKeep::init()
{
    // The order matters: old lists go first, then the new list is written, and only then does the
    // window start and read it. Tests rely on Drums being the first group, with Kick, Hat and
    // Snare in rows 0 to 2.
    clearLibraries();
    const LibraryList sounds{{"Drums", {{"Kick", kick_}, {"Hat", hat_}, {"Snare", snare_}}}};
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"), sounds));
    QVERIFY(openWindow(QSize(1167, 759)));
}

void TestAppKeep::cleanup()
{
    closeWindow();
}

// Gives up after 200 waits of 50 ms, about 10 seconds, without failing by itself. On a timeout the
// result still equals before, so the caller has to check it. An empty before waits for the file to
// appear with something in it.
QByteArray TestAppKeep::waitForKitFile(const QByteArray &before)
{
    // The write follows within half a second; far more is allowed for a loaded machine.
    for (int i = 0; i < 200 && readFile(statePath()) == before; ++i)
        QTest::qWait(50);
    return readFile(statePath());
}

// Exporting also empties the undo stack, as fileOperationsClearTheStack checks, so a test that
// still needs its undo steps must not call this first.
QByteArray TestAppKeep::exportBytes(const QString &path)
{
    // Without this, an export that wrote nothing would hand back the bytes of an earlier one.
    QFile::remove(path);
    // The answer has to be queued before the click, since the dialog is answered while the click
    // is being handled.
    dialogs_->fileAnswers.enqueue({path});
    click("btKitCreate");
    return readFile(path);
}

// The new kit becomes the selected one, so drops that follow land on it until selectUserKit picks
// another.
void TestAppKeep::addKit(const QString &name)
{
    dialogs_->textAnswers.enqueue(name);
    click("btKitAdd");
}

// The row counts from 0 within the "User Kit" group.
void TestAppKeep::selectUserKit(int row)
{
    auto *tree = widget<QTreeView>(w(), "treeViewKitList");
    const QModelIndex group = w().kitModel->findItems(QStringLiteral("User Kit")).first()->index();
    const QModelIndex kit = w().kitModel->index(row, 0, group);
    tree->setCurrentIndex(kit);
    // Setting the current index does not emit clicked, so the signal is sent by hand to stand for
    // the mouse.
    emit tree->clicked(kit);
}

// Sends the key sequence to the window as the keyboard would, shortcuts included.
void TestAppKeep::keys(const QKeySequence &sequence)
{
    // Shortcuts only fire in an active window, so the keys wait for activation.
    w().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    QTest::keySequence(&w(), sequence);
}

QString TestAppKeep::shownText(int input)
{
    const PadCell &cell = w().padCells[size_t(input)];
    return cell.middle->text();
}

void TestAppKeep::freshFolderStartsWithNewKit()
{
    // Starting the window alone writes no kit file; the close further down does.
    QVERIFY(!QFileInfo::exists(statePath()));
    QCOMPARE(w().userKits().size(), 1);
    QCOMPARE(w().userKits().first().name, QStringLiteral("NewKit"));
    QVERIFY(dialogs_->calls.isEmpty());
    // Closing asks nothing and keeps the kits.
    QVERIFY(w().close());
    QVERIFY(dialogs_->calls.isEmpty());
    // The file is read back without a window, then compared with the closed window's kits, which
    // can still be asked because the object is not destroyed yet.
    SavedKits saved;
    QCOMPARE(loadKitStateFile(statePath(), saved).status, KitStateLoad::Loaded);
    QCOMPARE(saved.state.userKits, w().userKits());
}

// The window is never closed: what the next start shows is what the file held a moment after
// the last drop, as after the program was killed.
void TestAppKeep::dropKeptBeforeTheWindowCloses()
{
    // Two sounds dropped on one input fill its first and second slot, and its bytes go from 127/0
    // to 100/2, as the lines expected below show.
    dropOn(0, "Kick", kick_);
    dropOn(0, "Hat", hat_);
    addKit("Second");
    dropOn(9, "Snare", snare_);
    const QByteArray kept = waitForKitFile(QByteArray());
    QVERIFY(!kept.isEmpty());
    // A later drop is written again.
    dropOn(2, "Kick", kick_);
    QVERIFY(waitForKitFile(kept) != kept);

    // The second window gets its own dialogs, so a message at its start cannot be mixed up with
    // those of the first window, which stays open.
    ScriptedDialogs secondDialogs;
    MainWindow second(nullptr, &secondDialogs);
    QVERIFY(secondDialogs.calls.isEmpty());
    QCOMPARE(second.userKits(), w().userKits());
    // Kit codes count from 0, so this is "Second", the kit selected when the file was last
    // written.
    QCOMPARE(second.selectedKit(), userKitCode(1));
    QCOMPARE(modelLines(*second.kitModel), modelLines(*w().kitModel));
    QCOMPARE(padLines(second.userKits()[0]),
             QStringList({"1: Kick=" + kick_ + " Hat=" + hat_ + " = 100/2"}));
    QCOMPARE(padLines(second.userKits()[1]), QStringList({"3: Kick=" + kick_ + " = = 127/0",
                                                          "10: Snare=" + snare_ + " = = 127/0"}));
    QVERIFY(second.padCells[9].middle->text().endsWith(QStringLiteral(" Snare")));
}

// A group and a file added, then the program killed: the list file already holds them, so
// the kits kept beside it still find their sounds in the library.
void TestAppKeep::libraryEditKeptBeforeTheWindowCloses()
{
    // One click asks for both the group's name and its files, so both answers are queued.
    dialogs_->textAnswers.enqueue(QStringLiteral("Later"));
    dialogs_->fileAnswers.enqueue({kick_});
    click("btSoundAdd");
    const QString list = libraryFilePath("soundlist.xml");
    const QByteArray before = readFile(list);
    for (int i = 0; i < 200 && readFile(list) == before; ++i)
        QTest::qWait(50);
    LibraryList saved;
    QVERIFY(readLibraryXml(list, saved));
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved[1].name, QStringLiteral("Later"));
    QCOMPARE(saved[1].items.size(), 1);
    QCOMPARE(saved[1].items[0].file, kick_);
    // The click itself asks for a name and files, so the check is for error boxes and not for an
    // empty list of calls.
    for (const auto &call : dialogs_->calls)
        QVERIFY2(call.title != QStringLiteral("Error"), qPrintable(call.text));
}

void TestAppKeep::restartGivesTheSameExport()
{
    const QString content = write("base.pcdx", fixture::sampleFile().build());
    import(content);
    selectUserKit(1); // "My Kit" of the file, after NewKit
    // An item of a content file is keyed by the file's path, a colon, "I" and a five-digit index
    // from 0. The fixture's sounds are Kick 1, Snare 1 and Hi-Hat, so I00001 is Snare 1.
    dropOn(4, "Snare 1", content + ":I00001");
    dropOn(5, "Kick", kick_);
    const QByteArray first = exportBytes(home_.filePath("first.pcdx"));
    QVERIFY(!first.isEmpty());
    const QStringList tree = modelLines(*w().kitModel);
    // These are copies taken after the export and before the window goes, so they hold exactly
    // what the restart has to bring back.
    const KitState kits = w().kitState();
    const QStringList sounds = modelLines(*w().soundModel);
    const QStringList midis = modelLines(*w().midiModel);
    closeWindow();

    QVERIFY(openWindow(QSize(1167, 759), true));
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(modelLines(*w().kitModel), tree);
    QCOMPARE(w().userKits(), kits.userKits);
    QCOMPARE(w().presetKits(), kits.presetKits);
    QCOMPARE(w().kitState(), kits);
    QCOMPARE(modelLines(*w().soundModel), sounds);
    QCOMPARE(modelLines(*w().midiModel), midis);
    QCOMPARE(w().baseContentPath(), content);
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents().first().image.inte.soundNames,
             QStringList({"Kick 1", "Snare 1", "Hi-Hat"}));
    QCOMPARE(exportBytes(home_.filePath("second.pcdx")), first);
}

void TestAppKeep::goneOrChangedContentFile_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("removed") << "remove";
    QTest::newRow("longer") << "append";
    // With the size unchanged, only the modification time can give this change away.
    QTest::newRow("same size, other time") << "touch";
}

void TestAppKeep::goneOrChangedContentFile()
{
    QFETCH(QString, change);
    const QString content = write("gone.pcdx", fixture::sampleFile().build());
    // Built from the same data as the first file, so the two differ by path alone; a match by item
    // name or content would empty the wrong pads.
    const QString other = write("other.pcdx", fixture::sampleFile().build());
    import(content);
    // The second file brings no kits: only its items, one of them then on a pad.
    widget<QCheckBox>(w(), "checkBox_PersetKit")->setChecked(false);
    widget<QCheckBox>(w(), "checkBox_UserKit")->setChecked(false);
    import(other);
    selectUserKit(0); // NewKit
    // One input each from the file about to be lost, from the one that stays and from a plain
    // sound file, so that only input 1 should come out empty.
    dropOn(0, "Snare 1", content + ":I00001");
    dropOn(1, "Hi-Hat", other + ":I00002");
    dropOn(2, "Kick", kick_);
    // Closing writes the kits while the content file is still as it was imported. The file is
    // changed only after that, with no window running.
    closeWindow();

    QFile file(content);
    if (change == "remove") {
        QVERIFY(file.remove());
    } else if (change == "append") {
        QVERIFY(file.open(QIODevice::Append));
        QCOMPARE(file.write("x", 1), qint64(1));
        file.close();
    } else {
        // ReadWrite opens without cutting the file, and setFileTime needs an open file. The size
        // therefore stays the same while the time moves back one hour.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime earlier = QFileInfo(content).lastModified().addSecs(-3600);
        QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
        file.close();
    }

    // Started as the program starts: the message comes before anything else.
    dialogs_ = std::make_unique<ScriptedDialogs>();
    window_ = std::make_unique<MainWindow>(nullptr, dialogs_.get());
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls.first().kind, QStringLiteral("warning"));
    // Preset kits come before user kits, and kits and inputs count from 1. The Factory and My Kit
    // lines come from the fixture's own kits, the NewKit line from the drop above.
    QCOMPARE(
        dialogs_->calls.first().text.split("\r\n"),
        QStringList(
            {"These content files are gone or have changed since the last run:", content,
             "The inputs that used them have been emptied:", "Preset kit 1 \"Factory\", input 1",
             "Preset kit 1 \"Factory\", input 2", "User kit 1 \"NewKit\", input 1",
             "User kit 2 \"My Kit\", input 4", "User kit 2 \"My Kit\", input 15"}));
    QCOMPARE(padLines(w().userKits()[0]), QStringList({"2: Hi-Hat=" + other + ":I00002 = = 127/0",
                                                       "3: Kick=" + kick_ + " = = 127/0"}));
    QCOMPARE(padLines(w().userKits()[1]), QStringList());
    QCOMPARE(padLines(w().presetKits()[0]), QStringList());
    QCOMPARE(w().presetKits()[0].name, QStringLiteral("Factory"));
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents().first().path, other);
    // The lost file was the base, and the remaining import does not take its place.
    QVERIFY(w().baseContentPath().isEmpty());
    // The library groups of the lost file went with it; those of the other came back.
    const QString groups = modelLines(*w().soundModel).join("\n");
    // The colon makes this look for item keys of the lost file.
    QVERIFY2(!groups.contains(content + ":"), qPrintable(groups));
    QVERIFY2(groups.contains(other + ":I00002"), qPrintable(groups));

    // The emptied pads are what is kept: the next start has nothing to say.
    closeWindow();
    dialogs_ = std::make_unique<ScriptedDialogs>();
    window_ = std::make_unique<MainWindow>(nullptr, dialogs_.get());
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(padLines(w().userKits()[0]).size(), 2);
}

void TestAppKeep::unreadableKitFileMovedAside_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The three rows fail at different depths: text that breaks off, valid JSON without a needed
    // field, and a complete record whose kit has an empty pad list.
    QTest::newRow("not JSON") << QByteArray("{\"format\": 1,") << "at byte";
    QTest::newRow("a field missing")
        << QByteArray("{\"format\": 1, \"selectedKit\": 128}") << "\"maxUserKits\" is missing";
    QTest::newRow("a kit short of pads")
        << QByteArray("{\"format\": 1, \"selectedKit\": 128, \"maxUserKits\": 20, "
                      "\"baseContentPath\": \"\", \"userGroup\": true, \"presetKits\": [], "
                      "\"userKits\": [{\"name\": \"A\", \"storedName\": \"\", \"kitBytes\": "
                      "\"640004004040\", \"kitWord1\": 2000, \"kitWord2\": 3, \"kitExtra\": \"" +
                      QByteArray(258, '0') + "\", \"pads\": []}], \"importedContents\": []}")
        << "does not hold 15 pads";
}

void TestAppKeep::unreadableKitFileMovedAside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // Closing writes the kit file, so the bad bytes can only be put there afterwards.
    closeWindow();
    QVERIFY(writeFile(statePath(), bytes));
    dialogs_ = std::make_unique<ScriptedDialogs>();
    window_ = std::make_unique<MainWindow>(nullptr, dialogs_.get());

    // The copy's name ends in the current day as year-month-day.
    const QString aside = statePath() + ".unreadable-" + QDate::currentDate().toString(Qt::ISODate);
    QCOMPARE(readFile(aside), bytes);
    QCOMPARE(dialogs_->calls.size(), 1);
    const QString text = dialogs_->calls.first().text;
    QVERIFY2(text.startsWith("The kit file " + statePath() + " cannot be read: "),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY2(
        text.endsWith("It has been moved to " + aside + ", and the kits start with \"NewKit\"."),
        qPrintable(text));
    QCOMPARE(w().userKits().size(), 1);
    QCOMPARE(w().userKits().first().name, QStringLiteral("NewKit"));
    // The kits of this run are kept again; the copy aside stays as it was.
    dropOn(0, "Kick", kick_);
    // The bad file was moved away, so an empty before is right here: anything read now was written
    // by this run.
    QVERIFY(!waitForKitFile(QByteArray()).isEmpty());
    SavedKits saved;
    QCOMPARE(loadKitStateFile(statePath(), saved).status, KitStateLoad::Loaded);
    QCOMPARE(readFile(aside), bytes);
    // Rows run on the same day share this name, so each one clears its copy for the next.
    QFile::remove(aside);
}

void TestAppKeep::undoRestoresTheExport_data()
{
    QTest::addColumn<QString>("edit");
    // Each name is both the row's label and the value the test branches on. A name without a
    // branch would change nothing and fail the check that something changed.
    for (const char *edit :
         {"drop", "second sound", "third sound", "MIDI moves", "Clear All", "new kit", "delete kit",
          "rename kit", "move kit", "library rename on pads", "library add group",
          "library add files", "library delete"})
        QTest::newRow(edit) << QString::fromLatin1(edit);
}

void TestAppKeep::undoRestoresTheExport()
{
    QFETCH(QString, edit);
    // KW_TESTDATA has to name the folder that holds the test data.
    const QString midi = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) +
                         QStringLiteral("/midi/jazz__test-c-major-scale.mid");
    // Two kits with sounds and a MIDI file to start from.
    dropOn(0, "Kick", kick_);
    // Input 1 holds one sound and input 2 holds two, so a further drop makes a second sound on the
    // one and a third on the other.
    dropOn(1, "Hat", hat_);
    dropOn(1, "Kick", kick_);
    click("btMidi");
    dropOn(4, "Scale", midi);
    click("btYinSe_2");
    addKit("Second");
    dropOn(9, "Snare", snare_);
    // addKit left "Second" selected. The edits are meant for the first kit, which can also be
    // moved down because another follows it.
    selectUserKit(0);
    // This export also empties the undo stack, so the setup's steps are gone and the edit below
    // must be the only one counted.
    const QByteArray before = exportBytes(home_.filePath("before.pcdx"));
    QVERIFY(!before.isEmpty());
    QVERIFY(!w().undoStack->canUndo());
    const KitState kitsBefore = w().kitState();
    const QStringList kitTreeBefore = modelLines(*w().kitModel);
    const QStringList soundsBefore = modelLines(*w().soundModel);

    QStandardItem *drums = w().soundModel->item(0);
    if (edit == "drop") {
        dropOn(2, "Snare", snare_);
    } else if (edit == "second sound") {
        dropOn(0, "Snare", snare_);
    } else if (edit == "third sound") {
        dropOn(1, "Snare", snare_);
    } else if (edit == "MIDI moves") {
        click("btMidi");
        // The same file already sits on input 5, so this drop on input 7 has to be undone as a
        // whole, with the file back on input 5.
        dropOn(6, "Scale", midi);
    } else if (edit == "Clear All") {
        click("btKitConfigClear");
    } else if (edit == "new kit") {
        addKit("Third");
    } else if (edit == "delete kit") {
        dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
        click("btKitRemove");
    } else if (edit == "rename kit") {
        // Column 1 of a kit's row holds its name; setting the item's text changes the model as
        // typing in the tree would.
        w().kitModel->findItems("User Kit").first()->child(0, 1)->setText("Renamed");
    } else if (edit == "move kit") {
        click("btKitDown");
    } else if (edit == "library rename on pads") {
        // Kick lies on inputs 1 and 2 of the first kit, so the new name touches both library and
        // pads.
        drums->child(0, 0)->setText("Big Kick");
    } else if (edit == "library add group") {
        dialogs_->textAnswers.enqueue("More");
        dialogs_->fileAnswers.enqueue({snare_});
        click("btSoundAdd");
    } else if (edit == "library add files") {
        widget<QTreeView>(w(), "treeViewSoundList")->setCurrentIndex(drums->index());
        dialogs_->fileAnswers.enqueue({write("tom.wav", sound(1200, 4))});
        click("btSoundImport");
    } else if (edit == "library delete") {
        auto *view = widget<QTreeView>(w(), "treeViewSoundList");
        // The whole row for Snare is selected, replacing any earlier selection, since the remove
        // button works on what is selected.
        view->selectionModel()->select(drums->child(2, 0)->index(),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
        dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
        click("btSoundRemove");
    }
    const KitState kitsAfter = w().kitState();
    const QStringList kitTreeAfter = modelLines(*w().kitModel);
    const QStringList soundsAfter = modelLines(*w().soundModel);
    // If the edit had changed nothing, the undo checks below would pass without proving anything.
    QVERIFY(kitsAfter != kitsBefore || soundsAfter != soundsBefore);
    // However many pads or lists an edit touches, it must count as one step, so that a single
    // Ctrl+Z takes all of it back.
    QCOMPARE(w().undoStack->count(), 1);

    keys(QKeySequence(Qt::CTRL + Qt::Key_Z));
    QCOMPARE(w().kitState(), kitsBefore);
    QCOMPARE(modelLines(*w().kitModel), kitTreeBefore);
    QCOMPARE(modelLines(*w().soundModel), soundsBefore);
    keys(QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z));
    QCOMPARE(w().kitState(), kitsAfter);
    QCOMPARE(modelLines(*w().kitModel), kitTreeAfter);
    QCOMPARE(modelLines(*w().soundModel), soundsAfter);
    // Undone again so that Ctrl+Y, the second shortcut for redo, has a step to bring back.
    keys(QKeySequence(Qt::CTRL + Qt::Key_Z));
    keys(QKeySequence(Qt::CTRL + Qt::Key_Y));
    QCOMPARE(w().kitState(), kitsAfter);
    QCOMPARE(modelLines(*w().soundModel), soundsAfter);
    keys(QKeySequence(Qt::CTRL + Qt::Key_Z));
    // Comes last because the export clears the stack. Equal bytes show that undo also restored
    // what the models do not display.
    QCOMPARE(exportBytes(home_.filePath("after.pcdx")), before);
}

void TestAppKeep::failedWriteToldOnce()
{
    // A folder where the kit file goes: no write can succeed.
    QVERIFY(QDir().mkpath(statePath()));
    dropOn(0, "Kick", kick_);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_->calls.size(), 1, 5000);
    QCOMPARE(dialogs_->calls.first().kind, QStringLiteral("warning"));
    const QString prefix = "The kits could not be saved:\r\n" + statePath() + ": ";
    // The text must go on after the prefix, so some reason for the failure is given.
    QVERIFY2(dialogs_->calls.first().text.startsWith(prefix) &&
                 dialogs_->calls.first().text.size() > prefix.size(),
             qPrintable(dialogs_->calls.first().text));
    // Later failures are not told again; the wait is well past the write's delay.
    dropOn(1, "Hat", hat_);
    QTest::qWait(1500);
    QCOMPARE(dialogs_->calls.size(), 1);

    // At close the lists' box offers to try again, and again; Discard closes.
    dialogs_->buttonAnswers.enqueue(QMessageBox::Retry);
    dialogs_->buttonAnswers.enqueue(QMessageBox::Discard);
    QVERIFY(w().close());
    QCOMPARE(dialogs_->calls.size(), 3);
    // Call 0 is the earlier warning; calls 1 and 2 are the boxes answered with Retry and Discard,
    // which makes three in all.
    for (int i : {1, 2}) {
        QCOMPARE(dialogs_->calls[i].buttons, QMessageBox::Retry | QMessageBox::Discard);
        QVERIFY2(dialogs_->calls[i].text.contains("\r\n" + statePath() + ": "),
                 qPrintable(dialogs_->calls[i].text));
    }
    // The failed tries must leave the folder in place; it is then removed so that later tests can
    // have a file at this path.
    QVERIFY(QFileInfo(statePath()).isDir());
    QVERIFY(QDir(statePath()).removeRecursively());
}

void TestAppKeep::fileOperationsClearTheStack()
{
    dropOn(0, "Kick", kick_);
    QVERIFY(w().undoStack->canUndo());
    import(write("file.pcdx", fixture::sampleFile().build()));
    QVERIFY(!w().undoStack->canUndo());
    // The import already emptied the stack, so a new step is needed for the export to have
    // something to clear.
    dropOn(0, "Kick", kick_);
    QVERIFY(w().undoStack->canUndo());
    QVERIFY(!exportBytes(home_.filePath("out.pcdx")).isEmpty());
    QVERIFY(!w().undoStack->canUndo());
}

void TestAppKeep::hundredStepsAreKept()
{
    // Hat and Kick take turns on input 1, starting with Hat, which makes 120 steps, more than the
    // hundred in the test's name.
    for (int i = 0; i < 120; ++i)
        dropOn(0, i % 2 ? "Kick" : "Hat", i % 2 ? kick_ : hat_);
    for (int i = 0; i < 120; ++i)
        w().undoStack->undo();
    // The pad is empty only if the very first drop was undone too. Had the stack let go of older
    // steps, some sound would remain, because undo does nothing once the stack is at its start.
    QCOMPARE(padLines(w().userKits()[0]), QStringList());
}

// Supplies main with the application object. The include after it is needed because a Q_OBJECT
// class declared in a .cpp file has its moc code compiled in that same file.
QTEST_MAIN(TestAppKeep)
#include "test_app_keep.moc"
