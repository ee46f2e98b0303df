// The folders the dialogs open in and the recent content files, on the real window, headless:
// what one run remembers, the next run finds.
#include "contentfixture.h"
#include "windowfixture.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

// Each test starts from cleared libraries and a new window. Answers are queued in dialogs_ before
// the click that opens a dialog, and the recorded calls then tell where it opened. Restarting
// closes and reopens the window without clearing anything, so what is found afterwards must have
// been stored.
class TestAppPlaces : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void foldersRememberedAcrossRestart();
    void exportSuggestsTheImportedFile();
    void recentFilesMenu();
    void addedFilesAreShownSelected();

private:
    // A folder under the temporary home; its native path.
    QString folder(const QString &name)
    {
        QDir(home_.path()).mkpath(name);
        // Native separators, so that the result can be compared directly with the path a dialog
        // was given.
        return QDir::toNativeSeparators(home_.filePath(name));
    }
    // The folder or path the last file dialog of kind opened at.
    QString lastDir(const QString &kind) const
    {
        // Searches from the newest call back. When no dialog of that kind was opened, the text
        // returned makes the failed comparison explain itself.
        for (int i = dialogs_->calls.size() - 1; i >= 0; --i) {
            if (dialogs_->calls[i].kind == kind)
                return dialogs_->calls[i].dir;
        }
        return QStringLiteral("<no %1 dialog>").arg(kind);
    }
    void restart()
    {
        closeWindow();
        QVERIFY(openWindow());
    }
    void exportTo(const QString &path)
    {
        // The answer has to be waiting before the click, which opens the dialog.
        dialogs_->fileAnswers.enqueue({path});
        click("btKitCreate");
    }
    QStringList recentEntries(bool enabledOnly = false)
    {
        QMenu *menu = widget<QToolButton>(w(), "btKitImportRecent")->menu();
        // Emitted by hand so that the entries are brought up to date as on opening, without
        // showing the menu.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *a : menu->actions()) {
            if (!enabledOnly || a->isEnabled())
                texts << a->text();
        }
        return texts;
    }
};

void TestAppPlaces::initTestCase()
{
    QVERIFY(enterHome());
}

void TestAppPlaces::init()
{
    clearLibraries();
    QVERIFY(openWindow());
}

void TestAppPlaces::cleanup()
{
    closeWindow();
}

void TestAppPlaces::foldersRememberedAcrossRestart()
{
    // Three different folders, so that a dialog opening in the place remembered for another one is
    // noticed.
    const QString sounds = folder("sounds");
    const QString kits = folder("kits");
    const QString out = folder("out");
    const QString wav = write("sounds/kick.wav", usableWav());
    const QString base = write("kits/base.pcdx", fixture::sampleFile().build());

    dialogs_->textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_->fileAnswers.enqueue({wav});
    click("btSoundAdd");
    import(base);
    // The user kits only: the imported file is not the base of the export.
    exportTo(out + QStringLiteral("/new.pcdx"));
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/new.pcdx")));

    restart();
    QCOMPARE(w().soundModel->rowCount(), 1);
    // The group "Drums" has come back as the only row; it is made current because btSoundImport
    // adds to an existing group.
    widget<QTreeView>(w(), "treeViewSoundList")->setCurrentIndex(w().soundModel->index(0, 0));
    click("btSoundImport");
    QCOMPARE(lastDir("openFiles"), sounds);
    click("btKitImport");
    QCOMPARE(lastDir("openFile"), kits);
    // No answer is queued here, as only the suggested path matters: the whole path of the last
    // export, not just its folder.
    click("btKitCreate");
    QCOMPARE(lastDir("saveFile"), out + QStringLiteral("/new.pcdx"));
}

void TestAppPlaces::exportSuggestsTheImportedFile()
{
    const QString first = write("first.pcdx", fixture::sampleFile().build());
    click("btKitCreate");
    // Nothing imported nor exported yet: "pad-content" in the documents folder.
    QVERIFY2(lastDir("saveFile").endsWith(QStringLiteral("pad-content")),
             qPrintable(lastDir("saveFile")));
    import(first);
    click("btKitCreate");
    QCOMPARE(lastDir("saveFile"), first);
}

void TestAppPlaces::recentFilesMenu()
{
    // Earlier tests import files too, so this also relies on the list being emptied between tests.
    QVERIFY(!widget<QToolButton>(w(), "btKitImportRecent")->isEnabled());
    QStringList paths;
    // Nine files, one more than the menu is expected to list.
    for (int i = 0; i < 9; ++i)
        paths << write(QStringLiteral("f%1.pcdx").arg(i), fixture::sampleFile().build());
    for (const QString &path : paths)
        import(path);
    import(paths[3]); // imported again: moves to the top, listed once
    // After nine imports the order is 8 down to 0. Importing 3 again puts it first, and 0, now
    // ninth, drops off the end.
    QStringList expected{paths[3], paths[8], paths[7], paths[6],
                         paths[5], paths[4], paths[2], paths[1]};
    QCOMPARE(recentEntries(), expected);

    // A file that has gone is still listed, but disabled; the rest import on a click.
    QVERIFY(QFile::remove(paths[8]));
    restart();
    QCOMPARE(recentEntries(), expected);
    // Index 1 is paths[8], the file just deleted.
    expected.removeAt(1);
    QCOMPARE(recentEntries(true), expected);
    QMenu *menu = widget<QToolButton>(w(), "btKitImportRecent")->menu();
    // The disabled entry still counts in the positions: 0 is paths[3], 1 the deleted paths[8] and
    // 2 paths[7].
    menu->actions().at(2)->trigger();
    // Imported contents do not outlive the restart, so the clicked file is the only one.
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents()[0].path, paths[7]);
    QCOMPARE(recentEntries().first(), paths[7]);
}

void TestAppPlaces::addedFilesAreShownSelected()
{
    const QString a = write("a.wav", usableWav());
    const QString b = write("b.wav", usableWav());
    const QString c = write("c.wav", usableWav());
    dialogs_->textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_->fileAnswers.enqueue({a});
    click("btSoundAdd");
    auto *view = widget<QTreeView>(w(), "treeViewSoundList");
    // Starts with the group closed and itself selected, so that the expansion and the new
    // selection can only come from the import.
    view->collapseAll();
    view->setCurrentIndex(w().soundModel->index(0, 0));
    dialogs_->fileAnswers.enqueue({b, c});
    click("btSoundImport");

    const QModelIndex group = w().soundModel->index(0, 0);
    QVERIFY(view->isExpanded(group));
    QStringList selected;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        selected << index.data().toString();
    // The order of selectedRows is not something to rely on. "a", added earlier to the same group,
    // must not be among the names.
    selected.sort();
    QCOMPARE(selected, (QStringList{"b", "c"}));
}

QTEST_MAIN(TestAppPlaces)
#include "test_app_places.moc"
