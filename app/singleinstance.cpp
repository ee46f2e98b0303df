#include "singleinstance.h"

#include "commandline.h"
#include "interruption.h"
#include "mainwindow.h"
#include "recentplaces.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

const char kLockFileName[] = "kitwright.lock";
// The answer of the running instance once it has read the files.
const char kTaken = 'k';
// More than any list of paths a command line can hold.
const qint64 kMaxMessageSize = 4 * 1024 * 1024;

QDataStream &versioned(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_15);
    return stream;
}

// Shows the message and imports the files once no modal dialog is open.
void deliverStart(const QPointer<MainWindow> &window, const QStringList &files)
{
    if (!window)
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(250, window, [window, files] { deliverStart(window, files); });
        return;
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    window->dialogs().information(alreadyRunningTitle(), alreadyRunningText());
    openCommandLineFiles(*window, files);
}

} // namespace

InstanceLock::InstanceLock(const QString &dataFolder)
    : lock_(QDir(dataFolder).filePath(QLatin1String(kLockFileName)))
{
    // Only a lock whose process is gone is stale, however old it is.
    lock_.setStaleLockTime(0);
}

InstanceLock::State InstanceLock::acquire()
{
    if (lock_.tryLock(0))
        return State::Held;
    return lock_.error() == QLockFile::LockFailedError ? State::HeldElsewhere : State::Unavailable;
}

InstanceServer::InstanceServer(const QString &dataFolder, QObject *parent)
    : QObject(parent), server_(new QLocalServer(this)), name_(instanceSocketName(dataFolder))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::takeConnection);
}

bool InstanceServer::listen()
{
    QLocalServer::removeServer(name_);
    return server_->listen(name_);
}

void InstanceServer::takeConnection()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxMessageSize) {
                socket->abort();
                return;
            }
            QDataStream stream(socket);
            versioned(stream).startTransaction();
            // Read as QDataStream writes a QStringList, but without reserving room for the
            // count first: the count comes from another process and may claim far more
            // entries than a message can hold.
            quint32 count = 0;
            stream >> count;
            if (stream.status() == QDataStream::Ok && count > kMaxMessageSize / 4) {
                socket->abort();
                return;
            }
            QStringList files;
            for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
                QString file;
                stream >> file;
                files.append(file);
            }
            if (!stream.commitTransaction())
                return; // the rest is still on its way
            socket->write(&kTaken, 1);
            socket->flush();
            socket->disconnectFromServer();
            // Handled from the event loop, after this socket's work is done.
            QMetaObject::invokeMethod(
                this, [this, files] { emit filesHandedOver(files); }, Qt::QueuedConnection);
        });
    }
}

QString instanceSocketName(const QString &dataFolder)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray hash =
        QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QDir(folder).filePath(QStringLiteral("kitwright-instance-") + QString::fromLatin1(hash));
}

bool handOverFiles(const QString &dataFolder, const QStringList &files, int timeoutMs)
{
    const QString name = instanceSocketName(dataFolder);
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // An instance that has just taken the lock may not listen yet.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    QByteArray message;
    {
        QDataStream stream(&message, QIODevice::WriteOnly);
        versioned(stream) << files;
    }
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == kTaken;
}

StartOutcome claimDataFolder(InstanceLock &lock, const QString &dataFolder,
                             const QStringList &files, int timeoutMs)
{
    QDir().mkpath(dataFolder);
    switch (lock.acquire()) {
    case InstanceLock::State::Held:
        return StartOutcome::Run;
    case InstanceLock::State::Unavailable:
        // Saving the lists there will fail and say so; nothing to guard.
        qWarning("No lock file can be made in %s", qPrintable(dataFolder));
        return StartOutcome::Run;
    case InstanceLock::State::HeldElsewhere:
        break;
    }
    return handOverFiles(dataFolder, files, timeoutMs) ? StartOutcome::HandedOver
                                                       : StartOutcome::OtherUnreachable;
}

QString alreadyRunningTitle()
{
    return MainWindow::tr("Tip");
}

QString alreadyRunningText()
{
    return MainWindow::tr("Kitwright is already running.");
}

void receiveHandedOverStarts(InstanceServer &server, MainWindow &window)
{
    const QPointer<MainWindow> target(&window);
    QObject::connect(&server, &InstanceServer::filesHandedOver, &window,
                     [target](const QStringList &files) { deliverStart(target, files); });
}

void removeLeftoversOfEndedRuns(const QString &dataFolder)
{
    removeStaleLeftovers(QDir::tempPath(), false);
    removeStaleLeftovers(dataFolder, true);
    // Where the exports went last and where Export suggests to write; other folders are swept
    // when the next file goes there.
    const RecentPlaces places;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QStringList folders{documents, places.folder(Place::Export), places.folder(Place::ExportSound)};
    if (!places.lastExportPath().isEmpty())
        folders << QFileInfo(places.lastExportPath()).path();
    folders.removeAll(QString());
    folders.removeDuplicates();
    for (const QString &folder : folders)
        removeStaleLeftovers(folder, true);
}
