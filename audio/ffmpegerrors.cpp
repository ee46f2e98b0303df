#include "ffmpegerrors.h"

#include <QRegularExpression>

namespace {

// The unindented lines of ffmpeg's report that describe rather than fail.
bool isReportLine(const QString &line)
{
    static const char *const starts[] = {"ffmpeg version ", "Input #",   "Output #",
                                         "Stream mapping:", "Press [q]", "size=",
                                         "video:"};
    for (const char *start : starts) {
        if (line.startsWith(QLatin1String(start)))
            return true;
    }
    return false;
}

} // namespace

QStringList ffmpegErrorLines(const QString &standardError)
{
    // Progress lines end in a carriage return alone.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList errors;
    for (const QString &line : standardError.split(lineBreak)) {
        // The banner's build lines and the stream descriptions are indented.
        if (line.trimmed().isEmpty() || line.at(0).isSpace() || isReportLine(line))
            continue;
        errors << line;
    }
    return errors;
}

QString ffmpegErrorText(const QString &standardError)
{
    return ffmpegErrorLines(standardError)
        .mid(0, kMaxShownFfmpegLines)
        .join(QStringLiteral("\r\n"));
}
