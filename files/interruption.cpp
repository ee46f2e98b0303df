/*
 * Keeps one process-wide registry of partial files, temporary folders and child processes, and
 * clears it away when a signal ends the run. The signal handler only passes the signal's number
 * through a pipe; a detached thread waiting at the other end does the clean-up, since locking and
 * allocating are not allowed inside a handler, and then ends the process. Runs that died without
 * this are dealt with later, by reading the process id back out of the names they left.
 */
#include "interruption.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Registry {
    std::mutex mutex;
    std::set<QString> files;
    std::set<QString> folders;
    std::set<qint64> children;
    bool ending = false;
};

Registry &registry()
{
    static Registry *r = new Registry; // never destroyed: the watcher may use it at exit
    return *r;
}

// [0] read by the watcher thread, [1] written by the handler.
int signalPipe[2] = {-1, -1};

extern "C" void onCleanupSignal(int signal)
{
    // The handler may interrupt code that has yet to look at errno after a failed call, so the
    // value is put back.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    const ssize_t written = ::write(signalPipe[1], &byte, 1);
    (void)written; // a full pipe already holds a signal being handled
    errno = saved;
}

// Asks a child to end, gives it a moment, then ends it for sure; the child is reaped here if
// nobody else has done so.
void stopChild(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), SIGTERM) != 0)
        return;
    // 200 polls of 10 ms give the child about two seconds. ECHILD means that it was already reaped
    // elsewhere.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        const pid_t done = ::waitpid(pid_t(pid), &status, WNOHANG);
        if (done == pid_t(pid) || (done < 0 && errno == ECHILD))
            return;
        ::usleep(10000);
    }
    ::kill(pid_t(pid), SIGKILL);
    ::waitpid(pid_t(pid), nullptr, 0);
}

void cleanUpAndEnd(int signal)
{
    Registry &r = registry();
    {
        // Held until all is removed: a registration waits, and a child registered after that finds
        // `ending` set. Children go first, as one still running could write into a folder being
        // removed.
        std::lock_guard<std::mutex> lock(r.mutex);
        r.ending = true;
        for (qint64 pid : r.children)
            stopChild(pid);
        for (const QString &file : r.files)
            ::unlink(QFile::encodeName(file).constData());
        for (const QString &folder : r.folders)
            QDir(folder).removeRecursively();
    }
    // With the default action back and the signal unblocked here, raise() ends the process by that
    // signal, which the parent can see in its status. The exit code is the fallback: 130 for
    // SIGINT, which is 2.
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

void watch()
{
    unsigned char byte = 0;
    for (;;) {
        const ssize_t n = ::read(signalPipe[0], &byte, 1);
        if (n == 1)
            cleanUpAndEnd(byte);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
    }
}

bool processAlive(qint64 pid)
{
    // Signal 0 only checks that the process exists; EPERM means that it does, under another user.
    return pid == ::getpid() || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The process id in a leftover's name: prefix + digits + "-" + six characters; 0 otherwise.
qint64 leftoverPid(const QString &name, const QString &prefix)
{
    if (!name.startsWith(prefix))
        return 0;
    // ".kitwright-1234-aB3xYz" has a prefix of 11 characters, its dash at 15 and a size of 22: 22
    // - 15 - 1 is 6, and the digits between give 1234.
    const int dash = name.indexOf(QLatin1Char('-'), prefix.size());
    if (dash < 0 || name.size() - dash - 1 != 6)
        return 0;
    bool ok = false;
    const qint64 pid = name.mid(prefix.size(), dash - prefix.size()).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

} // namespace

void registerPartialFile(const QString &path)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().files.insert(path);
}

void releasePartialFile(const QString &path)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().files.erase(path);
}

void registerTemporaryFolder(const QString &path)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().folders.insert(path);
}

void releaseTemporaryFolder(const QString &path)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().folders.erase(path);
}

void registerChildProcess(qint64 pid)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    if (registry().ending)
        stopChild(pid);
    else
        registry().children.insert(pid);
}

void releaseChildProcess(qint64 pid)
{
    // A pid kept here after its child was reaped could come to name another process, which the
    // clean-up would then signal.
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().children.erase(pid);
}

void endOnSignalsWithCleanup()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The pipe must exist before a handler can write to it. Without one, no handler is installed
    // and signals act as before.
    if (::pipe2(signalPipe, O_CLOEXEC) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    std::thread(watch).detach();
    for (int signal : kCleanupSignals) {
        struct sigaction previous {};
        if (::sigaction(signal, nullptr, &previous) == 0 && !(previous.sa_flags & SA_SIGINFO) &&
            previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = onCleanupSignal;
        sigemptyset(&action.sa_mask);
        // Restartable system calls in other code resume after the handler instead of failing with
        // EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

QString partialFilePrefix()
{
    // ReplacementFile has mkostemp add six characters to this, the form that leftoverPid accepts.
    return QStringLiteral(".kitwright-%1-").arg(::getpid());
}

QString temporaryFolderPrefix()
{
    return QStringLiteral("kitwright-%1-").arg(::getpid());
}

int removeStaleLeftovers(const QString &folder, bool partialFiles)
{
    const QString prefix =
        partialFiles ? QStringLiteral(".kitwright-") : QStringLiteral("kitwright-");
    const QByteArray bytePrefix = prefix.toLatin1();
    const QDir dir(folder);
    int removed = 0;
    // Read with readdir and matched on the name's bytes: the folder may be the system's
    // temporary folder, with thousands of entries of other programs, and every run of build
    // looks through it.
    DIR *stream = ::opendir(QFile::encodeName(folder).constData());
    if (!stream)
        return 0;
    // Names are gathered first, so that nothing is removed from the folder while it is being read.
    QStringList names;
    while (const dirent *entry = ::readdir(stream)) {
        if (std::strncmp(entry->d_name, bytePrefix.constData(), size_t(bytePrefix.size())) == 0)
            names.append(QFile::decodeName(entry->d_name));
    }
    ::closedir(stream);
    for (const QString &name : names) {
        const qint64 pid = leftoverPid(name, prefix);
        // This run's own files count as alive and stay.
        if (pid == 0 || processAlive(pid))
            continue;
        const QString path = dir.filePath(name);
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        // Only what this program makes: a regular file, or a folder, never a link to one.
        if (partialFiles && S_ISREG(status.st_mode) &&
            ::unlink(QFile::encodeName(path).constData()) == 0)
            ++removed;
        else if (!partialFiles && S_ISDIR(status.st_mode) && QDir(path).removeRecursively())
            ++removed;
    }
    return removed;
}
