#ifndef KITWRIGHT_FFMPEGERRORS_H
#define KITWRIGHT_FFMPEGERRORS_H

// What ffmpeg's standard error says went wrong, without the rest of what it prints.

#include <QString>
#include <QStringList>

// The lines of ffmpeg's standard error that name the error ("x.wav: Invalid data found when
// processing input", "Output file #0 does not contain any stream"), in their order. Left out:
// the version banner and the build lines under it, ffmpeg's report of the input and output
// streams (its "Input #", "Output #" and "Stream mapping:" headings and the indented lines under
// them), its progress and summary lines, and empty lines.
QStringList ffmpegErrorLines(const QString &standardError);

// The most error lines a message shows.
constexpr int kMaxShownFfmpegLines = 5;

// The first kMaxShownFfmpegLines of ffmpegErrorLines, joined with CR LF, as a message shows
// them.
QString ffmpegErrorText(const QString &standardError);

#endif
