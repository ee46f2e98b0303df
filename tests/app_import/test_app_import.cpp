// The kit import on the real window, headless: content files written by the tests' own fixture
// into a temporary folder, chosen through the scripted file dialog.
#include "contentfixture.h"
#include "mainwindow.h"
#include "mytreeview.h"
#include "windowfixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Every row of a model as "group|name|file" lines, groups as their label alone.
QStringList treeTexts(const QStandardItemModel *model)
{
    // Each child row gets a single space as its first cell, so a child line begins with " |" and
    // cannot be mistaken for a group label. A model row holding Kick 1 and its file gives " |Kick
    // 1|path:I00000". Trimming stops at three cells, which keeps the marker, the name and the file
    // even when the last two are empty.
    QStringList lines;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QStandardItem *group = model->item(r);
        lines << group->text();
        for (int c = 0; c < group->rowCount(); ++c) {
            QStringList cells{QStringLiteral(" ")};
            for (int col = 0; col < model->columnCount(); ++col) {
                const QStandardItem *cell = group->child(c, col);
                // child() returns null for a cell that was never set, and such a cell reads as
                // empty text.
                cells << (cell ? cell->text() : QString());
            }
            // A stored item has no length or format cells.
            while (cells.size() > 3 && cells.last().isEmpty())
                cells.removeLast();
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

fixture::Kit kit(const QByteArray &name)
{
    fixture::Kit k;
    k.name = name;
    return k;
}

// A file of `presets` preset kits P0.. and `users` user kits U0.., with the sample's names.
fixture::File kitsFile(int presets, int users)
{
    // Everything but the kits stays as in the sample, so sounds and MIDI names still come in with
    // the file. presetKits tells how many of the leading entries in kits are presets, hence the P
    // kits must be added before the U kits: kitsFile(1, 1) gives P0, U0 with presetKits 1.
    fixture::File f = fixture::sampleFile();
    f.kits.clear();
    f.presetKits = presets;
    for (int k = 0; k < presets; ++k)
        f.kits << kit("P" + QByteArray::number(k));
    for (int k = 0; k < users; ++k)
        f.kits << kit("U" + QByteArray::number(k));
    return f;
}

// Watches a FIFO while it lives: whenever a reader waits in open() on it, it opens the FIFO for
// writing and closes it again, which lets that open() return, and counts it. A window that
// opens the FIFO is then told apart from one that refuses it, instead of hanging the test.
class FifoWatch {
public:
    // The thread captures this and works on the members directly, so the object has to stay in
    // place until the destructor has joined it.
    explicit FifoWatch(const QString &path) : path_(QFile::encodeName(path))
    {
        thread_ = std::thread([this] {
            while (!stop_) {
                // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody has it
                // open or is opening it for reading, so a descriptor of 0 or more proves there is
                // a reader.
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    // Counts successful opens, not distinct readers: one that keeps the FIFO open
                    // can be counted on several rounds. Only zero or non-zero carries meaning.
                    ++opened_;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~FifoWatch()
    {
        // The flag has to be set before join(), which would otherwise wait forever on the loop.
        // Without the join, destroying a running std::thread would terminate the program.
        stop_ = true;
        thread_.join();
    }
    int readersSeen() const { return opened_; }

private:
    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> opened_{0};
    std::thread thread_;
};

} // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around each test
// function and around each row of its _data() function. No test therefore sees the window of
// another one. The fixture base supplies the window, the scripted dialogs and the file helpers.
class TestAppImport : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void importFillsKitsAndLibraries();
    void refusedBeforeReading();
    void refusals_data();
    void refusals();
    void maxUserKits_data();
    void maxUserKits();
    void checkBoxes_data();
    void checkBoxes();
    void secondImportReplacesPresetGroups();
    void deletedPresetGroupIsNotReplacedByAUserGroup();
    void fifoIsNeverOpened_data();
    void fifoIsNeverOpened();

private:
    QStringList state();
    QStringList kitColumn(const QString &group, int col);
};

void TestAppImport::initTestCase()
{
    QVERIFY(enterHome());
}

void TestAppImport::init()
{
    // Clearing comes before opening, so that every test row starts with a window opened on cleared
    // libraries.
    clearLibraries();
    QVERIFY(openWindow());
}

void TestAppImport::cleanup()
{
    closeWindow();
}

// Flattens what an import can change into one list of strings, to be taken before and after a
// refused import and compared. The tree models and the lists behind them are both included, so a
// change that reaches only one of them shows up too.
QStringList TestAppImport::state()
{
    QStringList s = treeTexts(w().soundModel) + treeTexts(w().midiModel) + treeTexts(w().kitModel);
    s << QString::number(w().presetKits().size()) << QString::number(w().userKits().size())
      << QString::number(w().maxUserKits()) << QString::number(w().importedContents().size())
      << w().baseContentPath();
    // Only the name and the item count of a library group are recorded here; the item texts come
    // from the models above.
    for (const LibraryGroup &g : w().soundList + w().midiList)
        s << g.name << QString::number(g.items.size());
    return s;
}

QStringList TestAppImport::kitColumn(const QString &group, int col)
{
    QStringList texts;
    // findItems() looks for an exact match among the top-level labels. A group that is absent
    // leaves the list empty, and the loop condition tests that before first() is called, so the
    // result is an empty list. Every row of the group must have an item in the column asked for.
    const QList<QStandardItem *> found = w().kitModel->findItems(group);
    for (int r = 0; !found.isEmpty() && r < found.first()->rowCount(); ++r)
        texts << found.first()->child(r, col)->text();
    return texts;
}

void TestAppImport::importFillsKitsAndLibraries()
{
    fixture::File f = fixture::sampleFile();
    // The two names test how a stored name becomes a label: "groove.MID" loses its ending whatever
    // its case, giving "groove", while " fill.mid.b " loses only the outer spaces, because its
    // .mid is not at the end.
    f.midi = {{"groove.MID", "MThd-1"}, {" fill.mid.b ", "MThd-2"}};
    const QString path = write(QStringLiteral("pad one.pcdx"), f.build());
    // The spies must exist before the import, as they count only signals emitted after they are
    // connected.
    QSignalSpy soundChanged(w().soundModel, &QStandardItemModel::itemChanged);
    QSignalSpy midiChanged(w().midiModel, &QStandardItemModel::itemChanged);
    QSignalSpy kitChanged(w().kitModel, &QStandardItemModel::itemChanged);

    import(path);

    // The file dialog is the only one: a successful import shows no message.
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, QStringLiteral("openFile"));
    QCOMPARE(dialogs_->calls[0].title, QStringLiteral("Select file to import"));
    QCOMPARE(dialogs_->calls[0].text, QStringLiteral("Percussion Pad Data Files(*.pcdx)"));
    // Rows are inserted whole: no rename handler runs.
    QCOMPARE(soundChanged.count(), 0);
    QCOMPARE(midiChanged.count(), 0);
    QCOMPARE(kitChanged.count(), 0);

    const QString p = path;
    QCOMPARE(treeTexts(w().soundModel),
             (QStringList{"pad one Preset Sound", " |Kick 1|" + p + ":I00000",
                          " |Snare 1|" + p + ":I00001", " |Hi-Hat|" + p + ":I00002",
                          "pad one User Sound", " |clap|" + p + ":U00000",
                          " |rim shot|" + p + ":U00001"}));
    QCOMPARE(treeTexts(w().midiModel),
             (QStringList{"pad one Preset MIDI", " |Rock Beat|" + p + ":I00000",
                          " |Shuffle|" + p + ":I00001", "pad one User MIDI",
                          " |groove|" + p + ":U00000", " |fill.mid.b|" + p + ":U00001"}));
    // The preset items cannot be renamed; the stored ones can.
    QVERIFY(!w().soundModel->item(0)->child(0)->isEditable());
    QVERIFY(w().soundModel->item(1)->child(0)->isEditable());
    QCOMPARE(w().soundList.size(), 2);
    QCOMPARE(w().midiList.size(), 2);

    QCOMPARE(kitColumn(QStringLiteral("Preset Kit"), 1), QStringList{"Factory"});
    // NewKit is not in the file; it is the window's own user kit and stays ahead of the imported
    // ones. That is why two user kits are expected after importing one.
    QCOMPARE(kitColumn(QStringLiteral("User Kit"), 1), (QStringList{"NewKit", "My Kit"}));
    QCOMPARE(kitColumn(QStringLiteral("User Kit"), 2), (QStringList{"", "*"}));
    QCOMPARE(w().presetKits().size(), 1);
    QCOMPARE(w().userKits().size(), 2);
    // The pad refers to its MIDI by the same key that the second row of the user MIDI group
    // carries, with the path of the imported file in it.
    QCOMPARE(w().userKits()[1].pads[3].midiKey, p + ":U00001");
    QCOMPARE(int(w().selectedKit()), 0);
    QCOMPARE(widget<QLabel>(w(), "labelKitName")->text(), QStringLiteral("Factory"));
    QCOMPARE(w().baseContentPath(), p);
    // One preset kit leaves 50 - 1 = 49 places for user kits.
    QCOMPARE(int(w().maxUserKits()), 49);
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents()[0].path, p);
    QCOMPARE(w().importedContents()[0].image.sourcePath, p);
    // Matches the two stored sounds, clap and rim shot; the three preset names are not counted.
    QCOMPARE(int(w().importedContents()[0].image.sound.count), 2);
}

void TestAppImport::refusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message"); // after the path and ":"

    // Six more tags on top of the sample's five make the 11 entries that the row name speaks of.
    fixture::File elevenEntries = fixture::sampleFile();
    elevenEntries.directoryTags << "AAAA"
                                << "BBBB"
                                << "CCCC"
                                << "DDDD"
                                << "EEEE"
                                << "FFFF";
    // 30 + 21 = 51 kits, one more than the 50 that the "30 preset kits" row of maxUserKits_data()
    // imports successfully.
    fixture::File tooManyKits = kitsFile(30, 21);
    fixture::File noInte = fixture::sampleFile();
    // Still five entries, so this row differs from the sample in its tags and not in the size of
    // the directory.
    noInte.directoryTags = {"PARA", "SKIT", "MIDI", "SOUN", "XXXX"};

    QTest::newRow("not a content file") << QByteArray("RIFF....WAVEfmt junk") << "warning"
                                        << "Error"
                                        << "Invalid data file!";
    QTest::newRow("shorter than a header") << fixture::sampleFile().build().left(15) << "warning"
                                           << "Error"
                                           << "Invalid data file!";
    // The one row with "File data error!"; the others expect "Invalid data file!".
    QTest::newRow("directory of 11 entries") << elevenEntries.build() << "warning"
                                             << "Error"
                                             << "File data error!";
    QTest::newRow("51 kits") << tooManyKits.build() << "warning"
                             << "Error"
                             << "Invalid data file!";
    QTest::newRow("no INTE chunk") << noInte.build() << "warning"
                                   << "Error"
                                   << "Invalid data file!";
    // Dropping just the last byte is enough for a refusal, so sound data that runs past the end of
    // the file is not cut short and accepted.
    QTest::newRow("truncated sound data") << fixture::sampleFile().build().chopped(1) << "warning"
                                          << "Error"
                                          << "Invalid data file!";
}

void TestAppImport::refusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // A first import, so that a refused one has groups, kits and a limit it could spoil.
    import(write(QStringLiteral("good.pcdx"), kitsFile(10, 1).build()));
    // Taken after the good import and before the bad one. Clearing the recorded calls then makes
    // index 0 the file dialog of the bad import and index 1 its message.
    const QStringList before = state();
    dialogs_->calls.clear();

    const QString path = write(QStringLiteral("bad.pcdx"), bytes);
    import(path);

    QCOMPARE(dialogs_->calls.size(), 2);
    const ScriptedDialogs::Call &shown = dialogs_->calls[1];
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, path + ":" + message);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    // A refusal must leave no trace: ten preset kits, the limit of 40, the groups and the base
    // path are all as they were.
    QCOMPARE(state(), before);
}

void TestAppImport::maxUserKits_data()
{
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("users");
    QTest::addColumn<int>("limit");
    // The limit is 50 minus the number of preset kits for 1 to 49 presets, and 20 at both ends.
    // With 10 presets it is 40; with none, or with all 50, it is 20 and not 50 or 0.
    QTest::newRow("no preset kits") << 0 << 3 << 20;
    QTest::newRow("1 preset kit") << 1 << 0 << 49;
    QTest::newRow("10 preset kits") << 10 << 0 << 40;
    QTest::newRow("30 preset kits") << 30 << 20 << 20;
    QTest::newRow("49 preset kits") << 49 << 1 << 1;
    QTest::newRow("50 preset kits") << 50 << 0 << 20;
}

void TestAppImport::maxUserKits()
{
    QFETCH(int, presets);
    QFETCH(int, users);
    QFETCH(int, limit);
    import(write(QStringLiteral("kits.pcdx"), kitsFile(presets, users).build()));
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(int(w().maxUserKits()), limit);
    QCOMPARE(w().presetKits().size(), presets);
    // The extra one is NewKit, which is there before any import.
    QCOMPARE(w().userKits().size(), 1 + users);

    // A later file without preset kits replaces the preset kits by none: the limit follows.
    import(write(QStringLiteral("users.pcdx"), kitsFile(0, 1).build()));
    QCOMPARE(w().presetKits().size(), 0);
    QCOMPARE(int(w().maxUserKits()), 20);
}

void TestAppImport::checkBoxes_data()
{
    QTest::addColumn<bool>("presetChecked");
    QTest::addColumn<bool>("userChecked");
    QTest::addColumn<QStringList>("presetKits");
    QTest::addColumn<QStringList>("userKits");
    QTest::addColumn<QStringList>("soundGroups");

    // The boxes decide about kits, not about bringing in sound groups: both groups of b arrive in
    // every row, above those of a. The preset box also decides whether "a Preset Sound" is
    // replaced or stays. The old user group stays in all four rows.
    const QStringList newPresets{"B0", "B1"};
    const QStringList oldPresets{"P0"};
    QTest::newRow("both") << true << true << newPresets << QStringList{"NewKit", "U0", "BU0"}
                          << QStringList{"b Preset Sound", "b User Sound", "a User Sound"};
    QTest::newRow("preset only") << true << false << newPresets << QStringList{"NewKit", "U0"}
                                 << QStringList{"b Preset Sound", "b User Sound", "a User Sound"};
    // The previous preset groups stay, the new file's internal names come in as preset groups.
    QTest::newRow("user only") << false << true << oldPresets << QStringList{"NewKit", "U0", "BU0"}
                               << QStringList{"b Preset Sound", "b User Sound", "a Preset Sound",
                                              "a User Sound"};
    QTest::newRow("neither") << false << false << oldPresets << QStringList{"NewKit", "U0"}
                             << QStringList{"b Preset Sound", "b User Sound", "a Preset Sound",
                                            "a User Sound"};
}

void TestAppImport::checkBoxes()
{
    QFETCH(bool, presetChecked);
    QFETCH(bool, userChecked);
    QFETCH(QStringList, presetKits);
    QFETCH(QStringList, userKits);
    QFETCH(QStringList, soundGroups);
    import(write(QStringLiteral("a.pcdx"), kitsFile(1, 1).build()));
    // Starts with no kits, then lists three of which the first two count as presets: B0 and B1 are
    // preset kits, BU0 is a user kit.
    fixture::File second = kitsFile(0, 0);
    second.presetKits = 2;
    second.kits = {kit("B0"), kit("B1"), kit("BU0")};

    // Set only after the first import, which has to bring in both P0 and U0 for the expected lists
    // to hold.
    widget<QCheckBox>(w(), "checkBox_PersetKit")->setChecked(presetChecked);
    widget<QCheckBox>(w(), "checkBox_UserKit")->setChecked(userChecked);
    const QString b = write(QStringLiteral("b.pcdx"), second.build());
    import(b);

    QCOMPARE(kitColumn(QStringLiteral("Preset Kit"), 1), presetKits);
    QCOMPARE(kitColumn(QStringLiteral("User Kit"), 1), userKits);
    QStringList groups;
    for (int r = 0; r < w().soundModel->rowCount(); ++r)
        groups << w().soundModel->item(r)->text();
    QCOMPARE(groups, soundGroups);
    // The second file is recorded as imported even when neither box is checked, while the base
    // path below moves to it only with the preset box.
    QCOMPARE(w().importedContents().size(), 2);
    QCOMPARE(w().baseContentPath() == b, presetChecked);
}

void TestAppImport::secondImportReplacesPresetGroups()
{
    const QString path = write(QStringLiteral("x.pcdx"), fixture::sampleFile().build());
    import(path);
    import(path);
    QCOMPARE(dialogs_->calls.size(), 2);
    QStringList groups;
    for (const QStandardItemModel *model : {w().soundModel, w().midiModel})
        for (int r = 0; r < model->rowCount(); ++r)
            groups << model->item(r)->text();
    // Importing the same file twice leaves one preset group, because the new one replaces the old,
    // but two user groups. The newer user group takes the free name "x~1" and goes above the older
    // one.
    QCOMPARE(groups, (QStringList{"x Preset Sound", "x~1 User Sound", "x User Sound",
                                  "x Preset MIDI", "x~1 User MIDI", "x User MIDI"}));
    QCOMPARE(kitColumn(QStringLiteral("Preset Kit"), 1), QStringList{"Factory"});
    // NewKit plus My Kit from each import makes three, numbered from 1 without gaps.
    QCOMPARE(kitColumn(QStringLiteral("User Kit"), 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(w().importedContents().size(), 2);
    QCOMPARE(w().importedContents()[1].path, path);
}

void TestAppImport::deletedPresetGroupIsNotReplacedByAUserGroup()
{
    import(write(QStringLiteral("x.pcdx"), fixture::sampleFile().build()));
    // The user deletes both groups of the file and makes a group of their own at row 0.
    w().soundModel->removeRows(0, 2);
    auto *mine = new QStandardItem(QStringLiteral("Mine"));
    mine->appendRow({new QStandardItem(QStringLiteral("kick")),
                     new QStandardItem(home_.filePath(QStringLiteral("kick.wav")))});
    // The model takes ownership of the item and, through it, of its children, so nothing is
    // deleted here.
    w().soundModel->insertRow(0, mine);

    import(write(QStringLiteral("y.pcdx"), fixture::sampleFile().build()));
    QStringList groups;
    for (int r = 0; r < w().soundModel->rowCount(); ++r)
        groups << w().soundModel->item(r)->text();
    // Replacing whatever stands at row 0 would lose "Mine". It has to survive, pushed down below
    // the two new groups.
    QCOMPARE(groups, (QStringList{"y Preset Sound", "y User Sound", "Mine"}));
    // The MIDI preset group of the first file was still there and is replaced.
    QCOMPARE(w().midiModel->item(0)->text(), QStringLiteral("y Preset MIDI"));
    // The preset and user groups of y, and the user group of x, which a later import does not
    // replace.
    QCOMPARE(w().midiModel->rowCount(), 3);
}

void TestAppImport::refusedBeforeReading()
{
    import(write(QStringLiteral("good.pcdx"), kitsFile(10, 1).build()));
    const QStringList before = state();
    dialogs_->calls.clear();

    widget<QAbstractButton>(w(), "btKitImport")->click(); // the dialog is cancelled
    // The path where the output file used to be written by default, whether it exists or not.
    const QString old = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                 "/output/pad-content.pcdx");
    import(old);

    // Each attempt records two calls, the file dialog and then the message, so the messages are at
    // indexes 1 and 3.
    QCOMPARE(dialogs_->calls.size(), 4);
    QCOMPARE(dialogs_->calls[1].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs_->calls[1].title, QStringLiteral("Warning"));
    QCOMPARE(dialogs_->calls[1].text, QStringLiteral("Choose no file!"));
    QCOMPARE(dialogs_->calls[1].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(dialogs_->calls[3].kind, QStringLiteral("question"));
    QCOMPARE(dialogs_->calls[3].title, QStringLiteral("Warning"));
    QCOMPARE(dialogs_->calls[3].text,
             QStringLiteral("Name of the import file and output file cannot be same, please "
                            "modify the file name and import again."));
    QCOMPARE(dialogs_->calls[3].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(state(), before);
}

// Supplies main(), which creates the application object and runs the slots of one TestAppImport
// instance.
QTEST_MAIN(TestAppImport)
void TestAppImport::fifoIsNeverOpened_data()
{
    QTest::addColumn<QString>("step");
    // The step selects the branch in fifoIsNeverOpened() and is also the base name of the FIFO,
    // such as import.pcdx.
    QTest::newRow("import") << "import";
    QTest::newRow("add to the sound list") << "add";
    // A content file replaced by a FIFO after it was added: its stored sound.
    QTest::newRow("preview") << "preview";
    QTest::newRow("export") << "export";
    // A FIFO named like a sound file, added to a group.
    QTest::newRow("preview of a sound file") << "sound";
}

// A FIFO named like a content file is refused with a message that names it, and nothing waits
// on it: import, add, the preview and the export of a sound stored in it.
void TestAppImport::fifoIsNeverOpened()
{
    QFETCH(QString, step);
    const QString path =
        QDir::toNativeSeparators(home_.filePath(step + (step == "sound" ? ".wav" : ".pcdx")));
    // mkfifo() fails when the path already exists, so anything left there has to go first.
    QFile::remove(path);
    QTreeView *sounds = widget<QTreeView>(w(), "treeViewSoundList");
    if (step == "preview" || step == "export") {
        // Preview and export need a sound that is already in the tree. A real content file is
        // added first, then removed, and the FIFO takes over its path while the tree still holds
        // keys that point there.
        write(step + ".pcdx", fixture::sampleFile().build());
        // Answers are queued before the click, since the dialogs take them while the click is
        // being handled: first the text, then the chosen files.
        dialogs_->textAnswers.enqueue(QStringLiteral("Mine"));
        dialogs_->fileAnswers.enqueue({path});
        click("btSoundAdd");
        QVERIFY(QFile::remove(path));
    }
    QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Started only once the FIFO exists. On the plain file that stood at this path before, the
    // non-blocking open would succeed and be counted as a reader.
    const FifoWatch watch(path);
    dialogs_->calls.clear();
    // Written as kind, title and text joined with bars, the form in which the shown messages are
    // collected further down.
    QString refusal = "warning|Error|" + path + ":Invalid data file!";
    QStringList after;
    if (step == "import") {
        import(path);
    } else if (step == "add") {
        dialogs_->textAnswers.enqueue(QStringLiteral("Mine"));
        dialogs_->fileAnswers.enqueue({path});
        click("btSoundAdd");
    } else if (step == "sound") {
        dialogs_->textAnswers.enqueue(QStringLiteral("Mine"));
        dialogs_->fileAnswers.enqueue({path});
        // Refused when added, before anything could open it: there is nothing to preview.
        click("btSoundAdd");
        refusal = "information|Error|1 of 1 files could not be added:\r\nsound.wav: the file "
                  "cannot be read";
        QCOMPARE(w().soundModel->rowCount(w().soundModel->index(0, 0)), 0);
    } else {
        // Row 1 is expected to be the user group, whose items are stored in the content file. The
        // label is checked because another group would not lead the preview or export to the FIFO.
        const QModelIndex group = w().soundModel->index(1, 0);
        QVERIFY(group.data().toString().endsWith(QLatin1String("User Sound")));
        sounds->expandAll();
        sounds->setCurrentIndex(w().soundModel->index(0, 0, group));
        if (step == "preview") {
            w().selectSoundForPreview();
            click("btPlay");
            // "warning" is seven characters long, so this swaps only the kind: the same text is
            // expected as an information box. Playing then adds a second message, "Play error!".
            refusal.replace(0, 7, QStringLiteral("information"));
            after << QStringLiteral("information|Error|Play error!");
        } else {
            dialogs_->fileAnswers.enqueue({home_.path()});
            contextActions().exportSound->trigger();
        }
    }
    QStringList shown;
    for (const ScriptedDialogs::Call &c : dialogs_->calls) {
        // File, text and directory prompts are left out, so only messages remain. Comparing the
        // whole list also catches a surplus message or a wrong order.
        if (!c.kind.startsWith("open") && c.kind != "getText" && c.kind != "directory")
            shown << c.kind + "|" + c.title + "|" + c.text;
    }
    QCOMPARE(shown, QStringList{refusal} + after);
    QCOMPARE(watch.readersSeen(), 0);
}

#include "test_app_import.moc"
