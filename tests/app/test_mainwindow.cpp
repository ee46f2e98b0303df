// The window shell: start-up state, page switching, the context actions, the search field's
// Enter key, the list views' presses, the drag payload and the real dialogs' progress.
#include "mainwindow.h"
#include "mytreeview.h"
#include "padpanel.h"
#include "scripteddialogs.h"
#include "windowwidgets.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

namespace {

// Reads the enabled flags in the order the expected vectors use: add, delete, export for sound,
// then the same three for MIDI. The actions come from contextActions(), not from a window, so a
// state set before a window is built can still be read after it.
QVector<bool> actionStates()
{
    const ContextActions &a = contextActions();
    return {a.addSoundGroup->isEnabled(), a.deleteSound->isEnabled(), a.exportSound->isEnabled(),
            a.addMidiGroup->isEnabled(),  a.deleteMidi->isEnabled(),  a.exportMidi->isEnabled()};
}

// Takes the same order as actionStates(), so a vector written here can be compared with one read
// there. It needs six entries, as the loop indexes 0 to 5 without looking at the size.
void setActionStates(const QVector<bool> &states)
{
    const ContextActions &a = contextActions();
    QAction *const all[] = {a.addSoundGroup, a.deleteSound, a.exportSound,
                            a.addMidiGroup,  a.deleteMidi,  a.exportMidi};
    for (int i = 0; i < 6; ++i)
        all[i]->setEnabled(states[i]);
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase() before them and
// cleanup() after each test function or data row. A slot ending in _data fills the rows for its
// namesake. The tests build their own windows or views, but the context actions, the default
// locale and the environment outlive them, so a test sets the values it depends on.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void startUpState();
    void localeChoosesCatalogueAndFont_data();
    void localeChoosesCatalogueAndFont();
    void temporaryDirectoryFailure();
    void pageSlots_data();
    void pageSlots();
    void contextActionsRunPageSlotFirst();
    void enterInSearchField();
    void pressOnEmptySpaceClearsSelection();
    void dragPayloadBytes();
    void progressOfTheRealDialogs();
    void nameEditorsStopAtTheLimit_data();
    void nameEditorsStopAtTheLimit();
    void textInputStopsAtTheLimit();

private:
    // A member rather than a local, so that the folder named in XDG_DATA_HOME exists until the
    // last test has run; its destructor removes it.
    QTemporaryDir dataHome_;
};

// Redirects the data folder before the first window is built, which keeps the tests away from the
// user's own lists.
void TestMainWindow::initTestCase()
{
    QVERIFY(dataHome_.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
}

// Runs after failed tests too, so the Chinese rows below cannot leave their locale to a later
// window, whose texts are compared in English.
void TestMainWindow::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestMainWindow::startUpState()
{
    ScriptedDialogs dialogs;
    // Declared outside the block because it is needed once the window is gone: the last check
    // expects the window's destructor to have removed the folder.
    QString tempPath;
    {
        MainWindow window(nullptr, &dialogs);
        QCOMPARE(window.windowTitle(), QStringLiteral("Kitwright V" KW_VERSION));
        QVERIFY(dialogs.calls.isEmpty());
        QCOMPARE(widget<QStackedWidget>(window, "stackedWidget_SoundMidi")->currentIndex(), 0);
        // add sound, delete sound, export sound, add midi, delete midi, export midi
        QCOMPARE(actionStates(), (QVector<bool>{true, true, true, false, false, false}));
        QCOMPARE(window.dragMimeType, QStringLiteral("mimeformat"));
        // QCOMPARE wants both sides of one type, hence the cast.
        QCOMPARE(window.maxUserKits(), quint8(20));
        QCOMPARE(window.padFontFamily, QStringLiteral("Arial"));
        QVERIFY(!window.tempDirPath.isEmpty());
        QCOMPARE(window.playDirPath, window.tempDirPath + QDir::separator() + "play");
        QVERIFY(QFileInfo(window.playDirPath).isDir());
        QCOMPARE(window.soundModel->horizontalHeaderItem(1)->text(), QStringLiteral("File"));
        QCOMPARE(window.kitModel->columnCount(), 3);
        // The box and the middle label must exist in all cells; the top and bottom labels may be
        // null, as the checks after the loop show for cells 9 and 14.
        for (const PadCell &cell : window.padCells) {
            QVERIFY(cell.box && cell.middle);
            QCOMPARE(cell.middle->palette().color(QPalette::WindowText), QColor(Qt::white));
        }
        QVERIFY(!window.padCells[9].top && !window.padCells[14].bottom);
        // Cells count from 0 and object names from 01, so cell 0 holds labPad01a and cell 14 holds
        // labPad15b. The letter gives the place in the cell: a for top, b for middle.
        QCOMPARE(window.padCells[0].top->objectName(), QStringLiteral("labPad01a"));
        QCOMPARE(window.padCells[14].middle->objectName(), QStringLiteral("labPad15b"));
        tempPath = window.tempDirPath;
    }
    QVERIFY(!QFileInfo::exists(tempPath));
}

// The Taiwan row shows that the language decides and not the territory, and the German row that a
// language without a catalogue of its own falls back to English.
void TestMainWindow::localeChoosesCatalogueAndFont_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QString>("font");
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << ":/new/prefix1/cn.qm"
                             << "Microsoft YaHei";
    QTest::newRow("Chinese, Taiwan")
        << QLocale(QLocale::Chinese, QLocale::Taiwan) << ":/new/prefix1/cn.qm"
        << "Microsoft YaHei";
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << ":/new/prefix1/en.qm"
                             << "Tahoma";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ":/new/prefix1/en.qm"
                            << "Tahoma";
}

void TestMainWindow::localeChoosesCatalogueAndFont()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, catalogue);
    QFETCH(QString, font);
    // Must come before the window is built: catalogueForLocale() takes no argument and follows the
    // default locale, and the font is checked on a window that is already complete.
    QLocale::setDefault(locale);
    QCOMPARE(catalogueForLocale(), catalogue);
    // The path starts with ":/", so this checks that the catalogue is really built into the
    // resources and not merely named.
    QVERIFY(QFile::exists(catalogue));
    ScriptedDialogs dialogs;
    MainWindow window(nullptr, &dialogs);
    QCOMPARE(window.uiFontFamily, font);
    QCOMPARE(widget<QWidget>(window, "labelKitName")->font().family(), font);
    QCOMPARE(widget<QWidget>(window, "labelKitName")->font().pointSize(), 20);
    // The pads keep Arial in every row, while the kit name's label follows the font of the locale.
    QCOMPARE(widget<QWidget>(window, "labPad05b")->font().family(), QStringLiteral("Arial"));

    // Qt's own buttons and dialogs follow in Chinese, from Qt's own catalogue.
    const QString qtCatalogue = qtCatalogueForLocale();
    if (catalogue.endsWith(QLatin1String("cn.qm"))) {
        QCOMPARE(QFileInfo(qtCatalogue).fileName(), QStringLiteral("qtbase_zh_CN.qm"));
        QTranslator translator;
        QVERIFY2(translator.load(qtCatalogue), qPrintable(qtCatalogue));
        // The translator is asked directly and not installed, so the check covers the content of
        // Qt's catalogue without changing the texts of the running application.
        QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    } else {
        QVERIFY(qtCatalogue.isEmpty());
    }
}

// Makes the constructor fail to get its temporary folder, then checks that it reports this once,
// leaves both paths empty and does not touch the actions.
void TestMainWindow::temporaryDirectoryFailure()
{
    // A temporary location that is a plain file makes the directory fail even for root.
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath("not-a-directory"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(blocker.fileName()));
    ScriptedDialogs dialogs;
    // This pattern differs from the normal start-up state (sound on, MIDI off) in four of six
    // places, so a constructor that went on to set the actions would be noticed.
    setActionStates({false, true, false, true, false, true});
    {
        MainWindow window(nullptr, &dialogs);
        // Put back as soon as the constructor has run, since only that needs the bad path and
        // later tests need a working one.
        qputenv("TMPDIR", savedTmp);
        QCOMPARE(dialogs.calls.size(), 1);
        QCOMPARE(dialogs.calls[0].kind, QStringLiteral("information"));
        QCOMPARE(dialogs.calls[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs.calls[0].text, QStringLiteral("Failed to create temporary directory!"));
        QCOMPARE(dialogs.calls[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(window.tempDirPath.isEmpty());
        QVERIFY(window.playDirPath.isEmpty());
        // The actions keep the state they had.
        QCOMPARE(actionStates(), (QVector<bool>{false, true, false, true, false, true}));
    }
    // qgetenv() gives an empty array for an unset variable, and qputenv() above has then set it to
    // empty. Removing it restores the unset state.
    if (savedTmp.isEmpty())
        qunsetenv("TMPDIR");
}

void TestMainWindow::pageSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("searchCleared");
    // pageSlots() switches all four buttons off first, so a true here means that the slot switched
    // that button on.
    QTest::addColumn<QVector<bool>>("buttons"); // btYinSe, btMidi, btYinSe_2, btMidi_2
    // add sound, delete sound, export sound, add midi, delete midi, export midi; each action
    // starts opposite to what the slot may set, so that a missed or extra switch shows.
    QTest::addColumn<QVector<bool>>("before");
    QTest::addColumn<QVector<bool>>("after");

    const QVector<bool> soundOn{false, false, false, true, true, true};
    const QVector<bool> midiOn{true, true, true, false, false, false};
    // The two sound slots differ in the export actions. From off, off, off, on, on, on this one
    // reaches on, on, off, off, off, on: both exports keep their state. btYinSe_2 switches all six
    // and also clears the search.
    QTest::newRow("btYinSe") << "on_btYinSe_clicked" << 0 << false
                             << QVector<bool>{false, true, false, false} << soundOn
                             << QVector<bool>{true, true, false, false, false, true};
    QTest::newRow("btYinSe_2") << "on_btYinSe_2_clicked" << 0 << true
                               << QVector<bool>{false, true, false, false} << soundOn
                               << QVector<bool>{true, true, true, false, false, false};
    QTest::newRow("btMidi") << "on_btMidi_clicked" << 1 << true
                            << QVector<bool>{false, false, true, false} << midiOn
                            << QVector<bool>{false, false, false, true, true, true};
    // Mirrors btYinSe: add and delete change sides, both exports stay as they were and the search
    // text is kept. btMidi is the one that switches all six and clears the search.
    QTest::newRow("btMidi_2") << "on_btMidi_2_clicked" << 1 << false
                              << QVector<bool>{false, false, true, false} << midiOn
                              << QVector<bool>{false, false, true, true, true, false};
}

void TestMainWindow::pageSlots()
{
    QFETCH(QString, slot);
    QFETCH(int, page);
    QFETCH(bool, searchCleared);
    QFETCH(QVector<bool>, buttons);
    QFETCH(QVector<bool>, before);
    QFETCH(QVector<bool>, after);

    ScriptedDialogs dialogs;
    MainWindow window(nullptr, &dialogs);
    const char *buttonNames[] = {"btYinSe", "btMidi", "btYinSe_2", "btMidi_2"};
    for (const char *name : buttonNames)
        widget<QPushButton>(window, name)->setEnabled(false);
    // Some text has to be there first, or a slot that does not clear the field could not be told
    // from one that does.
    widget<QLineEdit>(window, "lineEdit")->setText("kick");
    // Has to follow the window's construction, because the constructor sets the actions itself and
    // would overwrite these values.
    setActionStates(before);

    // Calls the slot by name, so no access to it is needed. The result is false if the window has
    // no slot of that name, which catches a renamed one.
    QVERIFY(QMetaObject::invokeMethod(&window, slot.toLatin1().constData()));

    QCOMPARE(widget<QStackedWidget>(window, "stackedWidget_SoundMidi")->currentIndex(), page);
    QCOMPARE(widget<QLineEdit>(window, "lineEdit")->text().isEmpty(), searchCleared);
    QCOMPARE(actionStates(), after);
    // The button of the shown page is off and the other page's button on; the buttons of the
    // hidden page keep their state.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(widget<QPushButton>(window, buttonNames[i])->isEnabled(), buttons[i]);
}

void TestMainWindow::contextActionsRunPageSlotFirst()
{
    ScriptedDialogs dialogs;
    MainWindow window(nullptr, &dialogs);
    auto *midiTree = widget<QTreeView>(window, "treeViewMidiList");
    const ContextActions &a = contextActions();
    // A new window starts with the MIDI actions off, and trigger() does nothing on a disabled
    // action.
    a.addMidiGroup->setEnabled(true);
    a.addMidiGroup->trigger();
    QCOMPARE(widget<QStackedWidget>(window, "stackedWidget_SoundMidi")->currentIndex(), 1);
    QCOMPARE(midiTree->selectionModel()->selectedIndexes().size(), 0);
    QCOMPARE(actionStates(), (QVector<bool>{false, false, false, true, true, true}));
    // Showing the MIDI page has just switched this action off, as the comparison above proves, so
    // it must be enabled again before it can be triggered.
    a.deleteSound->setEnabled(true);
    a.deleteSound->trigger();
    QCOMPARE(widget<QStackedWidget>(window, "stackedWidget_SoundMidi")->currentIndex(), 0);
}

void TestMainWindow::enterInSearchField()
{
    ScriptedDialogs dialogs;
    MainWindow window(nullptr, &dialogs);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget reports focus only while its window is active, so the hasFocus() checks below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *lineEdit = widget<QLineEdit>(window, "lineEdit");
    auto *soundTree = widget<QTreeView>(window, "treeViewSoundList");

    // Moves the focus elsewhere first, so that finding it in the field afterwards is the work of
    // the key. The keys are sent to the window itself, not to the focused widget.
    soundTree->setFocus();
    QTest::keyClick(&window, Qt::Key_Return);
    QVERIFY(lineEdit->hasFocus());

    // With matches on the shown page Enter takes the focus away from the field.
    window.soundModel->appendRow(new QStandardItem("Kicks"));
    window.soundMatches.append(QPersistentModelIndex(window.soundModel->index(0, 0)));
    // Key_Enter is the keypad's key and Key_Return the main one; the test uses both because the
    // window has to handle either.
    QTest::keyClick(&window, Qt::Key_Enter);
    QVERIFY(!lineEdit->hasFocus());

    // The MIDI page looks at its own, empty, match list.
    QVERIFY(QMetaObject::invokeMethod(&window, "on_btMidi_2_clicked"));
    QTest::keyClick(&window, Qt::Key_Return);
    QVERIFY(lineEdit->hasFocus());
}

void TestMainWindow::pressOnEmptySpaceClearsSelection()
{
    MyTreeView view;
    QStandardItemModel model;
    model.appendRow({new QStandardItem("Kick"), new QStandardItem("/tmp/kick.wav")});
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(300, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectionModel()->select(model.index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Set by hand so that the click has something to reset; the flag is global and not part of the
    // view.
    contextPressActive = true;
    // The view is 300 by 300 and holds a single row at the top, so a point at height 280 lies
    // below all items.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(150, 280));
    QVERIFY(!contextPressActive);
    QVERIFY(view.selectionModel()->selectedIndexes().isEmpty());

    const QRect row = view.visualRect(model.index(0, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, row.center());
    // selectedRows() counts a row only if all its columns are selected, so a click on the first
    // column must have selected the second as well.
    QCOMPARE(view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(view.contextMenu()->width(), 200);
    QCOMPARE(view.contextMenu()->actions().size(), 8);
    QCOMPARE(view.contextMenu()->actions().at(3), contextActions().prepareSounds);
    QVERIFY(view.contextMenu()->actions().at(4)->isSeparator());
}

// The payload is the name, one '*' and the key, encoded as UTF-8. The two Chinese characters in
// the path become three bytes each, and the blank in the name and the ":U00003" ending pass
// through unchanged.
void TestMainWindow::dragPayloadBytes()
{
    const QString name = QStringLiteral("Kick 2");
    const QString key = QString::fromUtf8("/home/\xe7\x94\xa8\xe6\x88\xb7/kick.pcdx:U00003");
    const QByteArray expected =
        QByteArray("Kick 2*/home/") + "\xe7\x94\xa8\xe6\x88\xb7" + "/kick.pcdx:U00003";
    QCOMPARE(dragPayload(name, key), expected);
}

void TestMainWindow::progressOfTheRealDialogs()
{
    MainWindow window; // the real Qt dialogs
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Dialogs &dialogs = window.dialogs();

    // A value without a shown progress must be ignored and not create a dialog; the same is
    // checked again after closeProgress().
    dialogs.setProgress(40);
    QVERIFY(!window.findChild<QProgressDialog *>());

    dialogs.showProgress(QStringLiteral("Please wait..."),
                         QStringLiteral("File is being generated..."));
    // Shown, and keeping the window from input, before the first value.
    auto *progress = window.findChild<QProgressDialog *>();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(progress));
    dialogs.setProgress(1);
    // The same pointer shows that a value updates the open dialog instead of making another.
    QCOMPARE(window.findChild<QProgressDialog *>(), progress);
    QCOMPARE(progress->parentWidget(), &window);
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QCOMPARE(progress->windowTitle(), QStringLiteral("Please wait..."));
    QCOMPARE(progress->labelText(), QStringLiteral("File is being generated..."));
    QCOMPARE(progress->minimum(), 0);
    QCOMPARE(progress->maximum(), 100);
    QCOMPARE(progress->minimumDuration(), 5);
    QCOMPARE(progress->value(), 1);
    auto *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QVERIFY(!dialogs.progressCancelled());

    // Each value lets the window process what is pending; the dialog still keeps the window
    // from taking input.
    bool processed = false;
    // A zero timer fires only when events are processed, so the flag turns true only if
    // setProgress(50) itself lets the event loop run.
    QTimer::singleShot(0, &window, [&processed] { processed = true; });
    dialogs.setProgress(50);
    QVERIFY(processed);
    QCOMPARE(progress->value(), 50);
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(progress));

    // Cancel is kept until the progress closes; the dialog hides itself.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QVERIFY(dialogs.progressCancelled());
    // A further value after Cancel must neither clear the mark nor bring the hidden dialog back,
    // so a caller that asks only between steps still learns of it.
    dialogs.setProgress(70);
    QVERIFY(dialogs.progressCancelled());
    QVERIFY(!progress->isVisible());

    // Closing resets the mark and removes the dialog at once. The search for it follows with no
    // event loop between, so a deletion put off with deleteLater() would fail here.
    dialogs.closeProgress();
    QVERIFY(!dialogs.progressCancelled());
    QVERIFY(!window.findChild<QProgressDialog *>());
    QVERIFY(!QApplication::activeModalWidget());
    dialogs.setProgress(60);
    QVERIFY(!window.findChild<QProgressDialog *>());
    // A close of the window cancels only a progress that is shown.
    dialogs.cancelProgress();
    dialogs.showProgress(QStringLiteral("Please wait..."), QString());
    QVERIFY(!dialogs.progressCancelled());
    dialogs.cancelProgress();
    QVERIFY(dialogs.progressCancelled());
    dialogs.closeProgress();
}

void TestMainWindow::nameEditorsStopAtTheLimit_data()
{
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("limit");
    // The column is where the view keeps the editable name: 1 for kits, 0 for sounds and MIDI.
    QTest::newRow("kit") << "treeViewKitList" << 1 << 13;
    QTest::newRow("sound") << "treeViewSoundList" << 0 << 16;
    QTest::newRow("MIDI") << "treeViewMidiList" << 0 << 10;
}

// The real editor of an item's name, opened on the view and typed into key by key.
void TestMainWindow::nameEditorsStopAtTheLimit()
{
    QFETCH(QString, tree);
    QFETCH(int, column);
    QFETCH(int, limit);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *view = window.findChild<QTreeView *>(tree);
    QVERIFY(view);
    auto *model = qobject_cast<QStandardItemModel *>(view->model());
    // A view may start with no group, or with an empty one first. A group with one child is then
    // put in row 0, so that the indexes below exist in either case.
    if (model->rowCount() == 0 || !model->item(0)->hasChildren()) {
        auto *group = new QStandardItem(QStringLiteral("Group"));
        group->appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem("/x/a")});
        model->insertRow(0, group);
    }
    // The first child of the first group: the limit applies to children, while the group itself is
    // used for the unlimited case at the end.
    const QModelIndex item = model->index(0, column, model->index(0, 0));
    // The editor the view's delegate makes for the item (a hidden page's view opens none).
    QWidget parent;
    // The test owns the editor, although it is also a child of parent. The pointer is declared
    // after parent and so is destroyed first, which takes the editor out of its parent before that
    // goes.
    std::unique_ptr<QWidget> made(
        view->itemDelegate()->createEditor(&parent, QStyleOptionViewItem(), item));
    auto *editor = qobject_cast<QLineEdit *>(made.get());
    QVERIFY(editor);
    QCOMPARE(editor->placeholderText(), QStringLiteral("At most %1 characters").arg(limit));
    // Types 26 letters, more than any of the limits: a kit keeps 13 and ends at m, a sound keeps
    // 16 and ends at p, a MIDI item keeps 10 and ends at j.
    QTest::keyClicks(editor, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    QCOMPARE(editor->text(), QStringLiteral("abcdefghijklmnopqrstuvwxyz").left(limit));
    // A group's name has no limit.
    std::unique_ptr<QWidget> groupEditor(
        view->itemDelegate()->createEditor(&parent, QStyleOptionViewItem(), model->index(0, 0)));
    // 32767 is the default maximum of QLineEdit, so this shows that the delegate set none.
    QCOMPARE(qobject_cast<QLineEdit *>(groupEditor.get())->maxLength(), 32767);
}

void TestMainWindow::textInputStopsAtTheLimit()
{
    MainWindow window; // the real Qt dialogs
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString placeholder;
    // getText() blocks until its dialog closes, so the typing has to be queued beforehand; the
    // timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, &window, [&placeholder] {
        auto *line = QApplication::activeModalWidget()
                         ? QApplication::activeModalWidget()->findChild<QLineEdit *>()
                         : nullptr;
        if (!line)
            return;
        placeholder = line->placeholderText();
        // Types 16 letters into a field limited to 13, so n, o and p are dropped. Return then
        // accepts the dialog, which lets getText() return with ok set.
        QTest::keyClicks(line, QStringLiteral("Abcdefghijklmnop"));
        QTest::keyClick(line, Qt::Key_Return);
    });
    bool ok = false;
    const QString typed = window.dialogs().getText(QStringLiteral("Create a new kit"),
                                                   QStringLiteral("Name"), QString(), &ok, 13);
    QVERIFY(ok);
    QCOMPARE(typed, QStringLiteral("Abcdefghijklm"));
    QCOMPARE(placeholder, QStringLiteral("At most 13 characters"));
}

// Creates a QApplication, which the widgets in these tests need, and runs the slots of the class.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
