// Loading, searching and saving a large library. With 100,000 items in 1,000 groups, pairs of
// runs taken in turns compare reading the list with libxml2's parse of the same bytes
// (xmlReadMemory and a walk of the tree) and writing it (with its check) with libxml2's write of
// that tree; then the window starts over such a list and closes, offscreen. With 10,000 items it
// times a search, `xmllint --noout` as a peer process, and the window deleting 10,000 items of
// one group.
#include "benchstats.h"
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

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 100;
constexpr int kItemsPerGroup = 100;

constexpr int kLargeGroups = 1000;
constexpr int kPairs = 7;

LibraryList makeList(int groups = kGroups)
{
    LibraryList list;
    for (int g = 0; g < groups; ++g) {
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

// Visits every node of the tree and its text, as a reader of the list would.
size_t walk(const xmlNode *node)
{
    size_t seen = 0;
    for (; node; node = node->next) {
        ++seen;
        if (node->type == XML_ELEMENT_NODE) {
            for (const xmlAttr *a = node->properties; a; a = a->next)
                seen += walk(a->children);
            seen += walk(node->children);
        } else if (node->content) {
            seen += std::strlen(reinterpret_cast<const char *>(node->content)) > 0;
        }
    }
    return seen;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// Pairs of runs, ours then libxml2's: reading the bytes, and writing the list to a file.
bool pairReadAndWrite(const QString &folder)
{
    const LibraryList large = makeList(kLargeGroups);
    const QByteArray bytes = libraryXmlBytes(large);
    const QString ours = folder + QStringLiteral("/ours.xml");
    const QByteArray theirs = QFile::encodeName(folder + QStringLiteral("/theirs.xml"));
    std::vector<double> readRatios, fillRatios, writeRatios;
    std::string loadBefore = loadAverage();
    bool ok = true;
    for (int pair = 0; pair < kPairs; ++pair) {
        QElapsedTimer timer;
        timer.start();
        LibraryList list;
        ok = readLibraryXmlBytes(bytes, list) && ok;
        const double read = seconds(timer);
        timer.restart();
        {
            QStandardItemModel model;
            fillLibraryModel(list, &model);
            ok = model.rowCount() == kLargeGroups && ok;
        }
        const double readFill = read + seconds(timer);
        ok = list.size() == kLargeGroups && ok;

        timer.restart();
        xmlDocPtr doc = xmlReadMemory(bytes.constData(), bytes.size(), "list.xml", nullptr, 0);
        const size_t nodes = doc ? walk(xmlDocGetRootElement(doc)) : 0;
        const double peerRead = seconds(timer);
        ok = nodes > 0 && ok;
        readRatios.push_back(read / peerRead);
        fillRatios.push_back(readFill / peerRead);

        timer.restart();
        ok = writeLibraryXml(ours, list) && ok;
        const double write = seconds(timer);
        timer.restart();
        ok = doc && xmlSaveFormatFileEnc(theirs.constData(), doc, "UTF-8", 1) > 0 && ok;
        const double peerWrite = seconds(timer);
        writeRatios.push_back(write / peerWrite);
        xmlFreeDoc(doc);
        std::printf("  pair %d: read %.1f ms, read + fill %.1f ms, libxml2 parse + walk %.1f ms; "
                    "write %.1f ms, libxml2 write %.1f ms\n",
                    pair + 1, read * 1e3, readFill * 1e3, peerRead * 1e3, write * 1e3,
                    peerWrite * 1e3);
        std::fflush(stdout);
    }
    std::printf("list of %d items, %d bytes; %d pairs; load %s before, %s after\n",
                kLargeGroups * kItemsPerGroup, int(bytes.size()), kPairs, loadBefore.c_str(),
                loadAverage().c_str());
    std::printf("readLibraryXmlBytes / libxml2 parse + walk      %s   (goal <= 2)\n",
                medianSummary(readRatios, "no runs").c_str());
    std::printf("  + fillLibraryModel / libxml2 parse + walk     %s\n",
                medianSummary(fillRatios, "no runs").c_str());
    std::printf("writeLibraryXml (checked) / libxml2 write      %s   (goal <= 3)\n",
                medianSummary(writeRatios, "no runs").c_str());
    return ok;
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

// The window started over a sound list of 100,000 items and closed, shown and offscreen: the
// time from construction to the end of the first shown events, and from close() to the end of
// its destruction (the list is saved then).
bool startAndClose(const QString &dataHome)
{
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    if (!writeLibraryXml(libraryFilePath(QStringLiteral("soundlist.xml")), makeList(kLargeGroups)))
        return false;
    std::vector<double> starts, closes;
    const std::string loadBefore = loadAverage();
    bool ok = true;
    for (int run = 0; run < kPairs; ++run) {
        YesDialogs dialogs;
        QElapsedTimer timer;
        timer.start();
        auto *window = new MainWindow(nullptr, &dialogs);
        window->show();
        QApplication::processEvents();
        starts.push_back(seconds(timer));
        ok = window->soundModel->rowCount() >= kLargeGroups && ok;
        timer.restart();
        window->close();
        delete window;
        QApplication::processEvents();
        closes.push_back(seconds(timer));
    }
    std::printf("window over %d items, %d runs; load %s before, %s after\n",
                kLargeGroups * kItemsPerGroup, kPairs, loadBefore.c_str(), loadAverage().c_str());
    std::printf("window start, s                                %s   (goal <= 0.4)\n",
                medianSummary(starts, "no runs").c_str());
    std::printf("window close, s                                %s   (goal <= 0.4)\n",
                medianSummary(closes, "no runs").c_str());
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    bool largeOk = pairReadAndWrite(dir.path());
    {
        QTemporaryDir home;
        largeOk = home.isValid() && startAndClose(home.path()) && largeOk;
    }
    if (!largeOk)
        std::printf("a large run FAILED\n");
    std::fflush(stdout);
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
    return ok && deletedAll && largeOk ? 0 : 1;
}
