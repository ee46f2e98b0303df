#ifndef KITWRIGHT_SOUNDCONVERSION_H
#define KITWRIGHT_SOUNDCONVERSION_H

// A user sound in the device's form: an audio file converted through ffmpeg, or a sound stored
// in an imported content file copied out as a WAV file.

#include "contentimage.h"
#include "reporter.h"
#include "soundprepare.h"

#include <QString>
#include <QVector>

// The largest converted output file accepted, in bytes.
constexpr qint64 kMaxConvertedSize = 33554432;

// Writes the sound of `key` to outputPath: raw samples (asWav false) or a WAV file. Returns the
// length: the size of the file ffmpeg wrote for an audio file, the length of the samples
// (without the header) for a stored sound; 0 after a failure, which has been reported through
// `reporter`. A stored sound's key with asWav false returns 0 and reports nothing: its samples
// are copied from the content file by the caller itself.
//
// Reentrant: it keeps no state between calls, so several conversions may run at a time in
// different threads, each with its own reporter.
quint32 convertSound(const QString &key, const QString &outputPath, bool asWav,
                     const QVector<ImportedContent> &importedContents, Reporter &reporter);

// convertSound, then, for an audio file, `preparation` on the converted samples (a stored sound
// is left as it is). With the preparation off it is convertSound itself, byte for byte. The
// length returned is that of the prepared samples (with the header for a WAV file); `prepared`
// (when given) receives what preparing did.
quint32 convertPreparedSound(const QString &key, const QString &outputPath, bool asWav,
                             const SoundPreparation &preparation,
                             const QVector<ImportedContent> &importedContents, Reporter &reporter,
                             PreparedSound *prepared = nullptr);

// The length that converting the audio file at `path` is expected to give, read without ffmpeg,
// capped at kMaxConvertedSize: from the duration in a WAV or FLAC file's header, otherwise the
// file's size (compressed formats decode to more, so the size does not over-count them); 0 when
// the file cannot be read.
qint64 estimatedPcmLength(const QString &path);

#endif
