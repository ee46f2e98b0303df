#include "replacement.h"

#include "filekind.h"
#include "interruption.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The process's umask, read once. Reading it with umask() means setting it for a moment, for
// every thread at once: a file another thread creates meanwhile would get the wrong mode, and
// two threads reading it together could leave it at 0. Linux shows it in /proc instead.
mode_t currentUmask()
{
    static const mode_t mask = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly)) {
            for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
                if (!line.startsWith("Umask:"))
                    continue;
                bool ok = false;
                const uint value = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok && value <= 0777)
                    return mode_t(value);
                break;
            }
        }
        static std::mutex umaskMutex;
        std::lock_guard<std::mutex> lock(umaskMutex);
        const mode_t old = ::umask(0);
        ::umask(old);
        return old;
    }();
    return mask;
}

QByteArray directoryOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// Renames without replacing: fails with EEXIST when `to` names anything.
int renameNoReplace(const char *from, const char *to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    // A file system without that rename: a second name, then the first one goes.
    if (::link(from, to) != 0)
        return -1;
    ::unlink(from);
    return 0;
}

} // namespace

OutputTarget resolveOutputTarget(const QString &path)
{
    OutputTarget target;
    target.path = path;
    QByteArray current = QFile::encodeName(path);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat status {};
        if (::lstat(current.constData(), &status) != 0) {
            if (errno == ENOENT) {
                target.path = QFile::decodeName(current);
                target.mode = uint(mode_t(0666) & ~currentUmask());
            } else {
                target.refusal = systemError(errno);
            }
            return target;
        }
        if (S_ISLNK(status.st_mode)) {
            char link[4096];
            const ssize_t length = ::readlink(current.constData(), link, sizeof link);
            if (length < 0 || size_t(length) >= sizeof link) {
                target.refusal = QStringLiteral("unreadable symbolic link");
                return target;
            }
            const QByteArray to(link, int(length));
            current = to.startsWith('/') ? to : directoryOf(current) + '/' + to;
            continue;
        }
        target.path = QFile::decodeName(current);
        if (!S_ISREG(status.st_mode)) {
            target.refusal =
                nonRegularModeKind(status.st_mode) + QStringLiteral(", not a regular file");
            return target;
        }
        target.exists = true;
        target.mode = uint(status.st_mode & 07777);
        target.owner = qint64(status.st_uid);
        target.group = qint64(status.st_gid);
        return target;
    }
    target.refusal = QStringLiteral("too many levels of symbolic links");
    return target;
}

ReplacementFile::ReplacementFile(const QString &outputPath)
    : target_(resolveOutputTarget(outputPath))
{
}

ReplacementFile::~ReplacementFile()
{
    discard();
}

bool ReplacementFile::create()
{
    discard();
    if (!target_.refusal.isEmpty()) {
        error_ = target_.refusal;
        return false;
    }
    const QByteArray folder = directoryOf(QFile::encodeName(target_.path));
    // Once per folder and process: an export writes many files into one folder.
    static std::mutex scannedMutex;
    static std::set<QByteArray> scanned;
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(scannedMutex);
        first = scanned.insert(folder).second;
    }
    if (first)
        removeStaleLeftovers(QFile::decodeName(folder), true);
    QByteArray pattern = folder + '/' + QFile::encodeName(partialFilePrefix()) + "XXXXXX";
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error_ = systemError(errno);
        return false;
    }
    fd_ = descriptor;
    path_ = QFile::decodeName(pattern);
    registerPartialFile(path_);
    return true;
}

bool ReplacementFile::commit(Commit how)
{
    ownerNote_.clear();
    if (path_.isEmpty()) {
        error_ = QStringLiteral("no new file");
        return false;
    }
    const QByteArray from = QFile::encodeName(path_);
    const QByteArray to = QFile::encodeName(target_.path);
    // The descriptor from create(), or the file again after a commit that failed.
    if (fd_ < 0)
        fd_ = ::open(from.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    const int fd = fd_;
    if (fd < 0) {
        error_ = systemError(errno);
        return false;
    }
    // Owner first: a change of owner clears the set-user and set-group bits that the mode
    // then restores.
    struct stat status {};
    if (target_.exists && ::fstat(fd, &status) == 0 &&
        (qint64(status.st_uid) != target_.owner || qint64(status.st_gid) != target_.group) &&
        ::fchown(fd, uid_t(target_.owner), gid_t(target_.group)) != 0) {
        const int error = errno;
        const bool groupKept = ::fchown(fd, uid_t(-1), gid_t(target_.group)) == 0;
        ownerNote_ = (groupKept ? QStringLiteral("its owner could not be kept (%1)")
                                : QStringLiteral("its owner and group could not be kept (%1)"))
                         .arg(systemError(error));
    }
    // A replaced file's bytes are on disk before its name moves to them.
    bool ok = ::fchmod(fd, mode_t(target_.mode)) == 0 && (!target_.exists || ::fsync(fd) == 0);
    int error = errno;
    // A file system that writes back later (NFS, a FUSE mount) tells of a write that failed
    // when the file is closed, and the writers' QFile does not close this descriptor.
    if (!closeHandle() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        error_ = systemError(error);
        return false;
    }
    const int renamed = how == Commit::NewOnly ? renameNoReplace(from.constData(), to.constData())
                                               : std::rename(from.constData(), to.constData());
    if (renamed != 0) {
        error_ = systemError(errno);
        return false;
    }
    releasePartialFile(path_);
    path_.clear();
    return true;
}

void ReplacementFile::reserve(qint64 size)
{
#ifdef FALLOC_FL_KEEP_SIZE
    if (fd_ >= 0 && size > 0)
        ::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, off_t(size));
#else
    Q_UNUSED(size)
#endif
}

bool ReplacementFile::closeHandle()
{
    // The descriptor is gone after close() whatever it returns; EINTR says nothing of the data.
    const bool closed = fd_ < 0 || ::close(fd_) == 0 || errno == EINTR;
    fd_ = -1;
    return closed;
}

void ReplacementFile::keep()
{
    closeHandle();
    if (!path_.isEmpty())
        releasePartialFile(path_);
    path_.clear();
}

void ReplacementFile::discard()
{
    closeHandle();
    if (path_.isEmpty())
        return;
    // Only the file this object created, by the name it was created under.
    ::unlink(QFile::encodeName(path_).constData());
    releasePartialFile(path_);
    path_.clear();
}
