/*
 * Turns a failure into a single line on standard error. reportFailure prints what failureLine
 * builds, which in turn relies on failureReason to join a message of several lines into one.
 */
#include "clifailure.h"

#include "cliescape.h"
#include "ffmpegerrors.h"

#include <QRegularExpression>
#include <QStringList>

#include <cstdio>

QString failureReason(const QString &text)
{
    // A conversion message carries all of ffmpeg's standard error, from its version banner on.
    static const QRegularExpression banner(QStringLiteral("(^|\n)ffmpeg version "));
    // The pair \r\n comes first so that it counts as one break and not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QRegularExpressionMatch found = banner.match(text);
    QStringList lines;
    // Text before the banner is kept whole; what follows it is reduced by ffmpegErrorLines.
    if (found.hasMatch()) {
        lines = text.left(found.capturedStart()).split(lineBreak);
        lines += ffmpegErrorLines(text.mid(found.capturedStart()));
    } else {
        lines = text.split(lineBreak);
    }
    QString reason;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // "Cannot convert:", "bad header" and "stopped" become "Cannot convert: bad header /
        // stopped". U+FF1A is the full-width colon.
        if (!reason.isEmpty())
            reason += reason.endsWith(QLatin1Char(':')) || reason.endsWith(QChar(0xFF1A))
                          ? QStringLiteral(" ")
                          : QStringLiteral(" / ");
        reason += line;
    }
    return reason;
}

QString failureLine(const char *what, const QString &path, const QString &reason)
{
    // One arg call fills all three places in a single pass, so a "%3" within a path stays as it
    // is.
    return QStringLiteral("kitwright-cli: %1 %2: %3")
        .arg(QLatin1String(what), escapeControls(path), escapeControls(failureReason(reason)));
}

// Returns 1 so that a command can report and set its exit code in one statement.
int reportFailure(const char *what, const QString &path, const QString &reason)
{
    std::fprintf(stderr, "%s\n", failureLine(what, path, reason).toUtf8().constData());
    std::fflush(stderr);
    return 1;
}
