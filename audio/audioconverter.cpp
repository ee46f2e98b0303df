/*
 * Finds ffmpeg, builds its command line and runs it to the end, blocking the calling thread. Both
 * convert methods go through run(), which looks after the output file, and start(), which looks
 * after the process. cancelled_ and process_ belong to the one conversion under way, so an object
 * must not be shared by conversions that run at the same time.
 */
#include "audioconverter.h"

#include "interruption.h"
#include "soundconversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString findFfmpeg(const QString &appDir)
{
    const QString name = QStringLiteral("ffmpeg");
    if (!appDir.isEmpty()) {
        const QString own = QStandardPaths::findExecutable(name, {appDir});
        if (!own.isEmpty())
            return own;
    }
    return QStandardPaths::findExecutable(name);
}

QString findFfmpeg()
{
    // Taken once: conversions run in several threads at a time.
    static const QString appDir = QCoreApplication::applicationDirPath();
    return findFfmpeg(appDir);
}

QStringList ffmpegArguments(const QString &inputPath, const QString &outputPath,
                            const QString &format)
{
    // ffmpeg applies options to the next file named, so the protocol list must stand before -i,
    // and the rate, channels, format and size limit between the input and the output path.
    return {QStringLiteral("-nostdin"),
            QStringLiteral("-protocol_whitelist"),
            QStringLiteral("file"),
            QStringLiteral("-i"),
            QFileInfo(inputPath).absoluteFilePath(),
            QStringLiteral("-ar"),
            QStringLiteral("48000"),
            QStringLiteral("-ac"),
            QStringLiteral("1"),
            QStringLiteral("-f"),
            format,
            QStringLiteral("-fs"),
            QString::number(kMaxConvertedSize + 1),
            QStringLiteral("-y"),
            QFileInfo(outputPath).absoluteFilePath()};
}

AudioConverter::AudioConverter() = default;

// Defined here because the header just declares QProcess, and unique_ptr needs the full type to
// delete it.
AudioConverter::~AudioConverter() = default;

bool AudioConverter::convertToPcm(const QString &inputPath, const QString &outputPath,
                                  QString &errorText, const Cancelled &cancelled)
{
    return run(inputPath, outputPath, QStringLiteral("s16le"), errorText, cancelled);
}

bool AudioConverter::convertToWav(const QString &inputPath, const QString &outputPath,
                                  QString &errorText, const Cancelled &cancelled)
{
    return run(inputPath, outputPath, QStringLiteral("wav"), errorText, cancelled);
}

bool AudioConverter::run(const QString &inputPath, const QString &outputPath, const QString &format,
                         QString &errorText, const Cancelled &cancelled)
{
    // An output left from an earlier run must not pass for this run's when ffmpeg writes none.
    QFile::remove(outputPath);
    const bool succeeded =
        start(ffmpegArguments(inputPath, outputPath, format), errorText, cancelled);
    // start() has waited for the process to end, so nothing can write the file again after this.
    if (cancelled_)
        QFile::remove(outputPath);
    return succeeded && !cancelled_;
}

bool AudioConverter::start(const QStringList &arguments, QString &errorText,
                           const Cancelled &cancelled)
{
    errorText.clear();
    // Reset before the early return below, so that wasCancelled() never reports an earlier
    // conversion.
    cancelled_ = false;
    const QString program = findFfmpeg();
    if (program.isEmpty())
        return false;
    process_ = std::make_unique<QProcess>();
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setStandardOutputFile(QProcess::nullDevice());
    process_->start(program, arguments);
    // Known by its process id while it runs, so that an interrupted run can stop it.
    const qint64 pid = process_->waitForStarted(-1) ? process_->processId() : 0;
    // The copied id is used for the release too, as processId() returns 0 once the process has
    // ended.
    if (pid > 0)
        registerChildProcess(pid);
    // An empty std::function throws when called, so a conversion without one takes the plain wait.
    if (!cancelled) {
        process_->waitForFinished(-1);
    } else {
        // waitForFinished() returns false both on timeout and when no process runs; the state
        // check ends the loop in the second case, such as after a failed start.
        while (process_->state() != QProcess::NotRunning && !process_->waitForFinished(40)) {
            if (!cancelled())
                continue;
            // SIGTERM to its id, then SIGKILL when it does not end.
            cancelled_ = true;
            process_->terminate();
            if (!process_->waitForFinished(2000)) {
                process_->kill();
                process_->waitForFinished(-1);
            }
        }
    }
    if (pid > 0)
        releaseChildProcess(pid);
    // Read before close(), which discards what is still buffered.
    errorText = QString::fromUtf8(process_->readAllStandardError());
    const bool succeeded =
        process_->exitStatus() == QProcess::NormalExit && process_->exitCode() == 0;
    // After a crash or a kill the exit code means nothing, hence the test of exitStatus() beside
    // it.
    process_->close();
    process_.reset();
    return succeeded;
}
