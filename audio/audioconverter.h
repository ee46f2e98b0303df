#ifndef KITWRIGHT_AUDIOCONVERTER_H
#define KITWRIGHT_AUDIOCONVERTER_H

// One ffmpeg run that turns an audio file into the device's form (mono, 48 kHz, signed 16-bit
// little-endian), as raw samples or as a WAV file. It reports nothing: the caller reads what
// ffmpeg wrote to its standard error.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

// The ffmpeg to start: the executable file "ffmpeg" in `appDir` when there is one, otherwise
// the one found on the PATH; empty when neither exists.
QString findFfmpeg(const QString &appDir);

// findFfmpeg for the folder of the running program.
QString findFfmpeg();

// The arguments of one conversion. The input is passed as an absolute path, after -nostdin and
// a file-only protocol list, so that no file name or file content can make ffmpeg read
// standard input or open anything but local files; -f forces the output format. -fs stops the
// output one byte past the largest accepted size, so that a long recording is not written out
// whole only to be refused.
QStringList ffmpegArguments(const QString &inputPath, const QString &outputPath,
                            const QString &format);

class AudioConverter {
public:
    AudioConverter();
    ~AudioConverter();
    AudioConverter(const AudioConverter &) = delete;
    AudioConverter &operator=(const AudioConverter &) = delete;

    // Asked every few tens of milliseconds while ffmpeg runs; true stops it: ffmpeg is ended by
    // its process id and waited for, its output removed, and the conversion fails.
    using Cancelled = std::function<bool()>;

    // Raw samples ("s16le") or a WAV file ("wav") at outputPath. Removes any old file at
    // outputPath, so that what is found there afterwards is this run's output, then runs ffmpeg
    // once and waits for it without a time limit; errorText receives all of its standard error
    // (empty when ffmpeg could not be found or started). Returns whether ffmpeg ran and exited
    // with status 0.
    bool convertToPcm(const QString &inputPath, const QString &outputPath, QString &errorText,
                      const Cancelled &cancelled = {});
    bool convertToWav(const QString &inputPath, const QString &outputPath, QString &errorText,
                      const Cancelled &cancelled = {});

    // Whether the last conversion was stopped by its Cancelled.
    bool wasCancelled() const { return cancelled_; }

private:
    bool start(const QStringList &arguments, QString &errorText, const Cancelled &cancelled);
    bool run(const QString &inputPath, const QString &outputPath, const QString &format,
             QString &errorText, const Cancelled &cancelled);

    bool cancelled_ = false;

    // The process of the conversion under way; a new one for each conversion.
    std::unique_ptr<QProcess> process_;
};

#endif
