// Files and folders dropped from a file manager onto the real sound and MIDI lists, headless:
// folders are searched for the add dialog's kinds of file, and the files go through Add.
#include "contentfixture.h"
#include "windowfixture.h"

#include <QMimeData>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

class TestAppDrop : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folderDroppedOnAGroup();
    void fileDroppedOnEmptySpaceGoesToTheCurrentGroup();
    void dropWithoutGroup();

private:
    QTreeView *view(const char *name) { return widget<QTreeView>(w(), name); }
    // Sends enter, move and drop of file: URLs at pos of a list's viewport; whether the drop
    // was accepted.
    bool dropUrls(QTreeView *tree, const QPoint &pos, const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        QWidget *area = tree->viewport();
        QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        return enter.isAccepted() && drop.isAccepted();
    }
    void addGroup(const char *addButton, const QString &name, const QString &file)
    {
        dialogs_->textAnswers.enqueue(name);
        dialogs_->fileAnswers.enqueue({file});
        click(addButton);
    }
    static QStringList items(const QStandardItem *group)
    {
        QStringList names;
        for (int r = 0; group && r < group->rowCount(); ++r)
            names << group->child(r, 0)->text() + "=" + group->child(r, 1)->text();
        return names;
    }
};

void TestAppDrop::initTestCase()
{
    QVERIFY(enterHome());
}

void TestAppDrop::init()
{
    clearLibraries();
    QVERIFY(openWindow(QSize(1167, 759)));
}

void TestAppDrop::cleanup()
{
    closeWindow();
}

void TestAppDrop::folderDroppedOnAGroup()
{
    QDir(home_.path()).mkpath("drop/deeper");
    const QString kick = write("drop/kick.wav", usableWav());
    const QString snare = write("drop/deeper/SNARE.FLAC", usableWav());
    write("drop/notes.txt", "not a sound");
    const QString content =
        write("drop/kit.pcdx", fixture::contentFile({"Stored A", "Stored B"}, {}));
    const QString first = write("first.wav", usableWav());
    const QString other = write("other.wav", usableWav());
    addGroup("btSoundAdd", "First", first);
    addGroup("btSoundAdd", "Second", other);
    QCOMPARE(w().soundModel->rowCount(), 2);
    dialogs_->calls.clear();

    // Dropped on the row of group First while Second is current.
    QTreeView *tree = view("treeViewSoundList");
    tree->setCurrentIndex(w().soundModel->index(1, 0));
    const QRect firstRow = tree->visualRect(w().soundModel->index(0, 0));
    QVERIFY(dropUrls(tree, firstRow.center(), {home_.filePath("drop")}));

    QVERIFY(dialogs_->calls.isEmpty());
    QCOMPARE(items(w().soundModel->item(0)),
             (QStringList{"first=" + first, "SNARE=" + QDir::toNativeSeparators(snare),
                          "kick=" + QDir::toNativeSeparators(kick)}));
    QCOMPARE(items(w().soundModel->item(1)), QStringList{"other=" + other});
    // The content file became a group of its own, as Add makes it.
    QCOMPARE(w().soundModel->rowCount(), 3);
    QCOMPARE(w().soundModel->item(2)->text(), QStringLiteral("kit User Sound"));
    QCOMPARE(w().soundModel->item(2)->rowCount(), 2);
    QCOMPARE(w().importedContents().size(), 1);
    QVERIFY(tree->isExpanded(w().soundModel->index(0, 0)));

    // The same folder again: Add's duplicate question; No keeps the files out.
    dialogs_->buttonAnswers.enqueue(QMessageBox::No);
    QVERIFY(dropUrls(tree, firstRow.center(), {home_.filePath("drop")}));
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].text,
             QStringLiteral("Some files already exist. Do you want to add duplicate files?"));
    QCOMPARE(w().soundModel->item(0)->rowCount(), 3);
}

void TestAppDrop::fileDroppedOnEmptySpaceGoesToTheCurrentGroup()
{
    addGroup("btMidiAdd", "Grooves", write("a.mid", usableMidi()));
    addGroup("btMidiAdd", "Fills", write("b.mid", usableMidi()));
    click("btMidi");
    QTreeView *tree = view("treeViewMidiList");
    tree->setCurrentIndex(w().midiModel->index(0, 0));
    const QString text = write("readme.txt", usableMidi());
    // A file dropped by itself is added as Add adds a file of "Other Files".
    QVERIFY(dropUrls(tree, QPoint(5, tree->viewport()->height() - 5), {text}));
    QCOMPARE(items(w().midiModel->item(0)).last(), "readme=" + text);
    QCOMPARE(w().midiModel->item(1)->rowCount(), 1);
}

void TestAppDrop::dropWithoutGroup()
{
    QTreeView *tree = view("treeViewSoundList");
    const QString wav = write("lonely.wav", usableWav());
    QVERIFY(dropUrls(tree, QPoint(5, 5), {wav}));
    QCOMPARE(dialogs_->calls.size(), 1);
    QCOMPARE(dialogs_->calls[0].text,
             QStringLiteral("Please use new pushbutton to create a new group"));
    QCOMPARE(w().soundModel->rowCount(), 0);
}

QTEST_MAIN(TestAppDrop)
#include "test_app_drop.moc"
