#ifndef KITWRIGHT_WAVEFORMPEAKS_H
#define KITWRIGHT_WAVEFORMPEAKS_H

// The outline of a 16-bit PCM WAV file for drawing: the lowest and highest sample of each of
// a number of equal stretches of it, read in blocks so that a long file is never held whole.

#include <QString>
#include <QVector>

#include <atomic>

class QIODevice;

struct WaveformPeaks {
    QVector<qint16> low;  // per column, over all channels
    QVector<qint16> high; // per column; high < low marks a column that holds no sample
    qint64 frames = 0;    // samples per channel in the file
    quint32 sampleRate = 0;
    bool ok = false; // false for anything but a readable 16-bit PCM WAV file, or when cancelled

    qint64 durationMs() const { return sampleRate ? frames * 1000 / sampleRate : 0; }
};

// Reads the WAV file on the device from its start. `columns` (at least 1) stretches of equal
// length; a file shorter than that fills only some of them. `cancel`, when given, is checked
// between blocks: setting it from another thread ends the reading early with ok false.
WaveformPeaks readWaveformPeaks(QIODevice &device, int columns,
                                const std::atomic<bool> *cancel = nullptr);
WaveformPeaks readWaveformPeaks(const QString &path, int columns,
                                const std::atomic<bool> *cancel = nullptr);

#endif
