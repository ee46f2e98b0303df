#include "soundprobe.h"

#include "audioconverter.h"
#include "ffmpegerrors.h"
#include "interruption.h"
#include "reporter.h"
#include "soundconversion.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace {

// Runs program with args, stdin closed, and waits; registered by its id while it runs.
bool runProbe(const QString &program, const QStringList &args, QString &out, QString &err)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    const qint64 pid = process.waitForStarted(-1) ? process.processId() : 0;
    if (pid > 0)
        registerChildProcess(pid);
    process.waitForFinished(-1);
    if (pid > 0)
        releaseChildProcess(pid);
    out = QString::fromUtf8(process.readAllStandardOutput());
    err = QString::fromUtf8(process.readAllStandardError());
    return pid > 0 && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// ffmpeg's error line without the file name it starts with.
QString errorReason(const QString &errorText, const QString &path)
{
    QString first = ffmpegErrorLines(errorText).value(0);
    for (const QString &prefix : {QFileInfo(path).absoluteFilePath(), path}) {
        if (first.startsWith(prefix + QStringLiteral(": ")))
            first = first.mid(prefix.size() + 2);
    }
    return first;
}

QString cannotRead(const QString &reason)
{
    return reason.isEmpty()
               ? mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "ffmpeg cannot read it"))
               : mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "ffmpeg cannot read it (%1)"))
                     .arg(reason);
}

QString noSound()
{
    return mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "it holds no sound"));
}

SoundProbe withFfprobe(const QString &program, const QString &path)
{
    SoundProbe probe;
    QString out;
    QString err;
    const bool ran = runProbe(
        program,
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-protocol_whitelist"),
         QStringLiteral("file"), QStringLiteral("-select_streams"), QStringLiteral("a:0"),
         QStringLiteral("-show_entries"),
         QStringLiteral("stream=sample_rate,channels:format=duration"), QStringLiteral("-of"),
         QStringLiteral("default=noprint_wrappers=1"), QFileInfo(path).absoluteFilePath()},
        out, err);
    if (!ran) {
        probe.problem = cannotRead(errorReason(err, path));
        return probe;
    }
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1).trimmed();
        if (line.startsWith(QLatin1String("sample_rate=")))
            probe.sampleRate = value.toInt();
        else if (line.startsWith(QLatin1String("channels=")))
            probe.channels = value.toInt();
        else if (line.startsWith(QLatin1String("duration=")))
            probe.seconds = value == QLatin1String("N/A") ? -1 : value.toDouble();
    }
    if (probe.sampleRate <= 0 || probe.channels <= 0) {
        probe = SoundProbe();
        probe.problem = noSound();
    }
    return probe;
}

// Without ffprobe: ffmpeg reads the whole file and describes it on its standard error.
SoundProbe withFfmpeg(const QString &program, const QString &path)
{
    SoundProbe probe;
    QString out;
    QString err;
    const bool ran = runProbe(program,
                              {QStringLiteral("-nostdin"), QStringLiteral("-protocol_whitelist"),
                               QStringLiteral("file"), QStringLiteral("-i"),
                               QFileInfo(path).absoluteFilePath(), QStringLiteral("-vn"),
                               QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")},
                              out, err);
    static const QRegularExpression audio(
        QStringLiteral("Stream #0:\\d+.*: Audio: .*?(\\d+) Hz, (mono|stereo|(\\d+) channels)"));
    static const QRegularExpression duration(
        QStringLiteral("Duration: (\\d+):(\\d\\d):(\\d\\d(?:\\.\\d+)?)"));
    const QRegularExpressionMatch a = audio.match(err);
    if (!a.hasMatch()) {
        // ffmpeg names what it read as "Input #0" before it finds no sound in it.
        probe.problem = err.contains(QLatin1String("Input #0"))
                            ? noSound()
                            : cannotRead(errorReason(err, path));
        return probe;
    }
    probe.sampleRate = a.captured(1).toInt();
    probe.channels = a.captured(2) == QLatin1String("mono")     ? 1
                     : a.captured(2) == QLatin1String("stereo") ? 2
                                                                : a.captured(3).toInt();
    const QRegularExpressionMatch d = duration.match(err);
    if (d.hasMatch())
        probe.seconds = d.captured(1).toInt() * 3600.0 + d.captured(2).toInt() * 60.0 +
                        d.captured(3).toDouble();
    if (!ran)
        probe.problem = cannotRead(errorReason(err, path));
    return probe;
}

} // namespace

QString findFfprobe()
{
    static const QString appDir = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral("ffprobe");
    const QString own = QStandardPaths::findExecutable(name, {appDir});
    return own.isEmpty() ? QStandardPaths::findExecutable(name) : own;
}

SoundProbe probeSoundFile(const QString &path)
{
    SoundProbe probe;
    const QFileInfo info(path);
    if (!info.exists()) {
        probe.problem = mainWindowTr("file not found");
        return probe;
    }
    if (info.isFile() && info.size() == 0) {
        probe.problem = mainWindowTr("the file is empty");
        return probe;
    }
    const QString ffprobe = findFfprobe();
    if (!ffprobe.isEmpty())
        return withFfprobe(ffprobe, path);
    const QString ffmpeg = findFfmpeg();
    if (ffmpeg.isEmpty()) {
        probe.problem = mainWindowTr("Missing some files for the program!");
        return probe;
    }
    return withFfmpeg(ffmpeg, path);
}

qint64 convertedSizeFor(double seconds)
{
    if (!(seconds >= 0))
        return -1;
    // A length whose bytes a 64-bit count cannot hold is given the largest count.
    const double bytes = std::ceil(seconds * 48000.0) * 2;
    return bytes < 9.0e18 ? qint64(bytes) : std::numeric_limits<qint64>::max();
}

QString exportProblemOf(const SoundProbe &probe)
{
    if (!probe.usable())
        return probe.problem;
    if (convertedSizeFor(probe.seconds) > kMaxConvertedSize)
        return mainWindowTr(
            QT_TRANSLATE_NOOP("MainWindow", "it is longer than 32 MiB once converted"));
    return QString();
}

qint64 estimatedConvertedSize(const QString &path, const SoundProbe &probe)
{
    if (!probe.usable())
        return -1;
    return probe.seconds < 0 ? estimatedPcmLength(path) : convertedSizeFor(probe.seconds);
}

QString exportCheckOf(const QString &path, const SoundProbe &probe, bool trimmed,
                      qint64 &convertedBytes)
{
    if (trimmed) {
        convertedBytes = -1;
        return probe.problem;
    }
    convertedBytes = estimatedConvertedSize(path, probe);
    return exportProblemOf(probe);
}

QString checkSoundForExport(const QString &path, qint64 &convertedBytes)
{
    return exportCheckOf(path, probeSoundFile(path), false, convertedBytes);
}

QString soundLengthText(const SoundProbe &probe)
{
    return probe.seconds < 0 ? QString() : QStringLiteral("%1 s").arg(probe.seconds, 0, 'f', 3);
}

QString soundFormatText(const SoundProbe &probe)
{
    if (probe.sampleRate <= 0)
        return QString();
    const QString rate = QStringLiteral("%1 kHz").arg(QString::number(probe.sampleRate / 1000.0));
    QString layout;
    if (probe.channels == 1)
        layout = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "mono"));
    else if (probe.channels == 2)
        layout = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "stereo"));
    else
        layout = mainWindowTr(QT_TRANSLATE_NOOP("MainWindow", "%1 channels")).arg(probe.channels);
    return rate + QLatin1Char(' ') + layout;
}
