#ifndef KITWRIGHT_SOUNDPREPARE_H
#define KITWRIGHT_SOUNDPREPARE_H

// Sounds made ready for a pad, on the converted samples (mono, 48 kHz, signed 16-bit
// little-endian): the silence before the hit is cut, so that a strike sounds at once, and the
// level is raised or lowered to one peak, so that the sounds of a library play evenly.
//
// One reading pass over the samples finds both the first sample that reaches the threshold and
// the peak; the writing pass then copies the samples from the cut on, scaled. Samples are read
// and written in blocks, never held whole.

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

constexpr int kMinThresholdDb = -90;
constexpr int kMaxThresholdDb = -10;
constexpr int kDefaultThresholdDb = -50;
// Kept before the first sample at the threshold, so that the attack stays whole: 1 ms.
constexpr int kTrimLeadSamples = 48;
// The peak of a normalised sound, in dBFS.
constexpr double kNormalizedPeakDb = -0.3;

struct SoundPreparation {
    bool trimStart = false;
    int thresholdDb = kDefaultThresholdDb; // kMinThresholdDb to kMaxThresholdDb, in 1 dB steps
    bool normalize = false;

    // Whether it changes anything at all; when it does not, the converted bytes stay as they
    // are.
    bool isActive() const { return trimStart || normalize; }
    bool operator==(const SoundPreparation &other) const
    {
        return trimStart == other.trimStart && thresholdDb == other.thresholdDb &&
               normalize == other.normalize;
    }
    bool operator!=(const SoundPreparation &other) const { return !(*this == other); }
};

// What preparing one sound did.
struct PreparedSound {
    bool prepared = false;       // the preparation was active for this sound
    qint64 originalBytes = 0;    // samples before, in bytes
    qint64 bytes = 0;            // samples after, in bytes
    qint64 trimmedBytes = 0;     // cut from the start
    bool belowThreshold = false; // trimming was asked but no sample reaches the threshold
    bool silent = false;         // normalising was asked but every sample is 0
    int peakBefore = 0;          // the largest magnitude, 0 to 32768
    int peakAfter = 0;
};

// The smallest sample magnitude whose level reaches thresholdDb: 32768 * 10^(dB / 20), rounded
// up.
int thresholdLevel(int thresholdDb);
// The peak magnitude of a normalised sound: 32768 * 10^(-0.3 / 20), rounded to nearest.
int normalizedPeakLevel();

// Reads the raw samples of rawPath and writes them prepared to outputPath, as raw samples or
// (asWav) as a WAV file; rawPath and outputPath may be the same file. The output is replaced
// only by a complete new file; raw output that the preparation leaves as it is is not written
// again. False when a file cannot be read or written (`error` then says why).
bool prepareSound(const QString &rawPath, const QString &outputPath, bool asWav,
                  const SoundPreparation &preparation, PreparedSound &result,
                  QString *error = nullptr);

// Seconds of samples for a length in bytes.
double soundSeconds(qint64 bytes);

// The length of a sound as the sound list shows it: "0.412 s", with what preparing it did in
// brackets ("0.412 s (0.102 s of silence trimmed)"). Translated.
QString preparedSoundText(const PreparedSound &sound, const SoundPreparation &preparation);

// The JSON form, as BUILD.json and the group settings file hold it:
// {"trimStart": true, "thresholdDb": -50, "normalize": true}. Every field may be left out: it
// then keeps the value `preparation` had. Reading refuses an unknown field, a field of the wrong
// type and a threshold out of range; `error` then names the field and the problem.
QJsonObject preparationToJson(const SoundPreparation &preparation);
bool preparationFromJson(const QJsonObject &object, SoundPreparation &preparation,
                         QString *error = nullptr);

#endif
