// bench-export: `kitwright-cli export FILE DIR --sounds` against `cp FILE COPY`, in one run, on
// content files that hold 200 MB of sound data: 10 sounds of 20 MB, and 100 sounds of 2 MB (and,
// with --large, 4 GB: 128 sounds of 31 MiB).
//
// Each content file is written here byte by byte (header, directory, empty MIDI table, SOUN
// table and its data). The two sides run in pairs, in turns; each pair gives the export's
// throughput as a share of cp's, and the median of the pairs is printed with the smallest and
// largest and the machine's load.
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

void le16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void le32(QByteArray &b, quint32 v)
{
    le16(b, v & 0xFFFF);
    le16(b, v >> 16);
}

QByteArray countedChunkHead(const char *tag, quint32 length, int count)
{
    QByteArray b(tag, 4);
    le32(b, length);
    le16(b, quint32(count));
    le32(b, 0);
    le16(b, 0);
    return b;
}

bool writeContentFile(const QString &path, int sounds, quint32 soundLength)
{
    const quint32 indeAt = 16, indeSize = 16 + 5 * 8;
    const quint32 midiAt = indeAt + indeSize, midiSize = 16;
    const quint32 sounAt = midiAt + midiSize;
    const quint32 entries = 40 * sounds;
    const quint32 sounSize = 16 + entries + sounds * soundLength;

    QByteArray head;
    le32(head, 0x15900CF1);
    le16(head, 0x7E32);
    le16(head, 1);
    le32(head, 0);
    le32(head, 0);
    head += countedChunkHead("INDE", indeSize, 5);
    const char *const tags[] = {"PARA", "INTE", "SKIT", "MIDI", "SOUN"};
    const quint32 offsets[] = {0, 0, 0, midiAt, sounAt};
    for (int i = 0; i < 5; ++i) {
        head.append(tags[i], 4);
        le32(head, offsets[i]);
    }
    head += countedChunkHead("MIDI", midiSize, 0);
    head += countedChunkHead("SOUN", sounSize, sounds);
    for (int i = 0; i < sounds; ++i) {
        QByteArray name = QByteArray("Sound ") + QByteArray::number(i);
        name.append(QByteArray(20 - name.size(), '\0'));
        head += name;
        le32(head, 16 + entries + quint32(i) * soundLength);
        le32(head, soundLength);
        head.append(QByteArray(12, '\0'));
    }

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    QByteArray block(int(soundLength), '\0');
    for (int i = 0; i < sounds; ++i) {
        for (quint32 k = 0; k < soundLength; ++k)
            block[int(k)] = char((k * 7 + quint32(i)) & 0xFF);
        if (file.write(block) != block.size())
            return false;
    }
    return file.flush();
}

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
    if (!writeContentFile(content, layout.sounds, layout.soundLength)) {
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
