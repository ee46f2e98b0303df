// bench_waveform: reading the outline (2048 columns) of a WAV file of 32 MB of samples, the
// longest sound the preview converts (5 min 49 s at 48 kHz, mono, 16-bit), against reading the
// same file whole into memory. Each side runs several times, alternating, and keeps its best
// time.
#include "waveformpeaks.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Builds one WAV file in a temporary folder and lets both timed sides read it in every round. A
// failure on either side ends the program with 1 before any times are printed, so a printed result
// stands for kRuns complete rounds.
constexpr int kRuns = 5;
constexpr quint32 kDataLength = 32 * 1024 * 1024;

void le32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

bool writeWav(const QString &path)
{
    QByteArray head("RIFF");
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8 is 36.
    le32(head, 36 + kDataLength);
    head.append("WAVEfmt ");
    le32(head, 16);
    // The explicit length is needed because the literal contains zero bytes, which would otherwise
    // end it early.
    head.append("\x01\x00\x01\x00", 4);
    le32(head, 48000);
    le32(head, 96000);
    head.append("\x02\x00\x10\x00", 4);
    head.append("data");
    le32(head, kDataLength);
    QByteArray samples(kDataLength, '\0');
    for (quint32 i = 0; i + 1 < kDataLength; i += 2) {
        // A rising ramp that wraps round: sample 0 is -32768, sample 1 is -32731. The unsigned
        // subtraction wraps, and the cast to qint16 brings back the sign.
        const auto v = qint16((i / 2 * 37) % 65536 - 32768);
        samples[int(i)] = char(v & 0xFF);
        samples[int(i + 1)] = char((v >> 8) & 0xFF);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(head) == head.size() &&
           file.write(samples) == samples.size();
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.wav"));
    if (!dir.isValid() || !writeWav(path)) {
        std::fprintf(stderr, "bench_waveform: cannot write %s\n", qPrintable(path));
        return 1;
    }
    qint64 bestPeaks = -1, bestRead = -1;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        const WaveformPeaks peaks = readWaveformPeaks(path, 2048);
        const qint64 peaksNs = timer.nsecsElapsed();
        if (!peaks.ok) {
            std::fprintf(stderr, "bench_waveform: the outline could not be read\n");
            return 1;
        }
        timer.restart();
        QFile file(path);
        // Opening the file is part of the timed work; the 44 added is the header that writeWav
        // puts before the samples.
        if (!file.open(QIODevice::ReadOnly) || file.readAll().size() != qint64(kDataLength) + 44)
            return 1;
        const qint64 readNs = timer.nsecsElapsed();
        // -1 marks a side without a time yet, so the first round is taken as it is.
        bestPeaks = bestPeaks < 0 ? peaksNs : std::min(bestPeaks, peaksNs);
        bestRead = bestRead < 0 ? readNs : std::min(bestRead, readNs);
    }
    std::printf("outline of 32 MB (5 min 49 s): %.1f ms; reading the file whole: %.1f ms\n",
                bestPeaks / 1e6, bestRead / 1e6);
    return 0;
}
