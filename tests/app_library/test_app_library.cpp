// The library operations driven through the real window with scripted dialogs: every message
// with its kind, title, text and buttons, in order, and what the models, lists and files hold
// afterwards.
#include "contentfixture.h"
#include "librarymodel.h"
#include "librarytesthelpers.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "scripteddialogs.h"
#include "soundpreparation.h"
#include "wavfile.h"
#include "windowwidgets.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

// Turns a button set into the text that the expected calls end with. The names come out in the
// fixed order of these tests, whatever order the flags were combined in, so No|Yes and Yes|No both
// give "Yes|No". A flag outside these five adds nothing to the text.
QString buttonText(QMessageBox::StandardButtons buttons)
{
    QStringList names;
    if (buttons & QMessageBox::Ok)
        names << "Ok";
    if (buttons & QMessageBox::Yes)
        names << "Yes";
    if (buttons & QMessageBox::No)
        names << "No";
    if (buttons & QMessageBox::Retry)
        names << "Retry";
    if (buttons & QMessageBox::Discard)
        names << "Discard";
    return names.join('|');
}

// Flattens the recorded calls into one string per dialog, so that a test can compare kind, title,
// text, buttons and order in a single QCOMPARE. The parts are joined with "/". A call recorded
// without buttons, such as the name or the file dialog, gets no fourth part, as in "getText/Create
// a new group/Please enter name for the group".
QStringList shown(const ScriptedDialogs &dialogs)
{
    QStringList calls;
    for (const ScriptedDialogs::Call &c : dialogs.calls) {
        QString line = c.kind + '/' + c.title + '/' + c.text;
        if (c.buttons)
            line += '/' + buttonText(c.buttons);
        calls << line;
    }
    return calls;
}

// Expected paths go through the same separator conversion as the paths the window stores. Paths
// read straight from a list file are compared as written, so those are not wrapped.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The exact filter text the sound file dialog must be given; it is the last part of the expected
// "openFiles" call. The comparison is literal, so a changed extension, order or space fails the
// tests that check that call.
const QString kSoundFilter =
    QStringLiteral("All sound files(*.wav *.ape *.flac *.mp3 *.wma *.aac *.aa3 *.ogg drumkit.xml "
                   "*.h2drumkit *.sfz *.pcdx);;"
                   "Sound Files(*.wav *.ape *.flac);;Sound Files(*.mp3 *.wma *.aac *.aa3 *.ogg);;"
                   "Drum kits(drumkit.xml *.h2drumkit *.sfz);;Percussion Pad Data Files(*.pcdx);;"
                   "Other Files(*.*)");
// The counterpart for the MIDI file dialog, compared just as literally.
const QString kMidiFilter =
    QStringLiteral("Midi Files(*.mid);;Percussion Pad Data Files(*.pcdx);;Other Files(*.*)");

// Scripted dialogs that run a step before a message box is answered.
class SteppedDialogs : public ScriptedDialogs {
public:
    // Runs at each message box while it is set, after the box was asked for and before the
    // scripted answer is taken. It can thus change the disk between a failure and its Retry. A
    // lambda that captures a test's locals by reference has to be taken out again before the test
    // returns.
    std::function<void()> beforeAnswer;
    // The step comes first and the base class then records the call and answers it, so the action
    // that follows the answer already finds the changed state.
    QMessageBox::StandardButton message(const UserMessage &message,
                                        QMessageBox::StandardButton defaultButton) override
    {
        if (beforeAnswer)
            beforeAnswer();
        return ScriptedDialogs::message(message, defaultButton);
    }
};

// A list file without groups, used as a marker: a test writes it over a saved list and later
// compares the bytes, so a second save would show up as a difference.
const QByteArray kEmptyList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<groups/>\n";

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for a data-driven test
// around each of its rows. A slot ending in _data supplies the rows that its namesake reads with
// QFETCH. A typical test writes list files, calls open(), queues answers, clicks, and then
// compares the dialogs, the item model, the plain list beside it and the files.
class TestAppLibrary : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUpAndShutDown();
    void unreadableListMovedAside_data();
    void unreadableListMovedAside();
    void savedAtClose();
    void failedSaveAtClose_data();
    void failedSaveAtClose();
    void failedSaveWithoutClose();
    void contentGroupRefusesFiles();
    void pathWithMarkIsUserFile();
    void pathXmlCannotHoldIsRefused();
    void newGroup_data();
    void newGroup();
    void addFilesWithoutGroup_data();
    void addFilesWithoutGroup();
    void noFileChosen_data();
    void noFileChosen();
    void plainFilesAndDuplicates_data();
    void plainFilesAndDuplicates();
    void plainFilesGoToCurrentGroup_data();
    void plainFilesGoToCurrentGroup();
    void addRefusesUnusableFiles_data();
    void addRefusesUnusableFiles();
    void manyRefusalsAreCounted();
    void contentFilesAndMixedChoice();
    void contentFileDirectoryErrorStops();
    void deleteThroughWindow_data();
    void deleteThroughWindow();
    void renameGroupsAndItems_data();
    void renameGroupsAndItems();
    void renamedSoundFollowsOnPads();
    void searchAndStep();
    void searchAsYouTypeIgnoresWrongCase();
    void storedFirstItemKeepsTheGroupsFiles();
    void deleteRemovesNeighboursTogether();
    void deleteKeepsSettingsOfGroupsNotShown();
    void undoOfDeleteBringsBackTheGroupsSettings();

private:
    // A window over the current data folder; the test's dialogs are cleared after start-up
    // unless asked to keep them.
    void open(bool keepCalls = false);
    // Looks the tree up by object name at each call, so it follows window_ when a test opens a
    // second window.
    QTreeView *view(bool midi) const
    {
        return widget<QTreeView>(*window_, midi ? "treeViewMidiList" : "treeViewSoundList");
    }
    // The click is handled before this returns, dialogs included, so answers have to be queued
    // beforehand and results can be compared straight afterwards. A disabled button ignores
    // click().
    void click(const char *button) { widget<QAbstractButton>(*window_, button)->click(); }

    // Root of the data and configuration folders for one test; the library files that the window
    // reads and writes lie below it.
    std::unique_ptr<QTemporaryDir> home_;
    // Holds the real files that tests offer to the window, apart from the library's own folder.
    std::unique_ptr<QTemporaryDir> files_;
    // The window gets a pointer to this object, so it has to outlive the window. Being declared
    // before window_, it is also destroyed after it.
    SteppedDialogs dialogs_;
    // Declared after the folders and the dialogs and therefore destroyed before them: a window
    // that goes without having been closed still saves its lists and needs both.
    std::unique_ptr<MainWindow> window_;
    // Read by open(), so a test that wants the real checks has to set it before the window is
    // made.
    bool realFileChecks_ = false;
};

// Gives each test an empty library of its own. The two variables have to be set before the first
// libraryFilePath() or window of the test, since the list files are looked for below them.
void TestAppLibrary::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid() && files_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_->path()));
    // A fresh object drops the calls, the unused answers and the beforeAnswer step that the
    // previous test left, which would otherwise answer this test's dialogs.
    dialogs_ = SteppedDialogs();
    realFileChecks_ = false;
}

// Runs even when a failed check left the test early. The window goes here, while its data folder
// still exists, because its destruction may write the lists; the next init() replaces the folder.
void TestAppLibrary::cleanup()
{
    window_.reset();
}

// Builds the window, which reads the list files while it is constructed, so a test writes them
// first. To start again, reset window_ before calling this: make_unique would otherwise build the
// new window before the old one has gone and saved its lists.
void TestAppLibrary::open(bool keepCalls)
{
    window_ = std::make_unique<MainWindow>(nullptr, &dialogs_);
    // The lists' structure is tested with made-up paths: every file is taken as usable. The
    // checks themselves are tested on real files (addRefusesUnusableFiles).
    if (!realFileChecks_)
        window_->addedFileCheck = [](const QStringList &paths, bool) {
            // The check returns one text per path, and an empty text stands for a usable file. The
            // result must be as long as the input, so for three paths this gives three empty
            // strings.
            return QVector<QString>(paths.size()).toList();
        };
    // Messages from start-up would otherwise stand in front of the calls a test compares. Queued
    // answers are left alone.
    if (!keepCalls)
        dialogs_.calls.clear();
}

// One round trip: list files to models and plain lists, then back to files when the window is
// destroyed without being closed.
void TestAppLibrary::startUpAndShutDown()
{
    const QString soundPath = libraryFilePath(QStringLiteral("soundlist.xml"));
    const QString midiPath = libraryFilePath(QStringLiteral("midilist.xml"));
    // Guards the writes below: if the environment had not taken effect, they would land in the
    // real library of whoever runs the tests.
    QVERIFY(soundPath.startsWith(home_->path()));
    // listFrom() reads a short notation: groups are separated by "|", a group's name ends at ":",
    // and items are name=path pairs separated by commas. "Empty:" is a group without items. The
    // non-ASCII file name checks that paths survive the XML both ways.
    QVERIFY(writeLibraryXml(soundPath, listFrom(QStringLiteral("Drums: kick=/s/鼓.wav | Empty:"))));
    QVERIFY(writeLibraryXml(midiPath, listFrom(QStringLiteral("Grooves: beat=/m/beat.mid"))));

    open();
    QCOMPARE(window_->soundListPath, soundPath);
    QCOMPARE(window_->midiListPath, midiPath);
    QCOMPARE(describe(*window_->soundModel),
             QStringLiteral("[Drums]: [kick]=[/s/鼓.wav] | [Empty]: "));
    // The window keeps a plain list beside each item model. An operation has to change both, which
    // is why many tests compare the two descriptions.
    QCOMPARE(describe(window_->soundList), describe(*window_->soundModel));
    QCOMPARE(describe(window_->midiList), QStringLiteral("[Grooves]: [beat]=[/m/beat.mid]"));

    // Setting the text counts as a rename. Outer blanks go and inner runs shrink to one, so the
    // file is expected to hold "My Grooves".
    window_->midiModel->item(0)->setText(QStringLiteral("  My   Grooves "));
    // With the file gone, finding it again afterwards proves that shutdown wrote the sound list,
    // although that list was not changed.
    QVERIFY(QFile::remove(soundPath));
    window_.reset();
    QVERIFY(dialogs_.calls.isEmpty());

    LibraryList sounds, midis;
    QVERIFY(readLibraryXml(soundPath, sounds));
    QVERIFY(readLibraryXml(midiPath, midis));
    QCOMPARE(describe(sounds), QStringLiteral("[Drums]: [kick]=[/s/鼓.wav] | [Empty]: "));
    QCOMPARE(describe(midis), QStringLiteral("[My Grooves]: [beat]=[/m/beat.mid]"));
}

// Each row gives the raw bytes of the two files. The test works out for itself which of them are
// unreadable, so a row states no expectation.
void TestAppLibrary::unreadableListMovedAside_data()
{
    QTest::addColumn<QByteArray>("sound");
    QTest::addColumn<QByteArray>("midi");
    const QByteArray good = "<groups><group name=\"M\"><sound><name>m</name><file>/m.mid</file>"
                            "</sound></group></groups>";
    // A bare "&" is not well-formed XML; it would have to be written as an entity.
    QTest::newRow("raw ampersand in the sound list")
        << QByteArray("<groups><group name=\"R&B\"/></groups>") << good;
    // Without a declaration XML is read as UTF-8, and the byte E9 followed by a quote is not a
    // valid UTF-8 sequence.
    QTest::newRow("Latin-1 MIDI list without declaration")
        << good << QByteArray("<groups><group name=\"Caf\xe9\"/></groups>");
    // The first file breaks off inside its group; the second is well-formed but has a root element
    // other than "groups". Both have to count as unreadable.
    QTest::newRow("both, told in one message")
        << QByteArray("<groups><group name=\"x\">") << QByteArray("<sounds/>");
}

// An unreadable list must not be lost: its bytes go to a dated file beside it, the list starts
// empty, and the other list loads as usual.
void TestAppLibrary::unreadableListMovedAside()
{
    QFETCH(QByteArray, sound);
    QFETCH(QByteArray, midi);
    const QString paths[2] = {libraryFilePath("soundlist.xml"), libraryFilePath("midilist.xml")};
    const QByteArray bytes[2] = {sound, midi};
    // The suffix carries today's date in ISO form, so the name is built here in the same way as
    // the window does it.
    const QString aside = ".unreadable-" + QDate::currentDate().toString(Qt::ISODate);
    // The data folder starts out empty, so the folder for the list files has to be made before raw
    // bytes can be written there.
    QVERIFY(QDir().mkpath(QFileInfo(paths[0]).path()));
    QStringList texts;
    bool broken[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writeFile(paths[i], bytes[i]));
        LibraryList ignored;
        LibraryReadError error;
        // The same reader decides here whether the bytes are broken and words the reason. The
        // expected message therefore follows the reader's own description and does not repeat it
        // by hand.
        broken[i] = !readLibraryXmlBytes(bytes[i], ignored, &error);
        if (broken[i])
            texts << QStringLiteral("The library file %1 cannot be read: %2\r\nIt has been moved "
                                    "to %3, and the list starts empty.")
                         .arg(paths[i], error.describe(), paths[i] + aside);
    }
    // The message appears while the window is being built, so the calls of the start-up are kept.
    open(true);
    // One box covers both lists, with a blank line between their texts. In the rows with one
    // broken file the join leaves that single text as it is.
    QCOMPARE(shown(dialogs_), QStringList{"warning/Warning/" + texts.join("\r\n\r\n") + "/Ok"});
    QStandardItemModel *models[2] = {window_->soundModel, window_->midiModel};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(describe(*models[i]), broken[i] ? QString() : QStringLiteral("[M]: [m]=[/m.mid]"));
        // For a list that could be read the expected content is empty, meaning that nothing was
        // put aside for it.
        QCOMPARE(readFile(paths[i] + aside), broken[i] ? bytes[i] : QByteArray());
    }

    // Closing writes the lists; the file moved aside stays as it was.
    dialogs_.calls.clear();
    // Closing writes both lists to the original names. The broken one comes back as a valid file
    // without groups, the other with its group M.
    QVERIFY(window_->close());
    QVERIFY(dialogs_.calls.isEmpty());
    for (int i = 0; i < 2; ++i) {
        LibraryList back;
        QVERIFY(readLibraryXml(paths[i], back));
        QCOMPARE(describe(back), broken[i] ? QString() : QStringLiteral("[M]: [m]=[/m.mid]"));
        if (broken[i])
            QCOMPARE(readFile(paths[i] + aside), bytes[i]);
    }
}

// Adds a group with one file, closes, and checks both that the list was saved and that destroying
// the window later does not save again.
void TestAppLibrary::savedAtClose()
{
    const QString soundPath = libraryFilePath("soundlist.xml");
    open();
    // The add button asks for the group's name first and for the files second; the two kinds of
    // answers wait in separate queues.
    dialogs_.textAnswers.enqueue("Drums");
    dialogs_.fileAnswers.enqueue({"/s/kick.wav"});
    click("btSoundAdd");
    QVERIFY(window_->close());
    QVERIFY(dialogs_.calls.size() == 2); // the name and the file dialogs only
    LibraryList back;
    QVERIFY(readLibraryXml(soundPath, back));
    QCOMPARE(describe(back), QStringLiteral("[Drums]: [kick]=[%1]").arg(native("/s/kick.wav")));
    // Saved once: the window going later writes nothing more.
    QVERIFY(writeFile(soundPath, kEmptyList));
    // The marker file differs from the window's own list, which still holds Drums, so a second
    // save would replace it.
    window_.reset();
    QCOMPARE(readFile(soundPath), kEmptyList);
}

// The rows combine two obstacles with what the user does. For the folder obstacle just the sound
// list cannot be written; for the read-only folder no library file can be.
void TestAppLibrary::failedSaveAtClose_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<int>("failures"); // boxes shown before the last answer
    QTest::addColumn<bool>("freed");   // the way is cleared before the first Retry
    QTest::newRow("folder in the place of the file, Discard") << "folder" << 1 << false;
    QTest::newRow("folder in the place of the file, Retry then Discard") << "folder" << 2 << false;
    QTest::newRow("folder in the place of the file, Retry after it went") << "folder" << 1 << true;
    QTest::newRow("read-only data folder, Discard") << "read-only" << 1 << false;
    QTest::newRow("read-only data folder, Retry after it is writable") << "read-only" << 1 << true;
}

// Closing with a failing save has to ask, repeat the save on Retry, and close on Discard without
// saving what failed. Obstacle and answers are prepared first, the close runs once, and the checks
// follow after the obstacle has been removed.
void TestAppLibrary::failedSaveAtClose()
{
    QFETCH(QString, blocker);
    QFETCH(int, failures);
    QFETCH(bool, freed);
    const bool readOnly = blocker == "read-only";
    const QString soundPath = libraryFilePath("soundlist.xml");
    const QString midiPath = libraryFilePath("midilist.xml");
    const QString folder = QFileInfo(soundPath).path();
    QVERIFY(writeLibraryXml(midiPath, listFrom(QStringLiteral("M: m=/m.mid"))));
    if (readOnly)
        QVERIFY(writeLibraryXml(soundPath, listFrom(QStringLiteral("S: s=/s.wav"))));
    else
        QVERIFY(QDir().mkpath(soundPath));
    const QByteArray soundBefore = readFile(soundPath);
    const QByteArray midiBefore = readFile(midiPath);
    open();
    // The name differs from the one on disk, so the file shows later whether the MIDI list was
    // written.
    window_->midiModel->item(0)->setText(QStringLiteral("Changed"));

    // Root writes into a read-only folder; as another file-system user it cannot.
    const bool asRoot = ::geteuid() == 0;
    // Switches the write access to the library folder. Changing permissions needs root's
    // file-system user again when the test runs as root, so that user is taken back first and
    // given up at the end. QTemporaryDir admits its owner alone, so the outer folder is opened for
    // reading and entering; otherwise the other user could not reach the files at all.
    const auto writable = [&](bool yes) {
        if (asRoot)
            ::setfsuid(0);
        QFile::setPermissions(home_->path(), QFileDevice::Permissions(0x7755));
        QFile::setPermissions(folder, yes ? QFileDevice::Permissions(0x7777)
                                          : QFileDevice::Permissions(0x5555));
        if (asRoot)
            ::setfsuid(65534);
    };
    // Removes the obstacle of the current row. In the freed rows it runs from beforeAnswer while
    // the first box is up, so the Retry that follows succeeds.
    const auto unblock = [&] {
        if (readOnly)
            writable(true);
        else
            QDir(soundPath).removeRecursively();
    };
    if (readOnly)
        writable(false);
    if (freed) {
        dialogs_.buttonAnswers.enqueue(QMessageBox::Retry);
        dialogs_.beforeAnswer = unblock;
    } else {
        // One Retry fewer than the number of boxes, then Discard: for two failures the queue is
        // Retry, Discard; for one failure the loop adds nothing.
        for (int i = 1; i < failures; ++i)
            dialogs_.buttonAnswers.enqueue(QMessageBox::Retry);
        dialogs_.buttonAnswers.enqueue(QMessageBox::Discard);
    }
    // The result is kept and checked further down. A failing QVERIFY at this point would return
    // with the folder still locked and with a step installed that refers to locals of this
    // function.
    const bool closed = window_->close();
    if (asRoot && readOnly)
        ::setfsuid(0);
    // The step refers to unblock's surroundings by reference, so it must not stay behind in
    // dialogs_, which outlives this function.
    dialogs_.beforeAnswer = nullptr;
    if (!freed)
        unblock();

    QVERIFY(closed);
    // Also proves that a successful Retry brings no further box: the freed rows expect exactly
    // one.
    QCOMPARE(dialogs_.calls.size(), failures);
    QCOMPARE(dialogs_.calls.first().kind, QStringLiteral("warning"));
    QCOMPARE(dialogs_.calls.first().buttons, QMessageBox::Retry | QMessageBox::Discard);
    // One line per file that failed: in a read-only folder both lists and the kit file beside
    // them, else only the sound list.
    const QString text = dialogs_.calls.first().text;
    const QStringList lines = text.split("\r\n");
    // A heading and a closing question frame the file lines: with three failed files that makes 5
    // lines, with the sound list alone 3.
    QCOMPARE(lines.size(), readOnly ? 5 : 3);
    QCOMPARE(lines.first(), QStringLiteral("The library could not be saved:"));
    // The size check asks for at least one character after the path, the colon and the blank, so a
    // line without a reason fails.
    QVERIFY2(lines.at(1).startsWith(soundPath + ": ") && lines.at(1).size() > soundPath.size() + 2,
             qPrintable(text));
    if (readOnly) {
        QVERIFY2(lines.at(2).startsWith(midiPath + ": "), qPrintable(text));
        QVERIFY2(lines.at(3).startsWith(libraryFilePath("kitstate.json") + ": "), qPrintable(text));
    }
    QCOMPARE(lines.last(), QStringLiteral("Try again, or close without saving the library?"));

    LibraryList sounds, midis;
    QVERIFY(readLibraryXml(midiPath, midis));
    // One failing file does not hold the others back: with the folder obstacle the MIDI list is
    // saved even when the user discards. It keeps its old content solely in the read-only row that
    // ends in Discard.
    const bool midiSaved = !readOnly || freed;
    QCOMPARE(describe(midis), midiSaved ? QStringLiteral("[Changed]: [m]=[/m.mid]")
                                        : QStringLiteral("[M]: [m]=[/m.mid]"));
    if (!midiSaved)
        QCOMPARE(readFile(midiPath), midiBefore);
    if (freed) {
        QVERIFY(readLibraryXml(soundPath, sounds));
        // In the folder rows there was no sound list to load, so the list written after the Retry
        // is empty. In the read-only rows the group S comes back.
        QCOMPARE(describe(sounds), readOnly ? QStringLiteral("[S]: [s]=[/s.wav]") : QString());
    } else if (readOnly) {
        // A failed save must leave the old file byte for byte, not emptied or half written.
        QCOMPARE(readFile(soundPath), soundBefore);
    }
    // After the close the window going tries nothing more.
    window_.reset();
    // The count is the same as after the close, so destroying the window did not try to save
    // again, which could have asked once more.
    QCOMPARE(dialogs_.calls.size(), failures);
}

// The destructor has no close to cancel, so it asks nothing. The failure for one list still must
// not keep the other from being saved.
void TestAppLibrary::failedSaveWithoutClose()
{
    // A window that goes without being closed still saves, and can only print a failure.
    const QString soundPath = libraryFilePath(QStringLiteral("soundlist.xml"));
    const QString midiPath = libraryFilePath(QStringLiteral("midilist.xml"));
    QVERIFY(writeLibraryXml(midiPath, listFrom(QStringLiteral("M: m=/m.mid"))));
    QVERIFY(QDir().mkpath(soundPath)); // a folder where the sound list should go
    open();
    // Qt Test fails the test if a message registered here does not arrive, so this is a check and
    // not just silence. The path is escaped because its dots would otherwise match other
    // characters, and ".+" demands a reason.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^Could not write the library file %1: .+")
                                             .arg(QRegularExpression::escape(soundPath))));
    window_.reset();
    QVERIFY(dialogs_.calls.isEmpty());
    // The obstacle is still a folder: the save did not remove it to make room for the file.
    QVERIFY(QFileInfo(soundPath).isDir());
    LibraryList midis;
    QVERIFY(readLibraryXml(midiPath, midis));
    QCOMPARE(describe(midis), QStringLiteral("[M]: [m]=[/m.mid]"));
}

// The refusal has to come before the file dialog, so the user does not choose files in vain.
void TestAppLibrary::contentGroupRefusesFiles()
{
    // Files put into a content file's group would be shown but never saved.
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("P: p=/x.pcdx:I00000, q=/x.pcdx:I00001 | A: a=/a.wav")));
    open();
    const QString after = describe(*window_->soundModel);
    // The group's own row and an item row inside it both stand for that group, so both must be
    // refused.
    for (const QModelIndex &current :
         {window_->soundModel->index(0, 0),
          window_->soundModel->index(1, 0, window_->soundModel->index(0, 0))}) {
        dialogs_.calls.clear();
        view(false)->setCurrentIndex(current);
        // This answer is not used up, since the refusal opens no file dialog. The two turns leave
        // two answers in the queue, and the import into the user's own group below takes one of
        // them without queueing another.
        dialogs_.fileAnswers.enqueue({"/s/new.wav"});
        click("btSoundImport");
        QCOMPARE(shown(dialogs_),
                 QStringList{"information/Tip/This group shows the items of a content file and is "
                             "not saved. Please choose a group of your own to add files to./Ok"});
        QCOMPARE(describe(*window_->soundModel), after);
    }
    // A group of the user's own still takes them.
    dialogs_.calls.clear();
    view(false)->setCurrentIndex(window_->soundModel->index(1, 0));
    click("btSoundImport");
    QCOMPARE(shown(dialogs_).size(), 1);
    // The group had one item and gains exactly one, although a second answer is still queued.
    QCOMPARE(window_->soundModel->item(1)->rowCount(), 2);
}

// A file whose path holds a character that the list file cannot hold is not added, with a
// message that names it; the other files of the choice are added and saved as they are.
void TestAppLibrary::pathXmlCannotHoldIsRefused()
{
    // The literal is split because a \x escape swallows all hex digits that follow: written in one
    // piece, "\x01b" would be the single character U+001B.
    const QString bad = native(files_->filePath(QStringLiteral("a\x01"
                                                               "b.wav")));
    const QString good = native(files_->filePath(QStringLiteral("good.wav")));
    QVERIFY(writeFile(bad, "RIFF"));
    QVERIFY(writeFile(good, "RIFF"));
    // Makes sure the file system really accepted the control character, so the refusal comes from
    // the path's text and not from a missing file.
    QVERIFY(QFileInfo::exists(bad));
    open();
    dialogs_.textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_.fileAnswers.enqueue({bad, good});
    click("btSoundAdd");
    // The check on the path's characters works although open() has replaced the check on the
    // files' contents: the two are separate.
    QCOMPARE(shown(dialogs_),
             (QStringList{"getText/Create a new group/Please enter name for the group",
                          "openFiles/Select file to add/" + kSoundFilter,
                          "warning/Error/" + bad +
                              ":The file is not added: its path holds the character U+0001, "
                              "which the library list cannot hold (XML 1.0 does not allow it)./"
                              "Yes"}));
    const QString added = QStringLiteral("[Drums]: [good]=[%1]").arg(good);
    QCOMPARE(describe(*window_->soundModel), added);
    QCOMPARE(describe(window_->soundList), added);

    window_.reset();
    LibraryList saved;
    QVERIFY(readLibraryXml(libraryFilePath("soundlist.xml"), saved));
    QCOMPARE(describe(saved), added);
}

// A path inside a content file ends in ":I" or ":U" and five digits, as in "/x.pcdx:I00000". A
// plain file that merely contains such letters must not be mistaken for one, because it would then
// be neither saved nor deletable.
void TestAppLibrary::pathWithMarkIsUserFile()
{
    // "Drum:Intro.wav" holds ":I" but is a library file: saved with its group, and deletable.
    const QString soundPath = libraryFilePath("soundlist.xml");
    QVERIFY(writeLibraryXml(soundPath, listFrom("Takes: intro=/s/Drum:Intro.wav, b=/s/b.wav")));
    open();
    view(false)->selectionModel()->select(
        window_->soundModel->index(0, 0, window_->soundModel->index(0, 0)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_.buttonAnswers.enqueue(QMessageBox::Yes);
    click("btSoundRemove");
    // The ordinary question appears, not the refusal that items of a content file get.
    QCOMPARE(shown(dialogs_), QStringList{"warning/Delete/Are you sure to delete it?/Yes|No"});
    QCOMPARE(describe(*window_->soundModel), QStringLiteral("[Takes]: [b]=[/s/b.wav]"));

    dialogs_.calls.clear();
    view(false)->setCurrentIndex(window_->soundModel->index(0, 0));
    // A harder case: the folder name holds ":U" with five digits, but the path goes on after them.
    dialogs_.fileAnswers.enqueue({"/s/Loop:U12345/Drum:Intro.wav"});
    click("btSoundImport");
    QCOMPARE(shown(dialogs_).size(), 1);
    QVERIFY(window_->close());
    LibraryList back;
    QVERIFY(readLibraryXml(soundPath, back));
    QCOMPARE(describe(back), QStringLiteral("[Takes]: [b]=[/s/b.wav], [Drum:Intro]=[%1]")
                                 .arg(native("/s/Loop:U12345/Drum:Intro.wav")));
}

// An untyped name stands for a cancelled dialog. In each row the group Drums exists beforehand and
// has to be the sole one left at the end.
void TestAppLibrary::newGroup_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("groups");

    const QString sound =
        QStringLiteral("getText/Create a new group/Please enter name for the group");
    const QString midi =
        QStringLiteral("getText/Create new group/Please enter name for new group.");
    const QString openSound = "openFiles/Select file to add/" + kSoundFilter;
    const QString openMidi = "openFiles/Select file to add/" + kMidiFilter;
    QTest::newRow("sound cancelled")
        << false << QString()
        << QStringList{sound, "information/Error/New group name can't be blank/Ok"} << "[Drums]: ";
    // The outer blanks are dropped before comparing, so " Drums " meets the existing name.
    QTest::newRow("midi taken")
        << true << " Drums "
        << QStringList{midi,
                       "information/Tip/The group already exists,please recreate a new group./Ok"}
        << "[Drums]: ";
    // Group names differ by case, so "drums" is accepted beside "Drums". The file dialog then
    // returns nothing, and the group just made is taken away again.
    QTest::newRow("sound new group, no file: removed again")
        << false << "drums"
        << QStringList{sound, openSound,
                       "warning/Warning/Choose no file and the sound group will be delete!/Yes"}
        << "[Drums]: ";
    QTest::newRow("midi new group, no file: removed again")
        << true << "New"
        << QStringList{midi, openMidi,
                       "warning/Warning/Choose no file and the midi group will be deleted!/Yes"}
        << "[Drums]: ";
}

void TestAppLibrary::newGroup()
{
    QFETCH(bool, midi);
    QFETCH(QString, typed);
    QFETCH(QStringList, calls);
    QFETCH(QString, groups);
    QVERIFY(writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                            listFrom(QStringLiteral("Drums:"))));
    open();
    // A null string is not queued, which leaves the name dialog without an answer. An empty but
    // non-null text would be queued as typed input.
    if (!typed.isNull())
        dialogs_.textAnswers.enqueue(typed);
    click(midi ? "btMidiAdd" : "btSoundAdd");
    QCOMPARE(shown(dialogs_), calls);
    QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
    QCOMPARE(describe(*model), groups);
    // The plain list has to lose the rejected or removed group too, otherwise it would come back
    // with the next save.
    QCOMPARE(describe(midi ? window_->midiList : window_->soundList), groups);
}

// Two situations with different messages: a list without groups points to the new-group button,
// while a list with groups but no current row asks for a choice. No file dialog opens in either.
void TestAppLibrary::addFilesWithoutGroup_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<bool>("withGroup");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("sound, no group")
        << false << false
        << QStringList{"information/Tip/Please use new pushbutton to create a new group/Yes"};
    QTest::newRow("midi, no group")
        << true << false
        << QStringList{"information/Tip/Please use new pushbutton to create a new group/Yes"};
    QTest::newRow("sound, no current row")
        << false << true
        << QStringList{"information/Choose no group/Choose a group to add sound/Ok"};
    QTest::newRow("midi, no current row")
        << true << true << QStringList{"information/Choose no group/Choose a group to add midi/Ok"};
}

// The window is opened and the import button pressed without setting a current row, which is what
// the rows with a group rely on.
void TestAppLibrary::addFilesWithoutGroup()
{
    QFETCH(bool, midi);
    QFETCH(bool, withGroup);
    QFETCH(QStringList, calls);
    if (withGroup)
        QVERIFY(writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                                listFrom(QStringLiteral("Drums: a=/a"))));
    open();
    if (midi)
        click("btMidi");
    click(midi ? "btMidiImport" : "btSoundImport");
    QCOMPARE(shown(dialogs_), calls);
}

// Cancelling the file dialog removes the target group if that group is empty, even one that was
// loaded from the list file. A group with items stays, and so does its message without the threat
// of removal.
void TestAppLibrary::noFileChosen_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QString>("current"); // "G" a group row, "G/i" item i of group G
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("after");

    const QString all = QStringLiteral("[A]: [a]=[/a] | [E]: ");
    const QString plain = QStringLiteral("warning/Warning/Choose no file!/Yes");
    QTest::newRow("sound, item row") << false << "A/0" << plain << all;
    QTest::newRow("midi, group with items") << true << "A" << plain << all;
    QTest::newRow("sound, empty group removed")
        << false << "E"
        << "warning/Warning/Choose no file and the sound group will be delete!/Yes"
        << "[A]: [a]=[/a]";
    QTest::newRow("midi, empty group removed")
        << true << "E"
        << "warning/Warning/Choose no file and the midi group will be deleted!/Yes"
        << "[A]: [a]=[/a]";
}

// No file answer is queued, so the dialog returns an empty choice.
void TestAppLibrary::noFileChosen()
{
    QFETCH(bool, midi);
    QFETCH(QString, current);
    QFETCH(QString, warning);
    QFETCH(QString, after);
    QVERIFY(writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                            listFrom(QStringLiteral("A: a=/a | E:"))));
    open();
    if (midi)
        click("btMidi");
    QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
    const QStringList parts = current.split('/');
    // First the group's row by name, then, for a text such as "A/0", the child with that number
    // below it.
    QModelIndex index = model->index(findGroupRow(parts.at(0), model), 0);
    if (parts.size() > 1)
        index = model->index(parts.at(1).toInt(), 0, index);
    view(midi)->setCurrentIndex(index);
    click(midi ? "btMidiImport" : "btSoundImport");
    QCOMPARE(shown(dialogs_),
             (QStringList{"openFiles/Select file to add/" + (midi ? kMidiFilter : kSoundFilter),
                          warning}));
    QCOMPARE(describe(*model), after);
    QCOMPARE(describe(midi ? window_->midiList : window_->soundList), after);
}

// The stored name of an added file is its file name without folder and extension, so "/s/snare
// (2).wav" becomes "snare (2)".
void TestAppLibrary::plainFilesAndDuplicates_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("groupA");
    const QString kick = native("/s/kick.wav");
    QTest::newRow("sound duplicates OK")
        << false << int(QMessageBox::Ok)
        << QStringLiteral("[A]: [kick]=[%1], [kick]=[%1], [snare (2)]=[%2]")
               .arg(kick, native("/s/snare (2).wav"));
    QTest::newRow("midi duplicates No") << true << int(QMessageBox::No)
                                        << QStringLiteral("[A]: [kick]=[%1], [snare (2)]=[%2]")
                                               .arg(kick, native("/s/snare (2).wav"));
}

// The question is asked once for the whole choice. With Ok the known kick.wav goes in a second
// time; with No just the new file is added, and the choice as a whole is not dropped.
void TestAppLibrary::plainFilesAndDuplicates()
{
    QFETCH(bool, midi);
    QFETCH(int, answer);
    QFETCH(QString, groupA);
    QVERIFY(
        writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                        listFrom(QStringLiteral("A: kick=%1 | B:").arg(native("/s/kick.wav")))));
    open();
    if (midi)
        click("btMidi");
    QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
    // An item row is current: the files go into its group.
    view(midi)->setCurrentIndex(model->index(0, 1, model->index(0, 0)));
    dialogs_.fileAnswers.enqueue({"/s/kick.wav", "/s/snare (2).wav"});
    dialogs_.buttonAnswers.enqueue(QMessageBox::StandardButton(answer));
    click(midi ? "btMidiImport" : "btSoundImport");
    QCOMPARE(shown(dialogs_),
             (QStringList{"openFiles/Select file to add/" + (midi ? kMidiFilter : kSoundFilter),
                          "question/Information/Some files already exist. Do you want to add "
                          "duplicate files?/Ok|No"}));
    // The group B stays empty, which shows that the files went to the group of the current item
    // and not to the last one.
    QCOMPARE(describe(*model), groupA + " | [B]: ");
    QCOMPARE(describe(midi ? window_->midiList : window_->soundList), describe(*model));
}

// The target has to be found by its row. A lookup by name would find the first D for the second
// one, and trimming " Pad " would miss it and make a new group.
void TestAppLibrary::plainFilesGoToCurrentGroup_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("after");
    // Groups of the same name, or with blanks around the name, as a list file may hold them:
    // the files go into the group that is current, not into the first of that name or a new one.
    const QString added = QStringLiteral("[new]=[%1]").arg(native("/s/new.wav"));
    QTest::newRow("second of two groups of one name")
        << 1 << QStringLiteral("[D]: [a]=[/a] | [D]: [b]=[/b], %1 | [ Pad ]: [c]=[/c]").arg(added);
    QTest::newRow("name with blanks around it")
        << 2 << QStringLiteral("[D]: [a]=[/a] | [D]: [b]=[/b] | [ Pad ]: [c]=[/c], %1").arg(added);
}

void TestAppLibrary::plainFilesGoToCurrentGroup()
{
    QFETCH(int, row);
    QFETCH(QString, after);
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom(QStringLiteral("D: a=/a | D: b=/b |  Pad : c=/c"))));
    open();
    view(false)->setCurrentIndex(window_->soundModel->index(row, 0));
    dialogs_.fileAnswers.enqueue({"/s/new.wav"});
    click("btSoundImport");
    // The file dialog is the single call, so equal group names bring no question.
    QCOMPARE(shown(dialogs_).size(), 1);
    QCOMPARE(describe(*window_->soundModel), after);
    QCOMPARE(describe(window_->soundList), after);
}

// The same test runs for both lists, as each has its own way of checking a file.
void TestAppLibrary::addRefusesUnusableFiles_data()
{
    QTest::addColumn<bool>("midi");
    QTest::newRow("sounds") << false;
    QTest::newRow("MIDI files") << true;
}

// Real files checked by the real ffprobe and MIDI reader: one message names each file that
// cannot be used and why, and only the good ones join the group.
void TestAppLibrary::addRefusesUnusableFiles()
{
    QFETCH(bool, midi);
    // Has to come before open(), which would otherwise put in the check that accepts everything.
    realFileChecks_ = true;
    // Writes a file into the test's folder and returns its path in the form the window is expected
    // to store.
    const auto file = [this](const QString &name, const QByteArray &bytes) {
        const QString path = native(files_->filePath(name));
        writeFile(path, bytes);
        return path;
    };
    QStringList chosen;
    QString lines;
    if (midi) {
        // The MIDI row needs a real file from the folder that KW_TESTDATA names; without it the
        // test fails here and not with a puzzling message later.
        QFile corpus(qEnvironmentVariable("KW_TESTDATA") + "/midi/jazz__test-c-major-scale.mid");
        QVERIFY(corpus.open(QIODevice::ReadOnly));
        chosen = QStringList{file("scale.mid", corpus.readAll()), file("notes.mid", "notes"),
                             file("empty.mid", QByteArray())};
        lines = "2 of 3 files could not be added:\r\nnotes.mid: MIDI format error!\r\n"
                "empty.mid: the file is empty";
    } else {
        // Good and bad files alternate, so the result shows that a refused file does not stop the
        // ones after it. The sample bytes fix the lengths checked below: at two bytes a sample,
        // 960 bytes in mono are 480 frames, or 0.010 s at 48000 Hz.
        chosen = QStringList{file("good.wav", plainWav(QByteArray(960, 0), 48000, 1)),
                             file("not-audio.wav", "These are notes, not sound.\n"),
                             file("empty.wav", QByteArray()),
                             file("second.wav", plainWav(QByteArray(400, 0), 44100, 2))};
        lines = "2 of 4 files could not be added:\r\nnot-audio.wav: ffmpeg cannot read it "
                "(Invalid data found when processing input)\r\nempty.wav: the file is empty";
    }
    QVERIFY(writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                            listFrom(QStringLiteral("D: a=/a"))));
    open();
    if (midi)
        click("btMidi");
    QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
    view(midi)->setCurrentIndex(model->index(0, 0));
    dialogs_.fileAnswers.enqueue(chosen);
    click(midi ? "btMidiImport" : "btSoundImport");
    // The first call is the file dialog, whose text other tests cover. Exactly one box has to
    // follow it for all refused files.
    QCOMPARE(shown(dialogs_).mid(1), QStringList{"information/Error/" + lines + "/Ok"});
    const QString added =
        midi ? QStringLiteral("[scale]=[%1]").arg(chosen[0])
             : QStringLiteral("[good]=[%1], [second]=[%2]").arg(chosen[0], chosen[3]);
    QCOMPARE(describe(*model), "[D]: [a]=[/a], " + added);
    if (midi)
        return;
    // Each sound's length and format, from its probe; the stereo one says that it becomes mono.
    // A new start shows them again from the data folder, with the list file as it was.
    for (int start = 0; start < 2; ++start) {
        const QModelIndex group = model->index(0, 0);
        QCOMPARE(model->index(1, 2, group).data().toString(), QStringLiteral("0.010 s"));
        QCOMPARE(model->index(1, 3, group).data().toString(), QStringLiteral("48 kHz mono"));
        QCOMPARE(model->index(1, 3, group).data(Qt::ToolTipRole).toString(), QString());
        // 400 bytes in stereo at two bytes a sample are 100 frames; at 44100 Hz that is 0.00227 s,
        // shown as 0.002 s.
        QCOMPARE(model->index(2, 2, group).data().toString(), QStringLiteral("0.002 s"));
        QCOMPARE(model->index(2, 3, group).data().toString(), QStringLiteral("44.1 kHz stereo"));
        QCOMPARE(model->index(2, 3, group).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("The pad plays it in mono."));
        // The item that came with the list file was not probed, so its length stays blank.
        QCOMPARE(model->index(0, 2, group).data().toString(), QString());
        // The old window goes first, so its files are written before they are checked and before
        // the next window reads them.
        window_.reset();
        QVERIFY(QFileInfo::exists(libraryFilePath("soundinfo.txt")));
        // Length and format belong in soundinfo.txt; the list file must not pick them up.
        QVERIFY(!readFile(libraryFilePath("soundlist.xml")).contains("44.1"));
        open();
        // The earlier pointer belonged to the window that is gone, so it has to be fetched again
        // before the next turn uses it.
        model = window_->soundModel;
    }
}

// Past twenty named files the message counts the rest.
void TestAppLibrary::manyRefusalsAreCounted()
{
    realFileChecks_ = true;
    QStringList chosen;
    for (int i = 0; i < 23; ++i) {
        // The number is padded to two digits, giving e00.wav to e22.wav, so that the names are
        // easy to tell apart in the message.
        chosen << native(files_->filePath(QStringLiteral("e%1.wav").arg(i, 2, 10, QChar('0'))));
        writeFile(chosen.last(), QByteArray());
    }
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"), listFrom(QStringLiteral("D: a=/a"))));
    open();
    view(false)->setCurrentIndex(window_->soundModel->index(0, 0));
    dialogs_.fileAnswers.enqueue(chosen);
    click("btSoundImport");
    // Entry 0 is the file dialog and entry 1 the box. value() gives an empty text if no box came,
    // so the checks below fail instead of reading past the end.
    const QStringList box = shown(dialogs_).value(1).split("\r\n");
    // A heading, twenty named files and the closing count make 22 lines. The twentieth file stands
    // at index 20, behind the heading, and is e19.wav; 23 - 20 leaves the "3 more".
    QCOMPARE(box.size(), 22);
    QCOMPARE(box.first(), QStringLiteral("information/Error/23 of 23 files could not be added:"));
    QCOMPARE(box.at(20), QStringLiteral("e19.wav: the file is empty"));
    QCOMPARE(box.last(), QStringLiteral("and 3 more/Ok"));
    QCOMPARE(describe(*window_->soundModel), QStringLiteral("[D]: [a]=[/a]"));
}

// Covers a choice of plain files and content files together, the same content file in both lists,
// and what of it is saved.
void TestAppLibrary::contentFilesAndMixedChoice()
{
    const QString pad = native(files_->filePath("pad-content.pcdx"));
    const QString bad = native(files_->filePath("bad.pcdx"));
    const QString missing = native(files_->filePath("missing.pcdx"));
    QVERIFY(writeFile(pad, fixture::contentFile({"Kick", "Snare"}, {"Groove"})));
    QVERIFY(writeFile(bad, "garbage"));
    open();

    // A new group that receives a mixed choice: the content groups are appended, the plain
    // files go into the new group; invalid content files cost only themselves.
    dialogs_.textAnswers.enqueue("Mine");
    // The choice holds a plain file, an invalid content file, a valid one, a name with the
    // extension in capitals, and a path that does not exist. The one in capitals is treated as a
    // plain file.
    dialogs_.fileAnswers.enqueue({"/s/one.wav", bad, pad, "/s/x.PCDX", missing});
    click("btSoundAdd");
    // The name and the file dialogs are skipped. The missing file is reported before the bad one
    // although it was chosen later, because content files are worked through from the last to the
    // first.
    QCOMPARE(shown(dialogs_).mid(2),
             (QStringList{"warning/Error/" + missing + ":Invalid data file!/Yes",
                          "warning/Error/" + bad + ":Invalid data file!/Yes"}));
    // The content file becomes a group of its own, named after the file with " User Sound" added.
    // Its items point into it with the path, ":U" and a running number of five digits.
    QCOMPARE(describe(*window_->soundModel),
             QStringLiteral("[Mine]: [one]=[%1], [x]=[%2] | [pad-content User Sound]: "
                            "[Kick]=[%3:U00000], [Snare]=[%3:U00001]")
                 .arg(native("/s/one.wav"), native("/s/x.PCDX"), pad));
    QCOMPARE(window_->importedContents().size(), 1);
    QCOMPARE(window_->importedContents().first().path, pad);

    // The same file again in the MIDI list, into a group made for it that stays empty.
    click("btMidi");
    dialogs_.calls.clear();
    dialogs_.textAnswers.enqueue("Only content");
    dialogs_.fileAnswers.enqueue({pad});
    click("btMidiAdd");
    // No warning about an empty group appears: files were chosen, so the new group stays even
    // though its content went to another group.
    QCOMPARE(shown(dialogs_).size(), 2);
    QCOMPARE(describe(*window_->midiModel),
             QStringLiteral("[Only content]:  | [pad-content User MIDI]: [Groove]=[%1:U00000]")
                 .arg(pad));
    // The second import of the same file is kept as an entry of its own and not merged with the
    // first.
    QCOMPARE(window_->importedContents().size(), 2);

    // Embedded groups are not saved; the empty user group is.
    window_.reset();
    LibraryList sounds, midis;
    readLibraryXml(libraryFilePath("soundlist.xml"), sounds);
    readLibraryXml(libraryFilePath("midilist.xml"), midis);
    QCOMPARE(describe(sounds), QStringLiteral("[Mine]: [one]=[%1], [x]=[%2]")
                                   .arg(native("/s/one.wav"), native("/s/x.PCDX")));
    QCOMPARE(describe(midis), QStringLiteral("[Only content]: "));
}

// A content file that fails while its directory is read ends the whole import, unlike an invalid
// file, which costs just itself.
void TestAppLibrary::contentFileDirectoryErrorStops()
{
    const QString good = native(files_->filePath("good.pcdx"));
    const QString broken = native(files_->filePath("broken.pcdx"));
    QVERIFY(writeFile(good, fixture::contentFile({"Kick"}, {})));
    // The header alone is enough to be recognised as a content file, but the directory behind it
    // is missing. That gives "File data error!" where a file of garbage gives "Invalid data
    // file!".
    QVERIFY(writeFile(broken, fixture::headerOnly()));
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"), listFrom("A: a=/a.wav")));
    open();
    view(false)->setCurrentIndex(window_->soundModel->index(0, 0));
    // Content files are taken last chosen first: broken, then good is never reached.
    dialogs_.fileAnswers.enqueue({"/s/plain.wav", good, broken});
    click("btSoundImport");
    QCOMPARE(shown(dialogs_).mid(1),
             QStringList{"warning/Error/" + broken + ":File data error!/Yes"});
    // Neither the earlier content file nor the plain one has been added: the plain files would
    // have come after the content files.
    QCOMPARE(describe(*window_->soundModel), QStringLiteral("[A]: [a]=[/a.wav]"));
    QVERIFY(window_->importedContents().isEmpty());
}

// A row such as "A/0" selects item 0 of group A, and "A" the group itself. An answer of 0 means
// that no button is queued, for the cases that should not get as far as the question.
void TestAppLibrary::deleteThroughWindow_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("after");

    const QString all = "[A]: [a0]=[/a0], [a1]=[/a1] | [P]: [p]=[/x.pcdx:I00000]";
    QTest::newRow("sound nothing selected")
        << false << QStringList{} << 0
        << QStringList{"question/Tip/Please select the object to delete/Ok"} << all;
    QTest::newRow("sound confirmed")
        << false << QStringList{"A/0"} << int(QMessageBox::Yes)
        << QStringList{"warning/Delete/Are you sure to delete it?/Yes|No"}
        << "[A]: [a1]=[/a1] | [P]: [p]=[/x.pcdx:I00000]";
    // Deleting the last item of a group also takes the group, so no empty A remains.
    QTest::newRow("midi confirmed, all items take the group")
        << true << QStringList{"A/0", "A/1"} << int(QMessageBox::Yes)
        << QStringList{"information/Delete/Are you sure to delete it?/Yes|No"}
        << "[P]: [p]=[/x.pcdx:I00000]";
    QTest::newRow("midi answered No")
        << true << QStringList{"A"} << int(QMessageBox::No)
        << QStringList{"information/Delete/Are you sure to delete it?/Yes|No"} << all;
    // One item of a content file in the selection refuses the whole deletion: A/1 could be deleted
    // alone but stays.
    QTest::newRow("sound content item refused")
        << false << QStringList{"A/1", "P/0"} << 0
        << QStringList{"information/Tip/Deleting pcdx file is not supported!/Ok"} << all;
    // The group of a content file may go as a whole, although its items may not go one by one.
    QTest::newRow("content group row goes whole")
        << false << QStringList{"P"} << int(QMessageBox::Yes)
        << QStringList{"warning/Delete/Are you sure to delete it?/Yes|No"}
        << "[A]: [a0]=[/a0], [a1]=[/a1]";
}

void TestAppLibrary::deleteThroughWindow()
{
    QFETCH(bool, midi);
    QFETCH(QStringList, rows);
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(QString, after);
    QVERIFY(writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                            listFrom("A: a0=/a0, a1=/a1 | P: p=/x.pcdx:I00000")));
    open();
    if (midi)
        click("btMidi");
    QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
    QItemSelectionModel *selection = view(midi)->selectionModel();
    for (const QString &row : rows) {
        const QStringList parts = row.split('/');
        QModelIndex index = model->index(findGroupRow(parts.at(0), model), 0);
        if (parts.size() > 1)
            index = model->index(parts.at(1).toInt(), 0, index);
        // Each call adds to the selection, so several rows are marked before the button is
        // pressed.
        selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (answer)
        dialogs_.buttonAnswers.enqueue(QMessageBox::StandardButton(answer));
    click(midi ? "btMidiRemove" : "btSoundRemove");
    QCOMPARE(shown(dialogs_), calls);
    QCOMPARE(describe(*model), after);
    QCOMPARE(describe(midi ? window_->midiList : window_->soundList), after);
}

// Groups and items follow different rules: a group name has its blanks tidied and must be unique
// in its list, while an item name is checked as typed against a pattern and a length limit that
// differs between sounds and MIDI files.
void TestAppLibrary::renameGroupsAndItems_data()
{
    QTest::addColumn<bool>("midi");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("shown");

    const QString pattern = QStringLiteral(
        "information/Error/The %1 name must begin and end with an alphanumeric character and can "
        "be interspersed with an alphanumeric character, a space, and the following "
        "symbols:\r\n- _ . ~/Ok");
    QTest::newRow("sound group blank")
        << false << "A"
        << " " << QStringList{"question/warning/Group name can't be blank!/Ok"} << "A";
    QTest::newRow("midi group blank")
        << true << "A"
        << "" << QStringList{"question/warning/Group name can't be blank/Ok"} << "A";
    QTest::newRow("group taken")
        << false << "A"
        << "  B" << QStringList{"question/warning/Don't create the same group name/Ok"} << "A";
    // "  New   A " loses its outer blanks and keeps one blank between the words; no message is
    // shown for this.
    QTest::newRow("group collapsed") << true << "A"
                                     << "  New   A " << QStringList{} << "New A";
    QTest::newRow("sound item blank")
        << false << "A/0"
        << "" << QStringList{"information/Error/Sound name can't be blank!/Ok"} << "a0";
    QTest::newRow("midi item blank")
        << true << "A/0"
        << "" << QStringList{"information/Error/MIDI name can't be blank!/Ok"} << "a0";
    QTest::newRow("sound item pattern") << false << "A/0"
                                        << "Kick!" << QStringList{pattern.arg("sound")} << "a0";
    // A leading blank is refused for an item, where a group name would just be trimmed.
    QTest::newRow("midi item pattern") << true << "A/0"
                                       << " Kick" << QStringList{pattern.arg("MIDI")} << "a0";
    // "Bass Drum Long 1" has exactly 16 characters and is the longest sound name allowed; the next
    // row has one more.
    QTest::newRow("sound 16 accepted") << false << "A/0"
                                       << "Bass Drum Long 1" << QStringList{} << "Bass Drum Long 1";
    QTest::newRow("sound 17 refused")
        << false << "A/0"
        << "Bass Drum Long 12"
        << QStringList{"information/Error/The maximum number of sound name's character can't "
                       "exceed 16!/Ok"}
        << "a0";
    // "Groove 1234" has 11 characters, one over the MIDI limit, though it would fit as a sound
    // name.
    QTest::newRow("midi 11 refused")
        << true << "A/0"
        << "Groove 1234"
        << QStringList{"information/Error/The maximum number of MIDI name's character can't "
                       "exceed 10!/Ok"}
        << "a0";
    // This item has no name in the list file and shows its file name, "snare (2)", which ends in a
    // bracket and so breaks the pattern itself. Putting it back after the refusal must not bring a
    // second message.
    QTest::newRow("one message when the old name breaks the rule too")
        << false << "A/1"
        << "x!" << QStringList{pattern.arg("sound")} << "snare (2)";
}

void TestAppLibrary::renameGroupsAndItems()
{
    QFETCH(bool, midi);
    QFETCH(QString, cell);
    QFETCH(QString, typed);
    QFETCH(QStringList, calls);
    QFETCH(QString, shown);
    QVERIFY(writeLibraryXml(libraryFilePath(midi ? "midilist.xml" : "soundlist.xml"),
                            listFrom("A: a0=/a0, =/s/snare (2).wav | B: b=/b")));
    open();
    QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
    const QStringList parts = cell.split('/');
    QStandardItem *item = model->item(findGroupRow(parts.at(0), model));
    if (parts.size() > 1)
        item = item->child(parts.at(1).toInt());
    // An in-place edit sets the model data, which emits itemChanged.
    QVERIFY(model->setData(item->index(), typed));
    // The scope operator is needed because the fetched column of the same name hides the helper
    // function here.
    QCOMPARE(::shown(dialogs_), calls);
    QCOMPARE(item->text(), shown);
    const LibraryList &list = midi ? window_->midiList : window_->soundList;
    // After a refusal the plain list must hold the old name as well, otherwise the rejected text
    // would reach the file.
    if (parts.size() > 1)
        QCOMPARE(list.at(0).items.at(parts.at(1).toInt()).name, shown);
    else
        QCOMPARE(list.at(0).name, shown);
}

// Pads refer to a sound by its path and carry a copy of its name. A rename has to update those
// copies by path and not by name.
void TestAppLibrary::renamedSoundFollowsOnPads()
{
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("A: kick=/s/kick.wav, kick=/s/other.wav")));
    open();
    QVERIFY(!window_->userKits().isEmpty());
    // A reference into the window's own kits, so the pads are set up directly without going
    // through the user interface.
    KitRecord &kit = window_->userKits()[0];
    kit.pads[0].sound1Key = "/s/kick.wav";
    kit.pads[0].sound1Name = "kick";
    kit.pads[4].sound2Key = "/s/kick.wav";
    kit.pads[4].sound2Name = "kick";
    // The counter-example: another file with the same name "kick". Its pad must keep the name when
    // the first sound is renamed.
    kit.pads[5].sound1Key = "/s/other.wav";
    kit.pads[5].sound1Name = "kick";
    QStandardItem *item = window_->soundModel->item(0)->child(0);
    QVERIFY(window_->soundModel->setData(item->index(), "Big Kick"));
    QVERIFY(dialogs_.calls.isEmpty());
    QCOMPARE(window_->userKits()[0].pads[0].sound1Name, QStringLiteral("Big Kick"));
    QCOMPARE(window_->userKits()[0].pads[4].sound2Name, QStringLiteral("Big Kick"));
    QCOMPARE(window_->userKits()[0].pads[5].sound1Name, QStringLiteral("kick"));
    QCOMPARE(window_->soundList.at(0).items.at(0).name, QStringLiteral("Big Kick"));
    // The shown kit is drawn again: pad 1 shows the new name.
    QStringList pad1;
    // The name may stand in one of three labels of the pad. They are joined with a "|", so the
    // text has to be found whole within one label.
    for (const char *name : {"labPad01a", "labPad01b", "labPad01c"})
        pad1 << widget<QLabel>(*window_, name)->text();
    QVERIFY2(pad1.join('|').contains(QStringLiteral("Big Kick")), qPrintable(pad1.join('|')));
}

// Walks through the search line and its two step buttons in one session; each part depends on the
// current row that the part before it left.
void TestAppLibrary::searchAndStep()
{
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("A: kick 1=/1, snare=/2 | B: kick 2=/3, kick 3=/4")));
    QVERIFY(writeLibraryXml(libraryFilePath("midilist.xml"), listFrom("M: groove=/g.mid")));
    open();
    auto *line = widget<QLineEdit>(*window_, "lineEdit");
    auto current = [this] { return view(false)->currentIndex().data().toString(); };

    // The search ignores the blanks around the word, while the message repeats the text as typed,
    // hence two blanks before "sound". Return searches both lists, but the message concerns the
    // page that is shown.
    line->setText(" groove ");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(shown(dialogs_), QStringList{"information/Tip/ groove  sound not found./Ok"});
    QCOMPARE(view(true)->currentIndex().data().toString(), QStringLiteral("groove"));

    dialogs_.calls.clear();
    line->setText("kick");
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(dialogs_.calls.isEmpty()); // the MIDI list finds nothing, but its page is not shown
    QCOMPARE(current(), QStringLiteral("kick 1"));
    // At the first hit Previous stays where it is and does not wrap round to the last.
    click("btFindPrevious");
    QCOMPARE(current(), QStringLiteral("kick 1"));
    // The next hit lies in the other group, past "snare", which does not match.
    click("btFindNext");
    QCOMPARE(current(), QStringLiteral("kick 2"));

    // kick 2 is deleted: Next goes on to kick 3 and stays there.
    view(false)->selectionModel()->clearSelection();
    // The current row is not what the delete button goes by; the selection is, so it is set to
    // that one row.
    view(false)->selectionModel()->select(view(false)->currentIndex(),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_.buttonAnswers.enqueue(QMessageBox::Yes);
    click("btSoundRemove");
    // Puts the starting point back to kick 1, so that Next has to step over the place where kick 2
    // was.
    view(false)->setCurrentIndex(
        window_->soundModel->index(0, 0, window_->soundModel->index(0, 0)));
    click("btFindNext");
    QCOMPARE(current(), QStringLiteral("kick 3"));
    click("btFindNext");
    QCOMPARE(current(), QStringLiteral("kick 3"));

    // A group's exact name selects the group; stepping then needs an item row.
    line->setText("B");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(current(), QStringLiteral("B"));
    // With a group row current there is no item to step from, so the button changes nothing.
    click("btFindNext");
    QCOMPARE(current(), QStringLiteral("B"));

    dialogs_.calls.clear();
    click("btMidi");
    line->setText("zz");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(shown(dialogs_), QStringList{"information/Tip/zz midi not found./Ok"});
}

// Search while typing gives its result in a label, whereas Return may open a box. Upper and lower
// case are treated as equal in both.
void TestAppLibrary::searchAsYouTypeIgnoresWrongCase()
{
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("Drums: Snare-Hard=/1, kick=/2, Snare-Soft=/3")));
    open();
    auto *line = widget<QLineEdit>(*window_, "lineEdit");
    auto *count = widget<QLabel>(*window_, "labSearchCount");
    auto current = [this] { return view(false)->currentIndex().data().toString(); };

    QTest::keyClicks(line, "snare");
    // The result may arrive a moment after the last key, so the check is repeated until it holds
    // or times out. Two of the three items contain "snare", and the first of them becomes current.
    QTRY_COMPARE(count->text(), QStringLiteral("1 of 2"));
    QCOMPARE(current(), QStringLiteral("Snare-Hard"));
    QCOMPARE(widget<QLabel>(*window_, "labSong")->text(), QStringLiteral("Snare-Hard"));
    click("btFindNext");
    QCOMPARE(current(), QStringLiteral("Snare-Soft"));
    QCOMPARE(count->text(), QStringLiteral("2 of 2"));

    // Nothing found while typing: the label says so and no box interrupts the typing.
    QTest::keyClicks(line, "zz");
    // The keys are added to the text already there, so the search is now for "snarezz".
    QTRY_COMPARE(count->text(), QStringLiteral("not found"));
    QVERIFY(dialogs_.calls.isEmpty());
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(shown(dialogs_), QStringList{"information/Tip/snarezz sound not found./Ok"});

    line->clear();
    // Clearing the line takes effect at once, without the repeated check used after typing.
    QCOMPARE(count->text(), QString());
}

// A group whose first item is stored in a content file keeps its plain files over a close; only
// the stored items stay out of the list file, and a group of stored items only is left out.
void TestAppLibrary::storedFirstItemKeepsTheGroupsFiles()
{
    // Mixed holds stored items with both marks, ":U" and ":I", in first and in middle position, so
    // looking at the first item alone would misjudge the group.
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("Mixed: u=/x.pcdx:U00000, a=/a.wav, i=/x.pcdx:I00002, "
                                     "b=/b.wav | Stored: v=/x.pcdx:U00001 | Plain: c=/c.wav")));
    open();
    // On loading nothing is filtered, so the items of content files written in a list are shown.
    // The sorting out happens on saving.
    QCOMPARE(
        describe(*window_->soundModel),
        QStringLiteral("[Mixed]: [u]=[/x.pcdx:U00000], [a]=[/a.wav], [i]=[/x.pcdx:I00002], "
                       "[b]=[/b.wav] | [Stored]: [v]=[/x.pcdx:U00001] | [Plain]: [c]=[/c.wav]"));
    QVERIFY(window_->close());
    window_.reset();
    LibraryList back;
    QVERIFY(readLibraryXml(libraryFilePath("soundlist.xml"), back));
    QCOMPARE(describe(back), QStringLiteral("[Mixed]: [a]=[/a.wav], [b]=[/b.wav] | [Plain]: "
                                            "[c]=[/c.wav]"));
}

// Scattered items of one group go in one removal per run of neighbouring rows, the highest run
// first, and the list's columns are sized to their contents again afterwards.
void TestAppLibrary::deleteRemovesNeighboursTogether()
{
    QStringList items;
    for (int i = 0; i < 10; ++i)
        items << QStringLiteral("s%1=/s%1.wav").arg(i);
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("Big: " + items.join(", ") + " | Other: o=/o.wav")));
    open();
    QStandardItemModel *model = window_->soundModel;
    const QModelIndex big = model->index(0, 0);
    // The selected rows form three runs of neighbours: 0 to 2, 5 alone, and 7 to 8.
    for (int row : {0, 1, 2, 5, 7, 8})
        view(false)->selectionModel()->select(
            model->index(row, 0, big), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList removals;
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved,
            [&removals](const QModelIndex &parent, int first, int last) {
                // One entry per removal, noted as group row, first and last row, before the rows
                // go. "0:7-8" is rows 7 to 8 of the first group.
                removals << QStringLiteral("%1:%2-%3").arg(parent.row()).arg(first).arg(last);
            });
    dialogs_.buttonAnswers.enqueue(QMessageBox::Yes);
    click("btSoundRemove");
    // Working from the highest run down keeps the lower row numbers valid; removing 0 to 2 first
    // would shift the rest by three.
    QCOMPARE(removals, (QStringList{"0:7-8", "0:5-5", "0:0-2"}));
    QCOMPARE(describe(*model), QStringLiteral("[Big]: [s3]=[/s3.wav], [s4]=[/s4.wav], "
                                              "[s6]=[/s6.wav], [s9]=[/s9.wav] | [Other]: "
                                              "[o]=[/o.wav]"));
    QCOMPARE(describe(window_->soundList), describe(*model));
    QHeaderView *header = view(false)->header();
    for (int c = 0; c < header->count(); ++c)
        QCOMPARE(header->sectionResizeMode(c), QHeaderView::ResizeToContents);
}

// Deleting a group takes its own preparation settings with it, and no others: those of a content
// file's group, which is shown only once that file is imported again, stay.
void TestAppLibrary::deleteKeepsSettingsOfGroupsNotShown()
{
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("Drums: kick=/s/kick.wav | Loops: a=/s/a.wav")));
    SoundPreparation trim;
    trim.trimStart = true;
    const QString groupFile = libraryFilePath("soundprepare.json");
    // Three groups have settings, but the list file knows just two of them. "kits User Sound" is
    // named as the group of a content file would be.
    QVERIFY(writeGroupPreparations(groupFile,
                                   {{"Drums", trim}, {"Loops", trim}, {"kits User Sound", trim}}));
    open();
    view(false)->selectionModel()->select(window_->soundModel->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_.buttonAnswers.enqueue(QMessageBox::Yes);
    click("btSoundRemove");
    QCOMPARE(describe(*window_->soundModel), QStringLiteral("[Loops]: [a]=[/s/a.wav]"));
    GroupPreparations kept;
    QVERIFY(readGroupPreparations(groupFile, kept));
    // A clean-up that kept the settings of the shown groups alone would have dropped the last
    // entry as well.
    QCOMPARE(kept.keys(), (QStringList{"Loops", "kits User Sound"}));
}

// Undoing the deletion of a group brings its preparation settings back with it; redoing drops
// them again.
void TestAppLibrary::undoOfDeleteBringsBackTheGroupsSettings()
{
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"),
                            listFrom("Drums: kick=/s/kick.wav | Loops: a=/s/a.wav")));
    SoundPreparation trim;
    trim.trimStart = true;
    const QString groupFile = libraryFilePath("soundprepare.json");
    QVERIFY(writeGroupPreparations(groupFile, {{"Drums", trim}, {"Loops", trim}}));
    open();
    view(false)->selectionModel()->select(window_->soundModel->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_.buttonAnswers.enqueue(QMessageBox::Yes);
    click("btSoundRemove");
    GroupPreparations kept;
    QVERIFY(readGroupPreparations(groupFile, kept));
    QCOMPARE(kept.keys(), QStringList{"Loops"});

    // The file is read again right after this call, so the undo itself has to have written it,
    // without waiting for the window to close.
    window_->undoStack->undo();
    QCOMPARE(describe(*window_->soundModel),
             QStringLiteral("[Drums]: [kick]=[/s/kick.wav] | [Loops]: [a]=[/s/a.wav]"));
    QVERIFY(readGroupPreparations(groupFile, kept));
    QCOMPARE(kept.keys(), (QStringList{"Drums", "Loops"}));
    // The entry has to come back with its values; a group restored with default settings would
    // pass the check on the names.
    QVERIFY(kept.value("Drums").trimStart);

    window_->undoStack->redo();
    QVERIFY(readGroupPreparations(groupFile, kept));
    // The same object has been read into before and then held Drums as well, so this also relies
    // on a read replacing the earlier content.
    QCOMPARE(kept.keys(), QStringList{"Loops"});
}

QTEST_MAIN(TestAppLibrary)
#include "test_app_library.moc"
