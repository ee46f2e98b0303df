// Loading, searching and saving a large library: 10,000 items in 100 groups. Prints the times of
// readLibraryXml + fillLibraryModel, a search, and saveLibraryModel, beside `xmllint --noout` on
// the same file as a peer parser.
#include "librarymodel.h"
#include "librarysearch.h"
#include "libraryxml.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>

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

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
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
    return ok ? 0 : 1;
}
