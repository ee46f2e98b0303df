#ifndef KITWRIGHT_SINGLEINSTANCE_H
#define KITWRIGHT_SINGLEINSTANCE_H

// One window per data folder. The first start holds a lock file in the folder and listens on a
// local socket named after the folder; a later start with the same folder hands the files of
// its command line over that socket to the window that runs, and ends. Without this, the window
// closed last would write its lists over those of the other. A lock whose process has gone (a
// run that was killed) is taken over.

#include <QLockFile>
#include <QObject>
#include <QStringList>

class MainWindow;
class QLocalServer;

class InstanceLock {
public:
    enum class State {
        Held,          // this process holds the folder
        HeldElsewhere, // a process that still runs holds it
        Unavailable    // no lock file can be made there (a read-only folder, for one)
    };

    explicit InstanceLock(const QString &dataFolder);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting; a lock left by a process that no longer runs is removed
    // first. The lock goes with the object.
    State acquire();

private:
    QLockFile lock_;
};

// Listens for later starts with the same data folder; only the holder of the folder's lock
// may, since a socket that a killed run left is removed first.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(const QString &dataFolder, QObject *parent = nullptr);
    bool listen();

signals:
    // Emitted once the starting process has been told that its files were taken.
    void filesHandedOver(const QStringList &files);

private:
    void takeConnection();

    QLocalServer *server_;
    QString name_;
};

// The socket of the instance that holds dataFolder: a short name in the user's runtime folder.
QString instanceSocketName(const QString &dataFolder);

// Sends files to the instance that serves dataFolder; true once it has confirmed them. Waits at
// most timeoutMs, also for an instance that has only just started to listen.
bool handOverFiles(const QString &dataFolder, const QStringList &files, int timeoutMs);

// What a start does with its data folder: run, or leave it to the instance that has it.
enum class StartOutcome {
    Run,             // the lock is held (or cannot exist there): build the window
    HandedOver,      // another instance runs and has taken the files
    OtherUnreachable // another instance holds the lock but did not answer
};
StartOutcome claimDataFolder(InstanceLock &lock, const QString &dataFolder,
                             const QStringList &files, int timeoutMs = 10000);

// The message a start gets when another instance has its data folder, and its title.
QString alreadyRunningTitle();
QString alreadyRunningText();

// Lets window take the starts that server hands over: it comes to the front, says that it is
// already running and imports the files as the command line does. While a modal dialog is open
// (an Export under way, a message) they wait for it to close.
void receiveHandedOverStarts(InstanceServer &server, MainWindow &window);

// For the holder of the lock, at start: removes the temporary folders and the partial files that
// runs of this program which no longer exist left in the temporary location, the data folder,
// the documents folder and the folders exported to last.
void removeLeftoversOfEndedRuns(const QString &dataFolder);

#endif
