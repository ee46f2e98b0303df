/*
 * Helpers for putting a finished file in another's place: find a free name beside it, make the
 * written bytes durable, then rename.
 */
#include "filereplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

QString numberedSiblingPath(const QString &path)
{
    for (quint32 n = 0; n <= 999999999u; ++n) {
        // The number is formatted apart from the path, so a "%1" in the path is left alone. For n
        // = 7 the suffix is 000000007.
        const QString candidate = path + QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

bool replaceFile(const QString &from, const QString &to, QString *reason)
{
#ifdef Q_OS_WIN
    const bool ok = MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                                reinterpret_cast<const wchar_t *>(to.utf16()),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok && reason)
        *reason = QStringLiteral("error %1").arg(GetLastError());
    return ok;
#else
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    // The new file takes the permission bits of the file it replaces.
    struct stat old {};
    // With no old file stat fails, chmod is skipped and the new file keeps its own bits. The mask
    // drops the file type: 0100644 becomes 0644.
    if (::stat(toName.constData(), &old) == 0 &&
        ::chmod(fromName.constData(), old.st_mode & 07777) != 0) {
        if (reason)
            *reason = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // rename cannot cross file systems, so both paths must lie on one.
    const bool ok = std::rename(fromName.constData(), toName.constData()) == 0;
    if (!ok && reason)
        *reason = QString::fromLocal8Bit(std::strerror(errno));
    return ok;
#endif
}

// Reaches only bytes already handed to the descriptor; flush buffered writers first.
bool syncFile(int handle)
{
#ifdef Q_OS_WIN
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}
