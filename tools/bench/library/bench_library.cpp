// Loading, searching and saving a large library: 10,000 items in 100 groups. Prints the times of
// readLibraryXml + fillLibraryModel, a search, and saveLibraryModel, beside `xmllint --noout` on
// the same file as a peer parser; then the time the window takes to delete 10,000 items of one
// group.
#include "dialogs.h"
#include "librarymodel.h"
#include "librarysearch.h"
#include "libraryxml.h"
#include "mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

constexpr int kGroups = 100;
constexpr int kItemsPerGroup = 100;

LibraryList makeList()
{
    LibraryList list;
    for (int g = 0; g < kGroups; ++g) {
        LibraryGroup group{QStringLiteral("Group %1 & <drums>").arg(g), {}};
        for (int i = 0; i < kItemsPerGroup; ++i) {
            group.items.append(
                {QStringLiteral("Sound %1-%2").arg(g).arg(i),
                 QStringLiteral("/home/user/samples/kit %1/音色 %2.wav").arg(g).arg(i)});
        }
        list.append(group);
    }
    return list;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Answers Yes to every question and shows nothing.
class YesDialogs : public Dialogs {
public:
    QMessageBox::StandardButton message(const UserMessage &, QMessageBox::StandardButton) override
    {
        return QMessageBox::Yes;
    }
    QString getText(const QString &, const QString &, const QString &, bool *ok, int) override
    {
        if (ok)
            *ok = false;
        return QString();
    }
    QStringList getOpenFileNames(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString getOpenFileName(const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString getSaveFileName(const QString &, const QString &, const QString &,
                            const QString &) override
    {
        return {};
    }
    QString getExistingDirectory(const QString &, const QString &) override { return {}; }
    void showProgress(const QString &, const QString &) override {}
    void setProgress(int) override {}
    void closeProgress() override {}
    bool progressCancelled() const override { return false; }
    void cancelProgress() override {}
    bool editPreparation(PreparationChoice &) override { return false; }
};

// The window, shown, over a sound list of one group of `count` items; the time from pressing
// the delete button with every `step`-th item selected (the last item not) to the end of the
// deletion, or -1 when other items than those went.
double deleteThroughWindow(const QString &dataHome, int count, int step, int *deleted)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    LibraryGroup group{QStringLiteral("One big group"), {}};
    for (int i = 0; i < count; ++i)
        group.items.append({QStringLiteral("Sound %1").arg(i),
                            QStringLiteral("/home/user/samples/big/音色 %1.wav").arg(i)});
    if (!writeLibraryXml(libraryFilePath(QStringLiteral("soundlist.xml")), LibraryList{group}))
        return -1;
    YesDialogs dialogs;
    MainWindow window(nullptr, &dialogs);
    window.show();
    QApplication::processEvents();
    auto *view = window.findChild<QTreeView *>(QStringLiteral("treeViewSoundList"));
    const QModelIndex parent = window.soundModel->index(0, 0);
    view->expand(parent);
    QApplication::processEvents();
    QItemSelection selection;
    *deleted = 0;
    for (int i = 0; i < count - 1; i += step) {
        const QModelIndex item = window.soundModel->index(i, 0, parent);
        selection.select(item, item.siblingAtColumn(1));
        ++*deleted;
    }
    view->selectionModel()->select(selection,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QElapsedTimer timer;
    timer.start();
    window.findChild<QAbstractButton *>(QStringLiteral("btSoundRemove"))->click();
    QApplication::processEvents();
    const double took = ms(timer);
    return window.soundModel->rowCount(parent) == count - *deleted ? took : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("soundlist.xml"));
    if (!writeLibraryXml(path, makeList())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const qint64 size = QFileInfo(path).size();

    QElapsedTimer timer;
    timer.start();
    LibraryList list;
    QStandardItemModel model;
    readLibraryXml(path, list);
    fillLibraryModel(list, &model);
    const double load = ms(timer);

    timer.restart();
    LibraryMatches matches;
    MatchCursor cursor;
    searchLibrary(&model, QStringLiteral("-99"), matches, cursor);
    const double search = ms(timer);

    const QString saved = dir.filePath(QStringLiteral("saved.xml"));
    timer.restart();
    const bool ok = saveLibraryModel(saved, &model);
    const double save = ms(timer);

    timer.restart();
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    const bool ran = xmllint.waitForFinished(-1) && xmllint.exitStatus() == QProcess::NormalExit &&
                     xmllint.exitCode() == 0;
    const double peer = ms(timer);

    std::printf("library: %d groups, %d items, %lld bytes\n", int(list.size()),
                kGroups * kItemsPerGroup, static_cast<long long>(size));
    std::printf("readLibraryXml + fillLibraryModel  %8.1f ms\n", load);
    std::printf("searchLibrary (%3d hits)           %8.1f ms\n", int(matches.size()), search);
    std::printf("saveLibraryModel                   %8.1f ms%s\n", save, ok ? "" : "  (FAILED)");
    if (ran)
        std::printf("xmllint --noout (process)          %8.1f ms\n", peer);
    else
        std::printf("xmllint --noout                    not available\n");

    // Deleting from one group of 10,000 items: all but the last (one run of rows), and every
    // other item (5,000 runs of one row).
    bool deletedAll = true;
    for (int step : {1, 2}) {
        QTemporaryDir home;
        int deleted = 0;
        const double took =
            home.isValid()
                ? deleteThroughWindow(home.path(), kGroups * kItemsPerGroup, step, &deleted)
                : -1;
        const QByteArray what = step == 1 ? "in a row" : "apart";
        if (took >= 0)
            std::printf("window delete, %4d items %-8s  %8.1f ms\n", deleted, what.constData(),
                        took);
        else
            std::printf("window delete, %4d items %-8s  FAILED\n", deleted, what.constData());
        std::fflush(stdout);
        deletedAll = deletedAll && took >= 0;
    }
    return ok && deletedAll ? 0 : 1;
}
