// kitwright-cli midi: single-track conversion and a short description of a MIDI file.
#include "commands.h"

#include "midiconvert.h"
#include "midireader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace {

const char kMidiUsage[] = "Usage: kitwright-cli midi IN.mid OUT.mid\n"
                          "       kitwright-cli midi --info IN.mid\n";

const char *resultText(int code)
{
    switch (code) {
    case kMidiCannotOpen:
        return "Error opening MIDI file!";
    case kMidiBadFile:
        return "MIDI format error!";
    case kMidiCannotWrite:
        return "Error writing MIDI file!";
    default:
        return "Error converting MIDI!";
    }
}

int fail(const QString &path, int code)
{
    std::fprintf(stderr, "%s:\n%s\n", qPrintable(path), resultText(code));
    return 1;
}

int countEvent(const unsigned char *, int, void *context, int marker)
{
    if (marker == 1)
        ++*static_cast<long long *>(context);
    return 1;
}

int showInfo(const QString &path)
{
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    const int code = reader.ops.open(QFile::encodeName(path).constData(), &reader);
    if (code != kMidiOk)
        return fail(path, code);
    const unsigned format = (unsigned(reader.data[8]) << 8) | reader.data[9];
    const unsigned declaredTracks = (unsigned(reader.data[10]) << 8) | reader.data[11];
    const int length = reader.ops.lengthInTicks(&reader);

    // The events a conversion writes, without the end-of-track event it appends.
    long long events = 0;
    reader.ops.resume(&reader);
    reader.ops.step(&reader, 0, countEvent, &events, 0);
    while (!reader.ops.isFinished(&reader))
        reader.ops.step(&reader, midiTicksToNextEvent(&reader), countEvent, &events, 0);

    std::printf("format: %u\n", format);
    if (declaredTracks != reader.trackCount)
        std::printf("tracks: %u (%u read)\n", declaredTracks, unsigned(reader.trackCount));
    else
        std::printf("tracks: %u\n", declaredTracks);
    std::printf("division: %u\n", unsigned(reader.division));
    std::printf("events: %lld\n", events);
    std::printf("length in ticks: %u\n", unsigned(length));
    reader.ops.close(&reader);
    return 0;
}

} // namespace

int runMidiCommand(const QStringList &args)
{
    if (args.size() == 2 && args[0] == QLatin1String("--info"))
        return showInfo(args[1]);
    if (args.size() != 2 || args[0].startsWith(QLatin1Char('-')) ||
        args[1].startsWith(QLatin1Char('-'))) {
        std::fputs(kMidiUsage, stderr);
        return 2;
    }
    // Convert beside the output and rename over it, so that a failed conversion leaves a
    // file already at OUT as it was.
    QTemporaryFile partial(QFileInfo(args[1]).absolutePath() +
                           QStringLiteral("/.kitwright-XXXXXX"));
    if (!partial.open())
        return fail(args[1], kMidiCannotWrite);
    partial.close();
    const int code = convertMidiToSingleTrack(QFile::encodeName(args[0]).constData(),
                                              QFile::encodeName(partial.fileName()).constData());
    std::fflush(stdout);
    if (code != kMidiConverted)
        return fail(code == kMidiCannotWrite ? args[1] : args[0], code);
    partial.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (std::rename(QFile::encodeName(partial.fileName()).constData(),
                    QFile::encodeName(args[1]).constData()) != 0)
        return fail(args[1], kMidiCannotWrite);
    partial.setAutoRemove(false);
    return 0;
}
