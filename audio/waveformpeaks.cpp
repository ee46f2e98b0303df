/*
 * Reduces a WAV file to one lowest and one highest sample per column. findData reads the chunk
 * headers and leaves the device at the first sample, and readWaveformPeaks then goes through the
 * samples once, front to back, moving on a column whenever a frame reaches columnEnd. Nothing
 * seeks, so the device must stand at the start of the file when it is passed in. A read that fails
 * or is cancelled returns a fresh WaveformPeaks with ok false, never a partial outline.
 */
#include "waveformpeaks.h"

#include "littleendian.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 kBlockBytes = 64 * 1024;

struct DataChunk {
    quint16 channels = 0;
    quint32 sampleRate = 0;
    qint64 length = 0; // bytes of samples that the device really holds
};

// Walks the chunks after "RIFF....WAVE" up to the "data" chunk, taking the format from "fmt ".
// Leaves the device at the first sample byte; false for anything but 16-bit PCM.
bool findData(QIODevice &device, DataChunk &chunk)
{
    quint8 riff[12];
    if (device.read(reinterpret_cast<char *>(riff), 12) != 12 || memcmp(riff, "RIFF", 4) != 0 ||
        memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    for (;;) {
        quint8 head[8];
        if (device.read(reinterpret_cast<char *>(head), 8) != 8)
            return false;
        // Only the two tags are compared above; the RIFF size is ignored, and the chunks alone
        // decide where the samples are.
        const quint32 size = readLe32(head + 4);
        if (memcmp(head, "data", 4) == 0) {
            // Without the format the number of channels is unknown and the samples cannot be split
            // into frames.
            if (!haveFormat)
                return false;
            // A writer that could not seek back leaves the size unknown (0 or all ones): the
            // samples then run to the end of the file.
            const qint64 left = device.isSequential() ? qint64(size) : device.size() - device.pos();
            // The smaller value wins for a file that was cut short: a size of 1000 with 600 bytes
            // left gives 600.
            chunk.length = (size == 0 || size == 0xFFFFFFFFu) ? left : std::min<qint64>(size, left);
            return true;
        }
        // Chunks are padded to an even length, so one of 5 bytes takes 6. Computed in 64 bits, as
        // the largest odd size plus 1 would wrap to 0.
        const qint64 padded = qint64(size) + (size & 1);
        if (memcmp(head, "fmt ", 4) == 0) {
            if (size < 16)
                return false;
            quint8 fmt[16];
            if (device.read(reinterpret_cast<char *>(fmt), 16) != 16)
                return false;
            const quint16 format = readLe16(fmt);
            chunk.channels = readLe16(fmt + 2);
            chunk.sampleRate = readLe32(fmt + 4);
            const quint16 bits = readLe16(fmt + 14);
            // Zero channels would make the frame size 0, which the caller divides by.
            if ((format != 1 && format != 0xFFFE) || bits != 16 || chunk.channels == 0 ||
                chunk.sampleRate == 0)
                return false;
            haveFormat = true;
            // Reads past the rest of a longer format chunk: a size of 18 leaves 2 bytes.
            if (padded > 16 && device.read(padded - 16).size() != padded - 16)
                return false;
        } else if (device.read(padded).size() != padded) {
            return false;
        }
    }
}

} // namespace

WaveformPeaks readWaveformPeaks(QIODevice &device, int columns, const std::atomic<bool> *cancel)
{
    WaveformPeaks peaks;
    DataChunk chunk;
    if (columns < 1 || !findData(device, chunk))
        return peaks;
    const qint64 frameBytes = 2 * qint64(chunk.channels);
    // Rounds down, so an incomplete last frame is dropped: 10 bytes of stereo are 2 frames.
    peaks.frames = chunk.length / frameBytes;
    peaks.sampleRate = chunk.sampleRate;
    // Low 1 above high 0 marks a column as empty until flush() writes to it.
    peaks.low.fill(1, columns);
    peaks.high.fill(0, columns);
    qint16 *low = peaks.low.data();
    qint16 *high = peaks.high.data();

    // Column c holds the frames f with f * columns / frames == c, from firstOf(c) on.
    const qint64 frames = peaks.frames;
    const auto firstOf = [frames, columns](qint64 c) {
        // Rounds up. With 10 frames in 4 columns the columns start at 0, 3, 5 and 8.
        // firstOf(columns) equals frames, so column never runs past the last one.
        return (c * frames + columns - 1) / columns;
    };
    int column = 0;
    qint64 columnEnd = firstOf(1);
    // Opposite extremes, so the first sample replaces both.
    qint16 lo = 32767, hi = -32768;
    bool filled = false;
    const auto flush = [&] {
        if (filled) {
            low[column] = lo;
            high[column] = hi;
        }
    };

    QByteArray block;
    qint64 frame = 0;
    while (frame < frames) {
        if (cancel && cancel->load(std::memory_order_relaxed))
            return WaveformPeaks();
        const qint64 want = std::min(kBlockBytes / frameBytes, frames - frame) * frameBytes;
        block = device.read(want);
        if (block.size() != want)
            return WaveformPeaks();
        const auto *bytes = reinterpret_cast<const quint8 *>(block.constData());
        for (qint64 at = 0; at < want; at += frameBytes, ++frame) {
            if (frame >= columnEnd) {
                flush();
                // A loop, since a short file skips columns: with 2 frames in 5 columns, frame 1
                // goes from column 0 straight to column 2, and column 1 stays empty.
                while (frame >= columnEnd)
                    columnEnd = firstOf(++column + 1);
                lo = 32767;
                hi = -32768;
                filled = false;
            }
            for (qint64 c = 0; c < frameBytes; c += 2) {
                const auto sample = qint16(readLe16(bytes + at + c));
                lo = std::min(lo, sample);
                hi = std::max(hi, sample);
            }
            filled = true;
        }
    }
    // The last column has no following frame to trigger its flush. For a file with no frames this
    // writes nothing, and the result is ok with every column empty.
    flush();
    peaks.ok = true;
    return peaks;
}

WaveformPeaks readWaveformPeaks(const QString &path, int columns, const std::atomic<bool> *cancel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return WaveformPeaks();
    return readWaveformPeaks(file, columns, cancel);
}
