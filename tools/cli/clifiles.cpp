/*
 * An empty result covers both a failed stat and a regular file; nonRegularKind hands every other
 * mode to kindOf, which tests the file type and falls back to a general phrase.
 */
#include "clifiles.h"

#include <QFile>

#include <sys/stat.h>

namespace {

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

} // namespace

QString nonRegularKind(const QString &path)
{
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    return kindOf(status.st_mode);
}
