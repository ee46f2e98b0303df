// The window's keyboard shortcuts on the real window, headless: each key does what its button
// does, with the same dialogs, and acts on the list that has the focus.
#include "windowfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

namespace {

QStringList recorded(const ScriptedDialogs &dialogs)
{
    QStringList lines;
    for (const ScriptedDialogs::Call &c : dialogs.calls)
        lines << c.kind + '/' + c.title + '/' + c.text;
    return lines;
}

} // namespace

class TestAppKeys : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keyRunsItsButton_data();
    void keyRunsItsButton();
    void deleteActsOnTheFocusedList();
    void ctrlFFocusesTheSearchField();
    void f2RenamesTheSelectedKit();
    void toolTipsNameTheKeys_data();
    void toolTipsNameTheKeys();

private:
    // Makes the window active, so that its shortcuts are live, and presses keys on the widget
    // that has the focus.
    void press(const QKeySequence &keys);
    QTreeView *tree(const char *name) { return widget<QTreeView>(w(), name); }
    // A user sound group "Drums" holding two files.
    void addSoundGroup();
};

void TestAppKeys::initTestCase()
{
    QVERIFY(enterHome());
}

void TestAppKeys::init()
{
    clearLibraries();
    QVERIFY(openWindow());
    QApplication::setActiveWindow(&w());
    QVERIFY(QTest::qWaitForWindowActive(&w()));
}

void TestAppKeys::cleanup()
{
    closeWindow();
}

void TestAppKeys::press(const QKeySequence &keys)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w();
    const int combined = keys[0];
    QTest::keyClick(target, Qt::Key(combined & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask));
}

void TestAppKeys::addSoundGroup()
{
    dialogs_->textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_->fileAnswers.enqueue({write(QStringLiteral("kick.wav"), usableWav()),
                                   write(QStringLiteral("snare.wav"), usableWav())});
    click("btSoundAdd");
    QCOMPARE(w().soundModel->rowCount(), 1);
    dialogs_->calls.clear();
}

void TestAppKeys::keyRunsItsButton_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("button");
    QTest::newRow("Ctrl+N new kit") << QKeySequence(Qt::CTRL + Qt::Key_N) << "btKitAdd";
    QTest::newRow("Ctrl+I import") << QKeySequence(Qt::CTRL + Qt::Key_I) << "btKitImport";
    QTest::newRow("Ctrl+E export") << QKeySequence(Qt::CTRL + Qt::Key_E) << "btKitCreate";
    QTest::newRow("Delete on the kit list") << QKeySequence(QKeySequence::Delete) << "btKitRemove";
}

void TestAppKeys::keyRunsItsButton()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, button);

    // The button first, on this window; then the key, on a fresh one in the same state.
    tree("treeViewKitList")->setFocus();
    click(button.toLatin1().constData());
    const QStringList byButton = recorded(*dialogs_);
    const QStringList kitsByButton = QStringList{QString::number(w().userKits().size())};
    QVERIFY(!byButton.isEmpty());

    closeWindow();
    QVERIFY(openWindow());
    QApplication::setActiveWindow(&w());
    QVERIFY(QTest::qWaitForWindowActive(&w()));
    tree("treeViewKitList")->setFocus();
    press(keys);
    QCOMPARE(recorded(*dialogs_), byButton);
    QCOMPARE(QStringList{QString::number(w().userKits().size())}, kitsByButton);
}

void TestAppKeys::deleteActsOnTheFocusedList()
{
    addSoundGroup();
    QTreeView *sounds = tree("treeViewSoundList");
    const QModelIndex item = w().soundModel->index(0, 0, w().soundModel->index(0, 0));
    sounds->setCurrentIndex(item);
    sounds->selectionModel()->select(item, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);

    // With the kit list focused, Delete asks about the kit and leaves the sounds alone.
    tree("treeViewKitList")->setFocus();
    dialogs_->buttonAnswers.enqueue(QMessageBox::No);
    press(QKeySequence::Delete);
    QCOMPARE(recorded(*dialogs_), QStringList{"warning/Delete/Are you sure to Delete?"});
    QCOMPARE(w().userKits().size(), 1);
    QCOMPARE(w().soundModel->item(0)->rowCount(), 2);

    // With the sound list focused, the selected sound goes after the trash button's question.
    dialogs_->calls.clear();
    sounds->setFocus();
    dialogs_->buttonAnswers.enqueue(QMessageBox::Yes);
    press(QKeySequence::Delete);
    QCOMPARE(recorded(*dialogs_), QStringList{"warning/Delete/Are you sure to delete it?"});
    QCOMPARE(w().soundModel->item(0)->rowCount(), 1);
    QCOMPARE(w().userKits().size(), 1);

    // In the search field Delete edits the text.
    auto *line = widget<QLineEdit>(w(), "lineEdit");
    line->setFocus();
    line->setText(QStringLiteral("ab"));
    line->setCursorPosition(0);
    dialogs_->calls.clear();
    press(QKeySequence::Delete);
    QCOMPARE(line->text(), QStringLiteral("b"));
    QVERIFY(dialogs_->calls.isEmpty());
}

void TestAppKeys::ctrlFFocusesTheSearchField()
{
    auto *line = widget<QLineEdit>(w(), "lineEdit");
    line->setText(QStringLiteral("old"));
    tree("treeViewKitList")->setFocus();
    QVERIFY(!line->hasFocus());
    press(QKeySequence(Qt::CTRL + Qt::Key_F));
    QVERIFY(line->hasFocus());
    QTest::keyClicks(line, QStringLiteral("new"));
    QCOMPARE(line->text(), QStringLiteral("new")); // the old text was selected and replaced
}

void TestAppKeys::f2RenamesTheSelectedKit()
{
    QTreeView *kits = tree("treeViewKitList");
    kits->setFocus();
    press(QKeySequence(Qt::Key_F2));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor && editor->parentWidget() == kits->viewport());
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Rock"));
    QTest::keyClick(editor, Qt::Key_Return); // the view commits the edit from its event loop
    QTRY_COMPARE(w().userKits().at(0).name, QStringLiteral("Rock"));

    // In the sound list F2 still renames the list's own item.
    addSoundGroup();
    QTreeView *sounds = tree("treeViewSoundList");
    sounds->setCurrentIndex(w().soundModel->index(0, 0, w().soundModel->index(0, 0)));
    sounds->setFocus();
    press(QKeySequence(Qt::Key_F2));
    QWidget *soundEditor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit *>(soundEditor) &&
            soundEditor->parentWidget() == sounds->viewport());
    QCOMPARE(w().userKits().at(0).name, QStringLiteral("Rock"));
}

void TestAppKeys::toolTipsNameTheKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tip");
    QTest::newRow("new kit") << "btKitAdd"
                             << "New Kit (Ctrl+N)";
    QTest::newRow("delete kit") << "btKitRemove"
                                << "Delete Kit (Del)";
    QTest::newRow("delete sound") << "btSoundRemove"
                                  << "Delete Sound (Del)";
    QTest::newRow("delete midi") << "btMidiRemove"
                                 << "Delete MIDI (Del)";
    QTest::newRow("import") << "btKitImport"
                            << "Import (Ctrl+I)";
    QTest::newRow("export") << "btKitCreate"
                            << "Export (Ctrl+E)";
    QTest::newRow("search") << "lineEdit"
                            << "Search (Ctrl+F)";
    QTest::newRow("rename") << "treeViewKitList"
                            << "Rename Kit (F2)";
}

void TestAppKeys::toolTipsNameTheKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, tip);
    QCOMPARE(widget<QWidget>(w(), name.toLatin1().constData())->toolTip(), tip);
}

QTEST_MAIN(TestAppKeys)
#include "test_app_keys.moc"
