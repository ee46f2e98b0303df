#ifndef KITWRIGHT_AUDIOTESTHELPERS_H
#define KITWRIGHT_AUDIOTESTHELPERS_H

// Shared by the audio tests: ffmpeg-made inputs, stored content files read back as imported
// contents, and a WAV reader that is not ours (Python's wave module).

#include "contentfixture.h"
#include "contentimage.h"
#include "contentreader.h"
#include "recordingreporter.h"
#include "reporter.h"
#include "testfiles.h"
#include "wavfile.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QVector>

// Runs a program to its end; returns its exit code (-1 when it did not run) and its output.
inline int runProgram(const QString &program, const QStringList &args, QByteArray *out = nullptr,
                      QByteArray *err = nullptr)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitCode();
}

// ffmpeg itself, run with the given arguments after "-nostdin -y -loglevel error".
inline bool ffmpeg(const QStringList &args)
{
    return runProgram(QStringLiteral("ffmpeg"),
                      QStringList{"-nostdin", "-y", "-loglevel", "error"} + args) == 0;
}

// A content file on disk read back the way the library reads an added one.
inline ImportedContent importContent(const QString &path)
{
    ImportedContent content;
    content.path = path;
    content.image.initialise();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && readDirectory(content.image, &file)) {
        readSoun(content.image, &file);
        readMidi(content.image, &file);
    }
    content.image.sourcePath = path;
    return content;
}

// "channels rate width frames" of a WAV file and its frames in hex, as Python's wave module
// reads them; empty when it cannot.
inline QString pythonWaveInfo(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return {};
    QByteArray out;
    const int code =
        runProgram(python,
                   {"-c",
                    "import sys, wave\n"
                    "w = wave.open(sys.argv[1], 'rb')\n"
                    "print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes())\n"
                    "print(w.readframes(w.getnframes()).hex())\n",
                    path},
                   &out);
    return code == 0 ? QString::fromLatin1(out).trimmed() : QString();
}

#endif
