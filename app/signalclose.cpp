#include "signalclose.h"

#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] is written by the handler, [1] read by the event loop.
int signalFds[2] = {-1, -1};

// Async-signal-safe: one write of one byte, errno kept.
extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    const ssize_t written = ::write(signalFds[0], &byte, 1);
    (void)written; // a full socket already holds a pending close
    errno = saved;
}

} // namespace

SignalClose::SignalClose(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalFds) != 0) {
        qWarning("Signals will end the program without saving: no socket pair");
        signalFds[0] = signalFds[1] = -1;
        return;
    }
    // The handler must never block; the reader never waits either.
    for (int fd : signalFds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(signalFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::readSignals);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

SignalClose::~SignalClose()
{
    if (signalFds[0] < 0)
        return;
    for (int signal : kSignals)
        std::signal(signal, SIG_DFL);
    delete notifier_;
    ::close(signalFds[0]);
    ::close(signalFds[1]);
    signalFds[0] = signalFds[1] = -1;
}

void SignalClose::setWindow(QWidget *window)
{
    window_ = window;
    // Closed from the event loop, once the window has been shown.
    if (pending_)
        QMetaObject::invokeMethod(this, &SignalClose::closeWindow, Qt::QueuedConnection);
}

void SignalClose::readSignals()
{
    unsigned char bytes[16];
    while (::read(signalFds[1], bytes, sizeof bytes) > 0) {
    }
    pending_ = true;
    closeWindow();
}

void SignalClose::closeWindow()
{
    if (!window_)
        return;
    pending_ = false;
    window_->close();
}
