#ifndef KITWRIGHT_SOUNDPROBE_H
#define KITWRIGHT_SOUNDPROBE_H

// What ffprobe (or, without it, ffmpeg's own reading) finds out about an audio file before it
// is used: whether ffmpeg can read a sound from it, and its length and format.

#include <QString>

struct SoundProbe {
    QString problem;     // empty: usable; otherwise why not, in plain words
    double seconds = -1; // below 0: not known
    int sampleRate = 0;  // 0: not known
    int channels = 0;    // 0: not known
    bool usable() const { return problem.isEmpty(); }
};

// The ffprobe beside the program or on the PATH; empty when there is none.
QString findFfprobe();

// Probes the file with one ffprobe (or ffmpeg) process and waits for it. Reentrant: probes may
// run on several threads at a time. An empty or missing file is refused without a process.
SoundProbe probeSoundFile(const QString &path);

// The bytes of the file's conversion: mono 48 kHz 16-bit samples over `seconds`.
qint64 convertedSizeFor(double seconds);

// The problem that keeps a probed sound out of an export: the probe's own, or that its
// conversion would be larger than the largest accepted.
QString exportProblemOf(const SoundProbe &probe);

// The length an export counts for the sound at path before converting it: from the probed
// duration, or, when the probe does not give one, from the file's header or size
// (estimatedPcmLength); -1 when the probe found it unusable.
qint64 estimatedConvertedSize(const QString &path, const SoundProbe &probe);

// An export's check of a probed sound: exportProblemOf, with convertedBytes set to
// estimatedConvertedSize. A sound that is trimmed when prepared is neither refused for its length
// nor counted (convertedBytes -1): its untrimmed length may exceed the limit by nothing but the
// silence that trimming removes, so only its conversion, which refuses a converted sound over the
// limit, can tell.
QString exportCheckOf(const QString &path, const SoundProbe &probe, bool trimmed,
                      qint64 &convertedBytes);

// probeSoundFile and exportCheckOf for an untrimmed sound, in the form an export's sound check
// takes.
QString checkSoundForExport(const QString &path, qint64 &convertedBytes);

// The "Length" and "Format" texts of a probed sound: "0.412 s", "44.1 kHz stereo".
QString soundLengthText(const SoundProbe &probe);
QString soundFormatText(const SoundProbe &probe);

#endif
