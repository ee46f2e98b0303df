// kitwright-cli midi: single-track conversion and a short description of a MIDI file.
#include "commands.h"

#include "cliargs.h"
#include "cliescape.h"
#include "clifailure.h"
#include "contentopen.h"
#include "midiconvert.h"
#include "midireader.h"
#include "replacement.h"

#include <QFile>

#include <cstdio>

namespace {

const char kMidiUsage[] = "Usage: kitwright-cli midi [--] IN.mid OUT.mid\n"
                          "       kitwright-cli midi --info [--] IN.mid\n";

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

// The line of a failure: the result's text and, when there is one, the reason after it. A
// failed write names the output, any other failure the input.
int fail(const QString &path, int code, const QString &reason = QString())
{
    QString text = QLatin1String(resultText(code));
    if (!reason.isEmpty())
        text += QStringLiteral(" (") + reason + QLatin1Char(')');
    return reportFailure(code == kMidiCannotWrite ? kCannotWrite : kCannotRead, path, text);
}

// An input that is not a regular file is refused before it is opened.
bool refuseUnreadable(const QString &path)
{
    const QString kind = nonRegularKind(path);
    if (kind.isEmpty())
        return false;
    fail(path, kMidiCannotOpen, kind + QStringLiteral(", not a regular file"));
    return true;
}

int countEvent(const unsigned char *, int, void *context, int marker)
{
    if (marker == 1)
        ++*static_cast<long long *>(context);
    return 1;
}

int showInfo(const QString &path)
{
    if (refuseUnreadable(path))
        return 1;
    MidiReader reader{};
    initMidiReader(&reader);
    reader.textOutput = nullptr;
    const int code = reader.ops.open(QFile::encodeName(path).constData(), &reader);
    if (code != kMidiOk)
        return fail(path, code);
    const unsigned format = (unsigned(reader.data[8]) << 8) | reader.data[9];

    // The events a conversion writes, without the end-of-track event it appends, and the
    // ticks stepped until the reader noticed the end (one more than the last event's time).
    long long events = 0;
    unsigned long long length = 0;
    reader.ops.resume(&reader);
    reader.ops.step(&reader, 0, countEvent, &events, 0);
    while (!reader.ops.isFinished(&reader))
        length += unsigned(
            reader.ops.step(&reader, midiTicksToNextEvent(&reader), countEvent, &events, 0));

    std::printf("format: %u\n", format);
    std::printf("tracks: %u\n", unsigned(reader.trackCount));
    if (reader.extraTrackChunks)
        std::printf("extra track chunks ignored: %u\n", unsigned(reader.extraTrackChunks));
    std::printf("division: %u\n", unsigned(reader.division));
    std::printf("events: %lld\n", events);
    std::printf("length in ticks: %llu\n", length);
    reader.ops.close(&reader);
    return 0;
}

int convertFile(const QString &input, const QString &output)
{
    if (refuseUnreadable(input))
        return 1;
    // Convert beside the target and rename over it, so that a failed or interrupted conversion
    // leaves a file already there as it was.
    ReplacementFile partial(output);
    if (!partial.target().refusal.isEmpty())
        return fail(output, kMidiCannotWrite,
                    partial.target().refusal + QStringLiteral(": left as it is"));
    if (!partial.create())
        return fail(output, kMidiCannotWrite);
    const int code = convertMidiToSingleTrack(QFile::encodeName(input).constData(),
                                              QFile::encodeName(partial.path()).constData());
    std::fflush(stdout);
    if (code != kMidiConverted)
        return fail(code == kMidiCannotWrite ? output : input, code);
    if (!partial.commit())
        return fail(output, kMidiCannotWrite);
    if (!partial.ownerNote().isEmpty())
        std::fprintf(stderr, "kitwright-cli: %s: %s\n", qPrintable(escapeControls(output)),
                     qPrintable(partial.ownerNote()));
    return 0;
}

} // namespace

int runMidiCommand(const QStringList &args)
{
    const CliArgs split = splitCliArgs(args);
    bool info = false;
    for (const QString &option : split.options) {
        if (option == QLatin1String("--info")) {
            info = true;
        } else if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kMidiUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "kitwright-cli midi: unknown option '%s'\n%s",
                         qPrintable(escapeControls(option)), kMidiUsage);
            return 2;
        }
    }
    if (split.operands.size() != (info ? 1 : 2)) {
        std::fputs(kMidiUsage, stderr);
        return 2;
    }
    if (info)
        return showInfo(split.operands[0]);
    return convertFile(split.operands[0], split.operands[1]);
}
