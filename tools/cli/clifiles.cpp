#include "clifiles.h"

#include "contentopen.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkHops = 40;
const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kCleanupSignalCount = int(sizeof kCleanupSignals / sizeof kCleanupSignals[0]);

// The partial file that a signal handler removes; set and cleared with the signals blocked.
char gPartialPath[4096];
volatile sig_atomic_t gPartialSet = 0;
struct sigaction gPreviousActions[kCleanupSignalCount];
bool gHandlersInstalled[kCleanupSignalCount];

void removePartialOnSignal(int signal)
{
    if (gPartialSet)
        unlink(gPartialPath);
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Blocks the cleanup signals while it lives.
class SignalBlock {
public:
    SignalBlock()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kCleanupSignals)
            sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &previous);
    }
    ~SignalBlock() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
    SignalBlock(const SignalBlock &) = delete;
    SignalBlock &operator=(const SignalBlock &) = delete;

private:
    sigset_t previous;
};

void installHandlers()
{
    for (int i = 0; i < kCleanupSignalCount; ++i) {
        gHandlersInstalled[i] = false;
        if (sigaction(kCleanupSignals[i], nullptr, &gPreviousActions[i]) != 0)
            continue;
        // A signal the caller ignores (nohup, a background job) stays ignored.
        if (!(gPreviousActions[i].sa_flags & SA_SIGINFO) &&
            gPreviousActions[i].sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = removePartialOnSignal;
        sigemptyset(&action.sa_mask);
        gHandlersInstalled[i] = sigaction(kCleanupSignals[i], &action, nullptr) == 0;
    }
}

void restoreHandlers()
{
    for (int i = 0; i < kCleanupSignalCount; ++i) {
        if (gHandlersInstalled[i])
            sigaction(kCleanupSignals[i], &gPreviousActions[i], nullptr);
        gHandlersInstalled[i] = false;
    }
}

mode_t currentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

QByteArray directoryOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArray(".");
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

OutputTarget resolveOutputTarget(const QString &path)
{
    OutputTarget target{path, false, 0, QString()};
    QByteArray current = QFile::encodeName(path);
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat status {};
        if (lstat(current.constData(), &status) != 0) {
            if (errno == ENOENT) {
                target.path = QFile::decodeName(current);
                target.mode = mode_t(0666) & ~currentUmask();
            } else {
                target.refusal = QString::fromLocal8Bit(std::strerror(errno));
            }
            return target;
        }
        if (S_ISLNK(status.st_mode)) {
            char link[4096];
            const ssize_t length = readlink(current.constData(), link, sizeof link);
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
            target.refusal = nonRegularKind(target.path) + QStringLiteral(", not a regular file");
            return target;
        }
        target.exists = true;
        target.mode = status.st_mode & 07777;
        return target;
    }
    target.refusal = QStringLiteral("too many levels of symbolic links");
    return target;
}

PartialOutput::PartialOutput(const OutputTarget &target) : target(target) {}

PartialOutput::~PartialOutput()
{
    discard();
}

bool PartialOutput::create()
{
    discard();
    QByteArray pattern =
        directoryOf(QFile::encodeName(target.path)) + QByteArrayLiteral("/.kitwright-XXXXXX");
    if (size_t(pattern.size()) >= sizeof gPartialPath)
        return false;
    const SignalBlock block;
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        return false;
    close(descriptor);
    std::memcpy(gPartialPath, pattern.constData(), size_t(pattern.size()) + 1);
    gPartialSet = 1;
    installHandlers();
    partialPath = QFile::decodeName(pattern);
    return true;
}

bool PartialOutput::commit()
{
    if (partialPath.isEmpty())
        return false;
    const QByteArray from = QFile::encodeName(partialPath);
    const QByteArray to = QFile::encodeName(target.path);
    if (chmod(from.constData(), target.mode) != 0 ||
        std::rename(from.constData(), to.constData()) != 0) {
        discard();
        return false;
    }
    const SignalBlock block;
    gPartialSet = 0;
    restoreHandlers();
    partialPath.clear();
    return true;
}

void PartialOutput::discard()
{
    if (partialPath.isEmpty())
        return;
    const SignalBlock block;
    unlink(QFile::encodeName(partialPath).constData());
    gPartialSet = 0;
    restoreHandlers();
    partialPath.clear();
}
