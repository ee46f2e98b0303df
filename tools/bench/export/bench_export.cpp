// bench-export: `kitwright-cli export FILE DIR --sounds` against `cp FILE COPY`, in one run, on
// content files that hold 200 MB of sound data: 10 sounds of 20 MB, and 100 sounds of 2 MB (and,
// with --large, 4 GB: 128 sounds of 31 MiB).
//
// Each content file is written byte by byte (benchcontent.h). The two sides run in pairs, in
// turns; each pair gives the export's throughput as a share of cp's, and the median of the pairs
// is printed with the smallest and largest and the machine's load.
#include "benchcontent.h"
#include "benchstats.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 5;

struct Layout {
    int sounds;
    quint32 soundLength;
};
constexpr Layout kLayouts[] = {{10, 20000000}, {100, 2000000}};
constexpr Layout kLargeLayout = {128, 31u << 20};

// Seconds taken by one run of the program; negative when it failed.
double timed(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

bool runLayout(const QTemporaryDir &dir, const Layout &layout)
{
    const QString content = dir.filePath(QStringLiteral("bench.pcdx"));
    if (!benchcontent::writeSoundContentFile(content, layout.sounds, layout.soundLength)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(content));
        return false;
    }
    const qint64 size = QFile(content).size();
    const double data = double(layout.sounds) * layout.soundLength;
    std::printf("\ncontent file: %lld bytes, %d sounds of %u bytes (%.0f MB of sound data)\n", size,
                layout.sounds, layout.soundLength, data / 1e6);

    const QString copy = dir.filePath(QStringLiteral("copy.pcdx"));
    const QString out = dir.filePath(QStringLiteral("export"));
    const QString before = QString::fromStdString(loadAverage());
    std::vector<double> shares;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(copy);
        const double cp = timed(QStringLiteral("cp"), {content, copy});
        QFile::remove(copy);
        QDir(out).removeRecursively();
        const double exported =
            timed(QStringLiteral(KW_CLI_PATH), {"export", content, out, "--sounds"});
        QDir(out).removeRecursively();
        if (cp < 0 || exported < 0)
            return false;
        const double cpRate = double(size) / cp / 1e6;
        const double exportRate = (data + 44.0 * layout.sounds) / exported / 1e6;
        std::printf("pair %d: cp %.3f s (%.0f MB/s), export %.3f s (%.0f MB/s)\n", run + 1, cp,
                    cpRate, exported, exportRate);
        shares.push_back(100.0 * exportRate / cpRate);
    }
    QFile::remove(content);
    std::sort(shares.begin(), shares.end());
    std::printf("export throughput / cp throughput: median %.0f %% (min %.0f %%, max %.0f %%, %d "
                "pairs; load %s before, %s after; goal: at least 85 %%)\n",
                shares[shares.size() / 2], shares.front(), shares.back(), kRuns, qPrintable(before),
                qPrintable(QString::fromStdString(loadAverage())));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The folder to work in (default: the system's temporary folder); both sides use it.
    const int dirAt = args.indexOf(QStringLiteral("--dir"));
    QTemporaryDir dir(dirAt > 0 && dirAt + 1 < args.size()
                          ? args[dirAt + 1] + QStringLiteral("/bench-export-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/bench-export-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a working folder\n");
        return 1;
    }
    for (const Layout &layout : kLayouts) {
        if (!runLayout(dir, layout))
            return 1;
    }
    if (args.contains(QStringLiteral("--large")) && !runLayout(dir, kLargeLayout))
        return 1;
    return 0;
}
