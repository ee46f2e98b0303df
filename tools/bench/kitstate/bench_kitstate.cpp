// Writing the kit file of the largest kit state the window can hold: 50 preset kits, 127 user
// kits, every input with two sounds and a MIDI file under long names, and content groups of
// 1,200 items. Prints the times of kitStateBytes, writeKitStateFile (a new file, durable, renamed
// over the old one) and reading the file back, as medians of 20 runs. The window writes on its
// GUI thread, a moment after the last change: the goal is under 100 ms even for this state.
#include "benchstats.h"
#include "kitstatefile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

KitRecord fullKit(int k)
{
    KitRecord kit = newKitRecord(QStringLiteral("Kit %1").arg(k));
    for (int i = 0; i < kPadCount; ++i) {
        PadRecord &p = kit.pads[size_t(i)];
        p.sound1Name = QStringLiteral("A rather long sound name %1-%2").arg(k).arg(i);
        p.sound1Key = QStringLiteral("/home/user/samples/kit %1/音色 %2 one.wav").arg(k).arg(i);
        p.sound2Name = QStringLiteral("Another long sound name %1-%2").arg(k).arg(i);
        p.sound2Key = QStringLiteral("/home/user/samples/kit %1/音色 %2 two.wav").arg(k).arg(i);
        p.midiName = QStringLiteral("Groove %1").arg(i);
        p.midiKey = QStringLiteral("/home/user/midi/groove %1.mid").arg(i);
    }
    return kit;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    KitState state;
    for (int k = 0; k < 50; ++k)
        state.presetKits.append(fullKit(k));
    for (int k = 0; k < 127; ++k)
        state.userKits.append(fullKit(100 + k));
    KitTreeShape shape;
    shape.importedUserKits = QVector<bool>(127, false);
    ContentGroups groups;
    PlacedGroup group{0, {QStringLiteral("pad Preset Sound"), {}}};
    for (int i = 0; i < 1200; ++i)
        group.group.items.append(
            {QStringLiteral("Internal %1").arg(i),
             QStringLiteral("/home/user/pad.pcdx:I%1").arg(i, 5, 10, QLatin1Char('0'))});
    groups.sound.append(group);

    const QString path = dir.filePath(QStringLiteral("kitstate.json"));
    std::vector<double> encode, write, read;
    QByteArray bytes;
    for (int run = 0; run < 20; ++run) {
        QElapsedTimer timer;
        timer.start();
        bytes = kitStateBytes(state, shape, groups);
        encode.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        QString reason;
        if (!writeKitStateFile(path, bytes, &reason)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(reason));
            return 1;
        }
        write.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        SavedKits saved;
        if (loadKitStateFile(path, saved).status != KitStateLoad::Loaded)
            return 1;
        read.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("kit file of %d kits, %lld bytes\n",
                int(state.presetKits.size() + state.userKits.size()),
                static_cast<long long>(bytes.size()));
    std::printf("kitStateBytes      %8.2f ms\n", medianOf(encode));
    std::printf("writeKitStateFile  %8.2f ms\n", medianOf(write));
    std::printf("loadKitStateFile   %8.2f ms\n", medianOf(read));
    return 0;
}
