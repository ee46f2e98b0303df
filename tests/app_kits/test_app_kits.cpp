// The kit list and the pad panel on the real window, headless: start-up, adding, renaming,
// deleting and moving kits with their messages, and drops sent as drag-and-drop events.
#include "contentimage.h"
#include "mainwindow.h"
#include "windowfixture.h"

#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

// Both the question of the add dialog and the error boxes for a badly formed name end with this
// list of symbols, so it is appended to each text by the tests.
const QString kTail = QStringLiteral("\r\n- _ . ~");
const QString kNameRule = QStringLiteral(
    "The kit name must begin and end with an alphanumeric character and can be interspersed "
    "with an alphanumeric character, a space, and the following symbols:");
const QString kTooLong =
    QStringLiteral("The maximum number of kit name's character can't exceed 13!");

// Gives the whole style sheet string of a pad box, because shown() reads the style sheet back as
// text and COMPARE_CELL compares the two exactly.
QString picture(const char *file)
{
    return QStringLiteral("QGroupBox{border-image:url(:/new/prefix1/res/%1);}")
        .arg(QLatin1String(file));
}

// Builds a fixed-width name field: the text is first cut to width, so the padding count can't go
// negative, and the rest is filled with zero bytes. "K0" with width 13 becomes 2 characters and 11
// zeros; a text of 13 or more gets no terminating zero.
QByteArray rawName(const QByteArray &text, int width)
{
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

// An image as read from /data/in.pcdx: preset kits K0.., then user kits, one stored sound.
std::unique_ptr<ContentImage> makeImage(int presets, int users)
{
    auto image = std::make_unique<ContentImage>();
    image->sourcePath = QStringLiteral("/data/in.pcdx");
    // The counts are narrowed to 8 bits here while the loop below uses the full ints, so presets
    // and users must each stay below 256 and their sum within the size of the kits array.
    image->skit.presetCount = quint8(presets);
    image->skit.userCount = quint8(users);
    // The numbering runs on from the preset kits into the user kits: makeImage(2, 2) yields
    // presets K0 and K1 and user kits K2 and K3.
    for (int k = 0; k < presets + users; ++k)
        image->skit.kits[size_t(k)].name = rawName("K" + QByteArray::number(k), 13);
    // The single entry has index 0; tests point a pad at it with the reference 0x8000.
    image->sound.count = 1;
    image->sound.entries[0].name = rawName("Stored", 20);
    return image;
}

// What one cell of the panel shows: picture, then its labels' texts (top, middle, bottom).
struct CellShown {
    // The full style sheet of the box, in the form that picture() builds.
    QString picture;
    // Three texts for inputs 0 to 8, but one for inputs 9 to 14, which have just a middle label.
    QStringList labels;
};

} // namespace

// Qt Test runs the private slots in order, taking rows from the slot of the same name ending in
// _data. init() and cleanup() surround every row, so each starts with a new window and the class
// needs no fields of its own. QObject has to stay the first base class, as moc requires it; the
// helpers under private are not slots and so are not run as tests.
class TestAppKits : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpState();
    void addKit_data();
    void addKit();
    void addKitAtTheLimit();
    void limitAfterPresetKitsAreDeleted();
    void renameKit_data();
    void renameKit();
    void deleteKit_data();
    void deleteKit();
    void deleteGroupRows();
    void deleteGroupReachedByKeyboard_data();
    void deleteGroupReachedByKeyboard();
    void deleteOnlyUserKitWithPresets();
    void importSelectsFirstKit();
    void importBaseContentPath_data();
    void importBaseContentPath();
    void importReplacingPresetsSelection();
    void importedUserKitsStayNamedByTheirCodes();
    void moveKits();
    void movePresetKitIsRefused();
    void dragAcceptance();
    void threeSoundsOnPad1();
    void emptyStoredNamesShowStandIns();
    void midiMovesToTheDroppedPad();
    void extTrig1_data();
    void extTrig1();
    void dropBetweenPads();
    void dropWithNoKitSelected();
    void clearAll_data();
    void clearAll();
    void picturesOfBothPages();
    void screenshot();

private:
    QTreeView *tree() { return widget<QTreeView>(w(), "treeViewKitList"); }
    QString kitName() { return widget<QLabel>(w(), "labelKitName")->text(); }
    QStandardItem *userGroup();
    QStringList column(QStandardItem *group, int col);
    void addKit(const QString &name);
    void showPage(int page);
    CellShown shown(int input);
    QString icon(int input);
};

// A failure here makes Qt Test skip the remaining tests, so none of them opens a window when the
// home set-up has failed.
void TestAppKits::initTestCase()
{
    QVERIFY(enterHome());
}

// The explicit size gives the tests that click at computed positions, or drop in the gap between
// two pads, the same starting layout each time.
void TestAppKits::init()
{
    QVERIFY(openWindow(QSize(1167, 759)));
}

void TestAppKits::cleanup()
{
    closeWindow();
}

// Finds the group by its text at each call, because its row changes: 0 when it stands alone, 1
// when a preset group is above it. The search covers top-level items in column 0, so a kit inside
// a group can't match. The result is null once the group row has been deleted.
QStandardItem *TestAppKits::userGroup()
{
    const QList<QStandardItem *> found = w().kitModel->findItems(QStringLiteral("User Kit"));
    return found.isEmpty() ? nullptr : found.first();
}

// Column 0 holds the numbers, 1 the names and 2 the import marker. A null group gives an empty
// list, so a comparison fails instead of crashing; each child cell must have an item, as its text
// is read without a check.
QStringList TestAppKits::column(QStandardItem *group, int col)
{
    QStringList texts;
    for (int r = 0; group && r < group->rowCount(); ++r)
        texts << group->child(r, col)->text();
    return texts;
}

// The answer is queued before the click because the dialog is asked and answered while click() is
// running. The recorded calls grow by one, which is why tests clear them before checking later
// dialogs.
void TestAppKits::addKit(const QString &name)
{
    dialogs_->textAnswers.enqueue(name);
    click("btKitAdd");
}

// Page 0 shows the sounds and page 1 the MIDI files. The buttons switch the page as a user would.
// A failed QCOMPARE here marks the test as failed but returns just from this helper, so the
// calling test goes on.
void TestAppKits::showPage(int page)
{
    click(page == 1 ? "btMidi" : "btYinSe_2");
    QCOMPARE(widget<QStackedWidget>(w(), "stackedWidget_SoundMidi")->currentIndex(), page);
}

// Reads the texts from the live widgets, not from the kit records, so it proves that the panel was
// refreshed. input is an index from 0 to 14 and is not range checked.
CellShown TestAppKits::shown(int input)
{
    const PadCell &cell = w().padCells[size_t(input)];
    CellShown s;
    s.picture = cell.box->styleSheet();
    // A missing label is left out instead of counting as an empty text, which keeps the two kinds
    // of cell apart: three entries against one.
    for (QLabel *label : {cell.top, cell.middle, cell.bottom}) {
        if (label)
            s.labels << label->text();
    }
    return s;
}

// The markup put in front of a sound or MIDI name. The trailing space belongs to it, since the
// expected text is icon(input) + name with nothing in between.
QString TestAppKits::icon(int input)
{
    return input < 9 ? QStringLiteral("<img src = :/new/prefix1/res/song14x14.png> ")
                     : QStringLiteral("<img src = :/new/prefix1/res/song12x12.png> ");
}

// A macro and not a function, so that a failed QCOMPARE returns from the test itself and reports
// the line where the macro is used. The do/while makes it one statement, which lets it stand in an
// if/else without braces. A list of several texts needs its own parentheses at the call, or its
// commas would split it into further macro arguments.
#define COMPARE_CELL(input, pic, texts)                                                            \
    do {                                                                                           \
        const CellShown s_ = shown(input);                                                         \
        QCOMPARE(s_.picture, picture(pic));                                                        \
        QCOMPARE(s_.labels, QStringList(texts));                                                   \
    } while (false)

void TestAppKits::startUpState()
{
    // With no preset kits loaded there is no empty preset group either; the user group is the sole
    // top-level row.
    QCOMPARE(w().kitModel->rowCount(), 1);
    QStandardItem *group = w().kitModel->item(0, 0);
    QCOMPARE(group->text(), QStringLiteral("User Kit"));
    // An editable group row could be renamed, and then a search by its text, as in userGroup(),
    // would no longer find it.
    QVERIFY(!group->isEditable());
    QCOMPARE(column(group, 0), QStringList{"1"});
    QCOMPARE(column(group, 1), QStringList{"NewKit"});
    QCOMPARE(column(group, 2), QStringList{""});
    QCOMPARE(w().kitModel->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kit No."));
    QCOMPARE(w().kitModel->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Kit Name"));
    QCOMPARE(w().userKits().size(), 1);
    QVERIFY(w().presetKits().isEmpty());
    // A kit code is the plain index for a preset kit and 0x80 plus the index for a user kit, so
    // 0x80 is the first user kit and 0x81 the second. 0xFF means that no kit is selected.
    QCOMPARE(int(w().selectedKit()), 0x80);
    QCOMPARE(tree()->currentIndex(), group->child(0, 0)->index());
    QVERIFY(tree()->isExpanded(group->index()));
    QCOMPARE(kitName(), QStringLiteral("NewKit"));
    for (int i = 0; i < 9; ++i)
        COMPARE_CELL(i, "nNone.png", (QStringList{"", "None", ""}));
    for (int i = 9; i < 15; ++i)
        COMPARE_CELL(i, "exNone.png", QStringList{"None"});
    QCOMPARE(int(w().userKits()[0].pads[13].padKind), 7);
}

void TestAppKits::addKit_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Nothing is queued for this row; the empty answer is there for the comparison with
    // lastKitName. Cancelling and confirming a blank name lead to the same message.
    QTest::newRow("cancelled") << false << ""
                               << "New kit can't be blank";
    QTest::newRow("blank") << true << ""
                           << "New kit can't be blank";
    QTest::newRow("leading hyphen") << true << "-Kick" << kNameRule + kTail;
    QTest::newRow("trailing space") << true << "Kick " << kNameRule + kTail;
    // One character over the limit and otherwise valid, so the length check alone can refuse it;
    // the 13-character row below is the longest accepted name.
    QTest::newRow("14 characters") << true << "Abcdefghijklmn" << kTooLong;
    // This name breaks both rules. Expecting the message about the characters fixes the order of
    // the checks: characters before length.
    QTest::newRow("long and invalid") << true << "Abcdefghijklmn!" << kNameRule + kTail;
    QTest::newRow("one letter") << true << "a"
                                << "";
    QTest::newRow("inner space, underscore") << true << "My Kit_1"
                                             << "";
    QTest::newRow("13 characters") << true << "Abcdefghijklm"
                                   << "";
}

void TestAppKits::addKit()
{
    QFETCH(bool, answered);
    QFETCH(QString, answer);
    QFETCH(QString, message);

    // An empty answer queue plays the part of a cancelled dialog.
    if (answered)
        dialogs_->textAnswers.enqueue(answer);
    click("btKitAdd");

    QVERIFY(!dialogs_->calls.isEmpty());
    const ScriptedDialogs::Call ask = dialogs_->calls.first();
    QCOMPARE(ask.kind, QStringLiteral("getText"));
    QCOMPARE(ask.title, QStringLiteral("Create a new kit"));
    QCOMPARE(ask.text, QStringLiteral("The kit name must begin and end with an alphanumeric "
                                      "character \r\n and can be interspersed with an "
                                      "alphanumeric character, a space,\r\n and the following "
                                      "symbols:") +
                           kTail);
    // The dialog is told to limit the input to 13 characters, yet the scripted answer of 14 gets
    // through, which is what lets the window's own length check be tested.
    QCOMPARE(dialogs_->textLimits, QVector<int>{13});
    // The last typed name is remembered even when it is refused.
    QCOMPARE(w().lastKitName, answer);
    if (message.isEmpty()) {
        QCOMPARE(dialogs_->calls.size(), 1);
        QCOMPARE(column(userGroup(), 0), (QStringList{"1", "2"}));
        QCOMPARE(column(userGroup(), 1), (QStringList{"NewKit", answer}));
        QCOMPARE(column(userGroup(), 2), (QStringList{"", ""}));
        QCOMPARE(w().userKits()[1].name, answer);
        // The new kit is selected at once: 0x80 plus row 1.
        QCOMPARE(int(w().selectedKit()), 0x81);
        QCOMPARE(tree()->currentIndex().row(), 1);
        QCOMPARE(kitName(), answer);
    } else {
        // First the question, then the error box; the list and the selection must be as they were
        // before the click.
        QCOMPARE(dialogs_->calls.size(), 2);
        const ScriptedDialogs::Call box = dialogs_->calls[1];
        QCOMPARE(box.kind, QStringLiteral("information"));
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, message);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(w().userKits().size(), 1);
        QCOMPARE(column(userGroup(), 1), QStringList{"NewKit"});
        QCOMPARE(int(w().selectedKit()), 0x80);
    }
}

void TestAppKits::addKitAtTheLimit()
{
    // Counting starts at 2 because the window opens with NewKit: 1 plus the 19 added here makes
    // 20.
    for (int i = 2; i <= 20; ++i)
        addKit(QStringLiteral("Kit%1").arg(i));
    QCOMPARE(w().userKits().size(), 20);
    QCOMPARE(column(userGroup(), 0).last(), QStringLiteral("20"));
    dialogs_->calls.clear();

    dialogs_->textAnswers.enqueue(QStringLiteral("Extra"));
    click("btKitAdd");
    // The warning is the one recorded call, so the limit is checked before a name is asked for.
    // The text queued above is not used by this click; the one queued later is equal, so it
    // doesn't matter which of them is taken then.
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs_->calls[0].title, QStringLiteral("Warning"));
    QCOMPARE(dialogs_->calls[0].text,
             QStringLiteral("The number of drum kits has reached its maximum. If you want to "
                            "generate new drum kit, please delete some user drum kits!"));
    QCOMPARE(dialogs_->calls[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(w().userKits().size(), 20);

    // Loading 10 preset kits raises the limit to 40.
    auto image = makeImage(10, 0);
    // The second argument selects what is taken from the image: 0x02 the preset kits, 0x01 the
    // user kits, 0x03 both.
    QVERIFY(w().addKitsFromImage(*image, 0x02));
    // 40 is 50 less the 10 preset kits. In the next test 45 of them leave 5, and without preset
    // kits the limit is 20.
    QCOMPARE(int(w().maxUserKits()), 40);
    dialogs_->textAnswers.enqueue(QStringLiteral("Extra"));
    click("btKitAdd");
    QCOMPARE(w().userKits().size(), 21);
}

// The limit of an import does not outlive its preset kits: with 45 loaded the limit is 5, and
// once they are deleted one user kit no longer fills the list.
void TestAppKits::limitAfterPresetKitsAreDeleted()
{
    auto image = makeImage(45, 0);
    QVERIFY(w().addKitsFromImage(*image, 0x02));
    QCOMPARE(int(w().maxUserKits()), 5);
    // NewKit and Kit2 to Kit5 make up the 5 that are allowed.
    for (int i = 2; i <= 5; ++i)
        addKit(QStringLiteral("Kit%1").arg(i));
    QCOMPARE(w().userKits().size(), 5);
    dialogs_->calls.clear();
    // No name is queued, because the warning has to come instead of the question.
    click("btKitAdd");
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, QStringLiteral("warning"));

    // With the group row current, the remove button deletes the whole group after one question.
    tree()->setCurrentIndex(w().kitModel->item(0, 0)->index());
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    QVERIFY(w().presetKits().isEmpty());
    QCOMPARE(int(w().maxUserKits()), 20);
    addKit(QStringLiteral("Kit6"));
    // The sixth kit is one more than the old limit of 5 would have let in.
    QCOMPARE(w().userKits().size(), 6);
    QCOMPARE(w().userKits().last().name, QStringLiteral("Kit6"));
}

void TestAppKits::renameKit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("valid") << "Rock 2"
                           << "";
    QTest::newRow("blank") << ""
                           << "Kit name can't be blank!";
    QTest::newRow("invalid") << "Rock!" << kNameRule + kTail;
    // 14 characters, counting the two spaces.
    QTest::newRow("too long") << "Rock and Roll1" << kTooLong;
}

void TestAppKits::renameKit()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    addKit(QStringLiteral("Second"));
    dialogs_->calls.clear();
    QStandardItem *item = userGroup()->child(1, 1);
    // setText() makes the model report the change before it returns, so the window's check and a
    // possible message box have already happened on the next line. This stands in for an edit
    // typed into the tree.
    item->setText(text);

    if (message.isEmpty()) {
        QVERIFY(dialogs_->calls.isEmpty());
        QCOMPARE(w().userKits()[1].name, text);
        QCOMPARE(kitName(), text);
    } else {
        // Putting the old name back changes the item once more. Exactly one message shows that
        // this second change isn't treated as another rename.
        QCOMPARE(dialogs_->calls.size(), 1);
        QCOMPARE(dialogs_->calls[0].kind, QStringLiteral("information"));
        QCOMPARE(dialogs_->calls[0].title, QStringLiteral("Error"));
        QCOMPARE(dialogs_->calls[0].text, message);
        QCOMPARE(item->text(), QStringLiteral("Second"));
        QCOMPARE(w().userKits()[1].name, QStringLiteral("Second"));
        QCOMPARE(kitName(), QStringLiteral("Second"));
    }
}

void TestAppKits::deleteKit_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("label");
    // K3 moves up into the freed row 1, so the code 0x81 stays and now names another kit.
    QTest::newRow("kit 2 of 3") << 1 << int(QMessageBox::Yes) << QStringList{"NewKit", "K3"} << 0x81
                                << "K3";
    // Row 2 no longer exists after the deletion, so the selection falls back to the new last row,
    // 1.
    QTest::newRow("last of 3") << 2 << int(QMessageBox::Yes) << QStringList{"NewKit", "K2"} << 0x81
                               << "K2";
    // The code in this row is not compared, since deleteKit() checks it after Yes alone; the label
    // K2 shows that the clicked kit stayed selected.
    QTest::newRow("answer No") << 1 << int(QMessageBox::No) << QStringList{"NewKit", "K2", "K3"}
                               << 0x81 << "K2";
}

void TestAppKits::deleteKit()
{
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QStringList, names);
    QFETCH(int, selected);
    QFETCH(QString, label);

    addKit(QStringLiteral("K2"));
    addKit(QStringLiteral("K3"));
    tree()->setCurrentIndex(userGroup()->child(row, 0)->index());
    // setCurrentIndex() moves the tree's current row but leaves the selected kit alone, which is
    // still K3 from the last addKit(). The real click selects the kit in this row, and the row
    // with the answer No relies on it for the label K2. visualRect() is in viewport coordinates,
    // hence the viewport as the target.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualRect(tree()->currentIndex()).center());
    dialogs_->calls.clear();
    dialogs_->buttonAnswers.enqueue(QMessageBox::StandardButton(answer));
    click("btKitRemove");

    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs_->calls[0].title, QStringLiteral("Delete"));
    QCOMPARE(dialogs_->calls[0].text, QStringLiteral("Are you sure to Delete?"));
    QCOMPARE(dialogs_->calls[0].buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(column(userGroup(), 1), names);
    // Numbers are expected to run from 1 without a gap, so the kits behind a deleted one have to
    // be renumbered.
    QStringList numbers;
    for (int i = 1; i <= names.size(); ++i)
        numbers << QString::number(i);
    QCOMPARE(column(userGroup(), 0), numbers);
    if (answer == QMessageBox::Yes) {
        QCOMPARE(int(w().selectedKit()), selected);
        // Masking off the 0x80 bit turns the kit code into the row: 0x81 gives 1.
        QCOMPARE(tree()->currentIndex().row(), selected & 0x7F);
    }
    QCOMPARE(kitName(), label);
}

void TestAppKits::deleteGroupRows()
{
    auto image = makeImage(2, 0);
    w().addKitsFromImage(*image, 0x02);
    QCOMPARE(w().kitModel->item(0, 0)->text(), QStringLiteral("Preset Kit"));

    // A single preset kit is refused, whatever the answer.
    tree()->setCurrentIndex(w().kitModel->item(0, 0)->child(1, 0)->index());
    dialogs_->calls.clear();
    click("btKitRemove");
    // The usual question comes first and the refusal second, which is why the checks below look at
    // call 1.
    QCOMPARE(dialogs_->calls.size(), 2);
    QCOMPARE(dialogs_->calls[1].kind, QStringLiteral("warning"));
    QCOMPARE(dialogs_->calls[1].title, QStringLiteral("Warning"));
    QCOMPARE(dialogs_->calls[1].text, QStringLiteral("Only the user drum kit can be deleted!"));
    QCOMPARE(dialogs_->calls[1].buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    QCOMPARE(w().presetKits().size(), 2);

    // The preset group row: No keeps it, Yes removes every preset kit.
    tree()->setCurrentIndex(w().kitModel->item(0, 0)->index());
    dialogs_->buttonAnswers.enqueue(QMessageBox::No);
    click("btKitRemove");
    QCOMPARE(w().presetKits().size(), 2);
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    QVERIFY(w().presetKits().isEmpty());
    QCOMPARE(w().kitModel->rowCount(), 1);
    // The shown preset kit is gone, so the selection passes to the first user kit.
    QCOMPARE(int(w().selectedKit()), 0x80);
    QCOMPARE(kitName(), QStringLiteral("NewKit"));

    // The user group row goes too; nothing is left to show.
    tree()->setCurrentIndex(userGroup()->index());
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    QCOMPARE(w().kitModel->rowCount(), 0);
    QVERIFY(w().userKits().isEmpty());
    // 0xFF, the code for no kit; the label must then be empty.
    QCOMPARE(int(w().selectedKit()), 0xFF);
    QCOMPARE(kitName(), QString());

    // A new kit brings the group back.
    addKit(QStringLiteral("Again"));
    // userGroup() looks the row up again, as the earlier item was deleted together with its group.
    QCOMPARE(column(userGroup(), 1), QStringList{"Again"});
    QCOMPARE(int(w().selectedKit()), 0x80);
}

void TestAppKits::deleteGroupReachedByKeyboard_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("left");
    QTest::newRow("preset kits") << "Preset Kit"
                                 << "User Kit";
    QTest::newRow("user kits") << "User Kit"
                               << "Preset Kit";
}

// A click on a kit's name, then the arrow key up to its group's row: the current cell is then in
// the group row's empty name column, and Yes still deletes that group.
void TestAppKits::deleteGroupReachedByKeyboard()
{
    QFETCH(QString, group);
    QFETCH(QString, left);
    auto image = makeImage(2, 0);
    w().addKitsFromImage(*image, 0x02);
    // A row in a collapsed group has an empty rectangle, and a click on its centre would miss it.
    tree()->expandAll();
    // value(0) yields null when nothing is found, and the check below then ends the test instead
    // of letting a bad index crash it.
    QStandardItem *groupItem = w().kitModel->findItems(group).value(0);
    QVERIFY(groupItem);
    const QRect name = tree()->visualRect(groupItem->child(0, 1)->index());
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, name.center());
    QCOMPARE(tree()->currentIndex(), groupItem->child(0, 1)->index());
    QTest::keyClick(tree(), Qt::Key_Up);
    // The arrow key keeps the column, so going up from the first kit's name lands in column 1 of
    // the group row, not in column 0 where the group's text is.
    QCOMPARE(tree()->currentIndex(), w().kitModel->index(groupItem->row(), 1));

    dialogs_->calls.clear();
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(w().kitModel->rowCount(), 1);
    QCOMPARE(w().kitModel->item(0)->text(), left);
    // Two preset kits and NewKit are loaded, and the group that was not chosen must keep its full
    // count.
    QCOMPARE(w().presetKits().size(), group == "Preset Kit" ? 0 : 2);
    QCOMPARE(w().userKits().size(), group == "User Kit" ? 0 : 1);
    // The selection goes to the first kit of the remaining group: 0x80 for a user kit, 0 for a
    // preset kit.
    QCOMPARE(int(w().selectedKit()), group == "Preset Kit" ? 0x80 : 0);
}

void TestAppKits::deleteOnlyUserKitWithPresets()
{
    auto image = makeImage(3, 0);
    w().addKitsFromImage(*image, 0x02);
    tree()->setCurrentIndex(userGroup()->child(0, 0)->index());
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    QVERIFY(w().userKits().isEmpty());
    // Deleting the last kit by itself leaves an empty group row behind, whereas deleting the group
    // row removes it.
    QCOMPARE(userGroup()->rowCount(), 0);
    // The last of the three preset kits, index 2, is selected here. Deleting the whole user group
    // selects preset kit 0 instead, as deleteGroupReachedByKeyboard() expects.
    QCOMPARE(int(w().selectedKit()), 2);
    QCOMPARE(kitName(), QStringLiteral("K2"));
    QCOMPARE(tree()->currentIndex(), w().kitModel->item(0, 0)->child(2, 0)->index());

    // With nothing left the panel is cleared.
    tree()->setCurrentIndex(w().kitModel->item(0, 0)->index());
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    QCOMPARE(int(w().selectedKit()), 0xFF);
    QCOMPARE(kitName(), QString());
    COMPARE_CELL(0, "nNone.png", (QStringList{"", "None", ""}));
}

void TestAppKits::importSelectsFirstKit()
{
    auto image = makeImage(2, 2);
    // Pad 0 of kit 0 now points at sound entry 0, so the panel should show the name "Stored" once
    // the kit is selected.
    image->skit.pads[0][0].sound1Ref = 0x8000;
    // The result is true here, where preset kits came in and the first one was selected, and false
    // below for user kits alone.
    QVERIFY(w().addKitsFromImage(*image, 0x03));
    QCOMPARE(w().kitModel->item(0, 0)->text(), QStringLiteral("Preset Kit"));
    QCOMPARE(w().kitModel->item(1, 0)->text(), QStringLiteral("User Kit"));
    QCOMPARE(int(w().selectedKit()), 0);
    QCOMPARE(kitName(), QStringLiteral("K0"));
    COMPARE_CELL(0, "s4.png", (QStringList{"", icon(0) + "Stored", ""}));
    // Imported user kits are added behind the existing ones; the asterisk in column 2 marks them
    // as imported.
    QCOMPARE(column(userGroup(), 1), (QStringList{"NewKit", "K2", "K3"}));
    QCOMPARE(column(userGroup(), 2), (QStringList{"", "*", "*"}));

    // User kits alone leave the selection as it is.
    tree()->setCurrentIndex(userGroup()->child(0, 0)->index());
    // The value 0x80 also brings in the user kits: K2 and K3 are added a second time, which makes
    // 1 + 2 + 2 = 5 rows. The selection stays on preset kit 0 even though the tree's current row
    // is a user kit.
    QVERIFY(!w().addKitsFromImage(*image, 0x80));
    QCOMPARE(column(userGroup(), 0), (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(int(w().selectedKit()), 0);
}

void TestAppKits::importBaseContentPath_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("presets");
    QTest::addColumn<int>("users");
    QTest::addColumn<bool>("isBase");
    // The rows pin down one rule: the file becomes the base content when the 0x02 bit is set and
    // the file holds at least one kit of either kind. The third row has preset kits but lacks the
    // bit; the fourth has the bit but no kits.
    QTest::newRow("preset kits") << 0x02 << 2 << 1 << true;
    QTest::newRow("preset flag, user kits only") << 0x03 << 0 << 1 << true;
    QTest::newRow("user kits only") << 0x01 << 2 << 1 << false;
    QTest::newRow("no kits") << 0x02 << 0 << 0 << false;
}

void TestAppKits::importBaseContentPath()
{
    QFETCH(int, flags);
    QFETCH(int, presets);
    QFETCH(int, users);
    QFETCH(bool, isBase);

    // The accessor returns a reference, so the test can plant an old path and see whether the
    // import overwrites it.
    w().baseContentPath() = QStringLiteral("/data/old.pcdx");
    auto image = makeImage(presets, users);
    w().addKitsFromImage(*image, quint8(flags));
    QCOMPARE(w().baseContentPath(),
             isBase ? QStringLiteral("/data/in.pcdx") : QStringLiteral("/data/old.pcdx"));
}

void TestAppKits::importReplacingPresetsSelection()
{
    // The temporary image is destroyed at the end of this statement, so the window has to keep
    // copies of the kits and not pointers into the image.
    w().addKitsFromImage(*makeImage(3, 0), 0x02);
    QTreeView *view = tree();
    const QModelIndex third = w().kitModel->item(0, 0)->child(2, 0)->index();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(third).center());
    QCOMPARE(int(w().selectedKit()), 2);

    // A new preset group replaces the old one and its first kit is selected.
    auto other = makeImage(2, 0);
    // Without another name the new first kit would also be K0, and the label couldn't show which
    // group it came from.
    other->skit.kits[0].name = rawName("Other", 13);
    w().addKitsFromImage(*other, 0x02);
    QCOMPARE(w().kitModel->item(0, 0)->rowCount(), 2);
    QCOMPARE(int(w().selectedKit()), 0);
    QCOMPARE(kitName(), QStringLiteral("Other"));
    QCOMPARE(tree()->currentIndex(), w().kitModel->item(0, 0)->child(0, 0)->index());

    // A file without preset kits takes the shown preset kit away; with no user kit left to
    // select, the panel is cleared.
    tree()->setCurrentIndex(userGroup()->child(0, 0)->index());
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    click("btKitRemove");
    // The user kit is gone, so the last of the two preset kits is selected, index 1.
    QCOMPARE(int(w().selectedKit()), 1);
    // Puts something on the panel first; otherwise the empty cell checked below would prove
    // nothing.
    dropOn(0, "Kick", "/s/kick.wav");
    // 0x02 leaves out the file's user kit, so after the preset kits are dropped there is no kit to
    // select.
    w().addKitsFromImage(*makeImage(0, 1), 0x02);
    QVERIFY(w().presetKits().isEmpty());
    QCOMPARE(w().kitModel->rowCount(), 1);
    QCOMPARE(int(w().selectedKit()), 0xFF);
    QCOMPARE(kitName(), QString());
    COMPARE_CELL(0, "nNone.png", (QStringList{"", "None", ""}));
}

void TestAppKits::importedUserKitsStayNamedByTheirCodes()
{
    // Three imports of 50 user kits each: more than the 127 user kits a kit code can name.
    for (int i = 0; i < 3; ++i)
        w().addKitsFromImage(*makeImage(0, 50), 0x01);
    // NewKit and 150 imported kits would be 151. The list stops at 127 because the codes run from
    // 0x80 to 0xFE and the next one, 0xFF, already means no kit. The limit of 20 for adding by
    // hand doesn't hold back an import.
    QCOMPARE(w().userKits().size(), 127);
    QCOMPARE(userGroup()->rowCount(), 127);
    QCOMPARE(column(userGroup(), 0).last(), QStringLiteral("127"));

    const QModelIndex last = userGroup()->child(126, 1)->index();
    // The last row lies far below the visible part of the list; it must be scrolled into view for
    // the click to reach it.
    tree()->scrollTo(last);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, tree()->visualRect(last).center());
    // 0x80 + 126 = 0xFE, the highest code a user kit can have.
    QCOMPARE(int(w().selectedKit()), 0xFE);
    QCOMPARE(kitName(), w().userKits()[126].name);
    dropOn(0, "Kick", "/s/kick.wav");
    QCOMPARE(w().userKits()[126].pads[0].sound1Name, QStringLiteral("Kick"));
    // Checks that the drop went to kit 126 and did not land on the first user kit through a
    // wrapped index.
    QVERIFY(w().userKits()[0].pads[0].sound1Name.isEmpty());
}

void TestAppKits::moveKits()
{
    auto image = makeImage(0, 1);
    w().addKitsFromImage(*image, 0x01);
    addKit(QStringLiteral("Mine"));
    QCOMPARE(column(userGroup(), 2), (QStringList{"", "*", ""}));

    // The imported kit (row 1) goes down: its marker goes with it, the numbers stay.
    tree()->setCurrentIndex(userGroup()->child(1, 0)->index());
    dialogs_->calls.clear();
    click("btKitDown");
    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(column(userGroup(), 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(column(userGroup(), 1), (QStringList{"NewKit", "Mine", "K0"}));
    QCOMPARE(column(userGroup(), 2), (QStringList{"", "", "*"}));
    // The record has to move along with the rows, since the kit code is an index into this list.
    QCOMPARE(w().userKits()[2].name, QStringLiteral("K0"));
    QCOMPARE(int(w().selectedKit()), 0x82);
    QCOMPARE(tree()->currentIndex().row(), 2);
    QCOMPARE(kitName(), QStringLiteral("K0"));

    // The last kit does not go further down, the first not further up.
    click("btKitDown");
    QCOMPARE(column(userGroup(), 1), (QStringList{"NewKit", "Mine", "K0"}));
    tree()->setCurrentIndex(userGroup()->child(0, 0)->index());
    click("btKitUp");
    QCOMPARE(column(userGroup(), 1), (QStringList{"NewKit", "Mine", "K0"}));

    tree()->setCurrentIndex(userGroup()->child(2, 0)->index());
    click("btKitUp");
    QCOMPARE(column(userGroup(), 1), (QStringList{"NewKit", "K0", "Mine"}));
    QCOMPARE(column(userGroup(), 2), (QStringList{"", "*", ""}));
    QCOMPARE(int(w().selectedKit()), 0x81);
    // Moves that stop at either end are ignored silently, unlike those of a preset kit.
    QVERIFY(dialogs_->calls.isEmpty());
}

void TestAppKits::movePresetKitIsRefused()
{
    auto image = makeImage(2, 0);
    w().addKitsFromImage(*image, 0x02);
    tree()->setCurrentIndex(w().kitModel->item(0, 0)->child(0, 0)->index());
    click("btKitUp");
    click("btKitDown");
    QCOMPARE(dialogs_->calls.size(), 2);
    // The two buttons refuse with different texts, Up first and Down second.
    QCOMPARE(dialogs_->calls[0].text, QStringLiteral("Only the user drum kit can be moved!"));
    QCOMPARE(dialogs_->calls[1].text,
             QStringLiteral("Only the user drum kit can be moved, please select from the user "
                            "drum kits!"));
    for (const ScriptedDialogs::Call &call : dialogs_->calls) {
        QCOMPARE(call.kind, QStringLiteral("warning"));
        QCOMPARE(call.title, QStringLiteral("Warning"));
        QCOMPARE(call.buttons, QMessageBox::StandardButtons(QMessageBox::Yes));
    }
    QCOMPARE(w().presetKits()[0].name, QStringLiteral("K0"));
}

void TestAppKits::dragAcceptance()
{
    for (const char *name : {"widget_2", "bottom_widget"}) {
        QWidget *area = widget<QWidget>(w(), name);
        const QPoint centre = area->rect().center();
        QMimeData ours;
        ours.setData(QStringLiteral("mimeformat"), "Kick*/k.wav");
        QDragEnterEvent enter(centre, Qt::MoveAction, &ours, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QVERIFY(enter.isAccepted());
        QMimeData other;
        // The same content as plain text, so that the format alone decides whether the drag is
        // accepted.
        other.setText(QStringLiteral("Kick*/k.wav"));
        QDragMoveEvent move(centre, Qt::MoveAction, &other, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QVERIFY(!move.isAccepted());
    }
}

void TestAppKits::threeSoundsOnPad1()
{
    // Read afresh after each drop: an edit gives the window's kit lists new storage.
    const auto pad = [this]() -> const PadRecord & { return w().userKits()[0].pads[0]; };
    dropOn(0, "One", "/s/one.wav");
    COMPARE_CELL(0, "s4.png", (QStringList{"", icon(0) + "One", ""}));
    // The path is stored with the platform's separators, so the expected value is converted as
    // well.
    QCOMPARE(pad().sound1Key, QDir::toNativeSeparators("/s/one.wav"));
    // A pad with one sound has 127 and 0 in these two bytes; a pad with two sounds has 100 and 2,
    // as checked after the second drop.
    QCOMPARE(int(pad().padByteA()), 127);
    QCOMPARE(int(pad().padByteB()), 0);

    dropOn(0, "Two", "/s/two.wav");
    // With two sounds the names move from the middle label to the top and bottom ones, in the
    // order they were dropped.
    COMPARE_CELL(0, "s3.png", (QStringList{icon(0) + "One", "", icon(0) + "Two"}));
    QCOMPARE(int(pad().padByteA()), 100);
    QCOMPARE(int(pad().padByteB()), 2);

    dropOn(0, "Three", "/s/three.wav");
    // A third sound doesn't join the other two; it replaces both, and the pad goes back to the
    // one-sound picture and bytes.
    COMPARE_CELL(0, "s4.png", (QStringList{"", icon(0) + "Three", ""}));
    QVERIFY(pad().sound2Name.isEmpty());
    // 0xFFFF means no reference, which differs from 0, a valid reference to the first internal
    // item.
    QCOMPARE(int(pad().sound2Ref), 0xFFFF);
    QCOMPARE(int(pad().padByteA()), 127);
    QCOMPARE(int(pad().padByteB()), 0);
    COMPARE_CELL(1, "nNone.png", (QStringList{"", "None", ""}));
    QVERIFY(dialogs_->calls.isEmpty());
}

// A pad that holds a stored sound or an internal MIDI item whose name is empty shows it, and a
// drop beside a second sound alone gives the two-sound pad.
void TestAppKits::emptyStoredNamesShowStandIns()
{
    auto image = makeImage(1, 0);
    image->sound.entries[0].name = QByteArray(20, '\0');
    image->inte.midiNameCount = 1;
    image->inte.midiNames = QStringList{QString()};
    image->skit.pads[0][0].sound1Ref = 0x8000;
    // Refers to the internal MIDI item 0, whose name is empty. The pad is occupied and must show
    // I00000, not None.
    image->skit.pads[0][0].midiRef = 0x0000;
    // Just the second sound is set; the pad is still shown as a one-sound pad, with the text in
    // the middle.
    image->skit.pads[0][1].sound2Ref = 0x8000;
    image->skit.pads[0][9].sound1Ref = 0x8000;
    QVERIFY(w().addKitsFromImage(*image, 0x02));
    QCOMPARE(int(w().selectedKit()), 0);
    COMPARE_CELL(0, "s4.png", (QStringList{"", icon(0) + "U00000", ""}));
    COMPARE_CELL(1, "s4.png", (QStringList{"", icon(1) + "U00000", ""}));
    COMPARE_CELL(9, "exBlank.png", QStringList{icon(9) + "U00000"});

    dropOn(1, "Kick", "/s/kick.wav");
    // The dropped sound takes the free first place and appears on top, while the stored one stays
    // second, below it.
    COMPARE_CELL(1, "s3.png", (QStringList{icon(1) + "Kick", "", icon(1) + "U00000"}));
    QCOMPARE(int(w().presetKits()[0].pads[1].padByteA()), 100);
    QCOMPARE(int(w().presetKits()[0].pads[1].padByteB()), 2);

    showPage(1);
    COMPARE_CELL(0, "s4.png", (QStringList{"", icon(0) + "I00000", ""}));
    // A MIDI file dropped on another pad takes the nameless one's place.
    dropOn(4, "Groove", "/m/groove.mid");
    COMPARE_CELL(0, "nNone.png", (QStringList{"", "None", ""}));
    QCOMPARE(int(w().presetKits()[0].pads[0].midiRef), 0xFFFF);
    COMPARE_CELL(4, "s4.png", (QStringList{"", icon(4) + "Groove", ""}));
}

void TestAppKits::midiMovesToTheDroppedPad()
{
    showPage(1);
    dropOn(4, "Groove", "/m/groove.mid");
    COMPARE_CELL(4, "s4.png", (QStringList{"", icon(4) + "Groove", ""}));
    // A kit holds its MIDI file on one pad at a time, so this drop both fills pad index 1 and
    // empties pad index 4.
    dropOn(1, "Fill", "/m/fill.mid");
    COMPARE_CELL(4, "nNone.png", (QStringList{"", "None", ""}));
    COMPARE_CELL(1, "s4.png", (QStringList{"", icon(1) + "Fill", ""}));
    // Taken after the last drop, because an edit can move the kits to new storage and leave an
    // earlier reference dangling.
    const KitRecord &kit = w().userKits()[0];
    QVERIFY(kit.pads[4].midiName.isEmpty() && kit.pads[4].midiKey.isEmpty());
    QCOMPARE(int(kit.pads[4].midiRef), 0xFFFF);
    QCOMPARE(kit.pads[1].midiKey, QDir::toNativeSeparators("/m/fill.mid"));

    // The sound page does not show MIDI files.
    showPage(0);
    COMPARE_CELL(1, "nNone.png", (QStringList{"", "None", ""}));
}

void TestAppKits::extTrig1_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("sound");
    QTest::newRow("MIDI is refused") << 1 << "";
    QTest::newRow("a sound") << 0 << "Clap";
}

void TestAppKits::extTrig1()
{
    QFETCH(int, page);
    QFETCH(QString, sound);

    // Values that a drop on pads 0 to 8 would overwrite with 127 and 0. Finding 3 and 4 again
    // shows that these bytes are left alone on input 9.
    w().userKits()[0].pads[9].setPadBytesAB(3, 4);
    // Read afresh after the drop: an edit gives the window's kit lists new storage.
    const auto ext = [this]() -> const PadRecord & { return w().userKits()[0].pads[9]; };
    showPage(page);
    dropOn(9, "Clap", "/x/clap");
    QCOMPARE(ext().sound1Name, sound);
    // Holds for both rows: on the MIDI page the drop is refused, on the sound page it is stored as
    // a sound.
    QVERIFY(ext().midiName.isEmpty());
    QCOMPARE(int(ext().padByteA()), 3);
    QCOMPARE(int(ext().padByteB()), 4);
    if (sound.isEmpty())
        COMPARE_CELL(9, "exNone.png", QStringList{"None"});
    else
        COMPARE_CELL(9, "exBlank.png", QStringList{icon(9) + sound});
    COMPARE_CELL(10, "exNone.png", QStringList{"None"});
}

void TestAppKits::dropBetweenPads()
{
    QWidget *area = widget<QWidget>(w(), "widget_2");
    const QRect one = w().padCells[0].box->geometry();
    const QRect two = w().padCells[1].box->geometry();
    // Makes sure there is room between the boxes, so that the midpoint lies in neither. With a
    // right edge at 99 and the next left edge at 103, the drop is at x = 101.
    QVERIFY(two.left() - one.right() > 2);
    const QPoint gap((one.right() + two.left()) / 2, one.center().y());
    dropAt(area, gap, "Kick*/k.wav");
    for (const PadRecord &pad : w().userKits()[0].pads)
        QVERIFY(pad.sound1Name.isEmpty());
    COMPARE_CELL(0, "nNone.png", (QStringList{"", "None", ""}));
    COMPARE_CELL(1, "nNone.png", (QStringList{"", "None", ""}));
}

void TestAppKits::dropWithNoKitSelected()
{
    auto image = makeImage(1, 0);
    w().addKitsFromImage(*image, 0x02);
    // Written through the returned reference to get a state with kits loaded but none selected.
    // Both kits are checked below, so a drop can't fall back to the first preset or user kit
    // unnoticed.
    w().selectedKit() = 0xFF;
    dropOn(0, "Kick", "/k.wav");
    dropOn(9, "Kick", "/k.wav");
    for (const KitRecord *kit : {&w().presetKits()[0], &w().userKits()[0]}) {
        QVERIFY(kit->pads[0].sound1Name.isEmpty());
        QVERIFY(kit->pads[9].sound1Name.isEmpty());
    }
}

void TestAppKits::clearAll_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("sound page") << 0;
    QTest::newRow("MIDI page") << 1;
}

void TestAppKits::clearAll()
{
    QFETCH(int, page);

    // Both pages are filled before the page under test is shown, since clearing has to empty the
    // visible page and leave the other untouched.
    showPage(0);
    dropOn(2, "A", "/s/a");
    dropOn(2, "B", "/s/b");
    dropOn(12, "C", "/s/c");
    showPage(1);
    dropOn(2, "M", "/m/m");
    showPage(page);
    click("btKitConfigClear");

    const KitRecord &kit = w().userKits()[0];
    // On the MIDI page the sounds survive and the MIDI file goes; on the sound page it is the
    // other way round.
    const bool soundsKept = page == 1;
    QCOMPARE(kit.pads[2].sound1Name.isEmpty(), !soundsKept);
    QCOMPARE(kit.pads[2].sound2Name.isEmpty(), !soundsKept);
    QCOMPARE(kit.pads[12].sound1Name.isEmpty(), !soundsKept);
    QCOMPARE(kit.pads[2].midiName.isEmpty(), soundsKept);
    COMPARE_CELL(2, "nNone.png", (QStringList{"", "None", ""}));
    // Expected in both rows: the sound was cleared, or the MIDI page is shown, where inputs from 9
    // up show no sound.
    COMPARE_CELL(12, "exNone.png", QStringList{"None"});
    QCOMPARE(int(w().selectedKit()), 0x80);
    QCOMPARE(kitName(), QStringLiteral("NewKit"));

    // Turns to the page that was not cleared and checks that its content is still drawn, not just
    // still stored.
    showPage(1 - page);
    if (soundsKept) {
        COMPARE_CELL(2, "s3.png", (QStringList{icon(2) + "A", "", icon(2) + "B"}));
        COMPARE_CELL(12, "exBlank.png", QStringList{icon(12) + "C"});
    } else {
        COMPARE_CELL(2, "s4.png", (QStringList{"", icon(2) + "M", ""}));
    }
}

void TestAppKits::picturesOfBothPages()
{
    dropOn(0, "Solo", "/s/solo");
    dropOn(3, "Up", "/s/up");
    dropOn(3, "Down", "/s/down");
    dropOn(13, "Foot", "/s/foot");
    showPage(1);
    dropOn(6, "Beat", "/m/beat");

    // MIDI page: only the MIDI file shows; a pad with two sounds and no MIDI shows None.
    COMPARE_CELL(0, "nNone.png", (QStringList{"", "None", ""}));
    COMPARE_CELL(3, "nNone.png", (QStringList{"", "None", ""}));
    COMPARE_CELL(6, "s4.png", (QStringList{"", icon(6) + "Beat", ""}));
    COMPARE_CELL(13, "exNone.png", QStringList{"None"});

    showPage(0);
    COMPARE_CELL(0, "s4.png", (QStringList{"", icon(0) + "Solo", ""}));
    COMPARE_CELL(3, "s3.png", (QStringList{icon(3) + "Up", "", icon(3) + "Down"}));
    COMPARE_CELL(6, "nNone.png", (QStringList{"", "None", ""}));
    COMPARE_CELL(13, "exBlank.png", QStringList{icon(13) + "Foot"});
    COMPARE_CELL(14, "exNone.png", QStringList{"None"});

    // With a group row current the panel still follows the page.
    tree()->setCurrentIndex(userGroup()->index());
    showPage(1);
    COMPARE_CELL(6, "s4.png", (QStringList{"", icon(6) + "Beat", ""}));
    COMPARE_CELL(3, "nNone.png", (QStringList{"", "None", ""}));
    // The label keeps the selected kit's name, because making a group row current doesn't change
    // the selection.
    QCOMPARE(kitName(), QStringLiteral("NewKit"));
    showPage(0);
    COMPARE_CELL(3, "s3.png", (QStringList{icon(3) + "Up", "", icon(3) + "Down"}));

    // The icons follow the effective point size of the middle labels.
    QCOMPARE(QFontInfo(w().padCells[0].middle->font()).pointSize(), 14);
    QCOMPARE(QFontInfo(w().padCells[13].middle->font()).pointSize(), 12);
}

// With KW_SCREENSHOT set to a path, saves a picture of a kit with one sound, two sounds, a MIDI
// file and an external trigger: the sound page and the MIDI page side by side.
void TestAppKits::screenshot()
{
    // An unset variable gives an empty path, and the test is skipped, so normal runs write no
    // file.
    const QString path = qEnvironmentVariable("KW_SCREENSHOT");
    if (path.isEmpty())
        QSKIP("KW_SCREENSHOT is not set");
    dropOn(0, "Kick", "/s/kick.wav");
    dropOn(1, "Snare", "/s/snare.wav");
    dropOn(1, "Rim", "/s/rim.wav");
    dropOn(9, "Clap", "/s/clap.wav");
    showPage(1);
    dropOn(4, "Groove", "/m/groove.mid");
    // The MIDI page is grabbed first because it is already showing; in the joined picture it is
    // still drawn on the right.
    const QPixmap midiPage = w().grab();
    showPage(0);
    const QPixmap soundPage = w().grab();

    // The height of one page is enough, as both are grabs of the same window at the same size.
    QPixmap both(soundPage.width() + midiPage.width(), soundPage.height());
    both.fill(Qt::black);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, soundPage);
    painter.drawPixmap(soundPage.width(), 0, midiPage);
    // Painting has to end before the pixmap is saved and before it is destroyed.
    painter.end();
    // The image format follows from the suffix of the path. save() returns false for an unknown
    // suffix or an unwritable path, which fails the test.
    QVERIFY(both.save(path));
}

// Supplies main() with an application object and runs the slots. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAppKits)
#include "test_app_kits.moc"
