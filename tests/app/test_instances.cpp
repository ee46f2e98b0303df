// One instance per data folder: the lock in the folder, the hand-over of a second start's files
// to the running window (a real second process of the built program), and the take-over of a
// folder whose holder was killed, with what the killed run left removed at the next start.
#include "contentfixture.h"
#include "interruption.h"
#include "libraryxml.h"
#include "recentplaces.h"
#include "singleinstance.h"
#include "windowfixture.h"

#include <QDialog>
#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

QProcessEnvironment programEnvironment(const QString &home, const QString &data,
                                       const QString &temp, const QString &runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("TMPDIR"), temp);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The documents folder is $HOME/Documents when no user-dirs file names another.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return env;
}

bool makePrivateFolder(const QString &path)
{
    return QDir().mkpath(path) &&
           QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The entries of a folder, hidden ones included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The temporary folder of the window of process pid, once it holds "play"; empty until then.
QString windowFolderOf(const QString &temp, qint64 pid)
{
    const QString prefix = QStringLiteral("kitwright-%1-").arg(pid);
    for (const QString &name : entries(temp)) {
        if (name.startsWith(prefix) && QFileInfo::exists(temp + '/' + name + "/play"))
            return temp + '/' + name;
    }
    return QString();
}

// The process id that the lock file names (its first line); 0 when there is none.
qint64 lockHolder(const QString &dataFolder)
{
    QFile lock(dataFolder + QStringLiteral("/kitwright.lock"));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return lock.readLine().trimmed().toLongLong();
}

} // namespace

class TestInstances : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void oneHolderPerFolder();
    void holderThatDoesNotAnswer();
    void secondStartHandsOverItsFiles();
    void handedOverFilesWaitForAnOpenDialog();
    void messageClaimingMoreFilesThanItHolds();
    void killedRunIsTakenOverAndCleanedUp();

private:
    QString runtime_;
};

void TestInstances::initTestCase()
{
    // The program's data folder, not one named after this test.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("kitwright"));
    QVERIFY(enterHome());
    // The window's socket and temporary folder, and those of the programs started here.
    runtime_ = home_.filePath(QStringLiteral("runtime"));
    QVERIFY(makePrivateFolder(runtime_));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_));
    const QString temp = home_.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temp));
    qputenv("TMPDIR", QFile::encodeName(temp));
}

void TestInstances::cleanup()
{
    closeWindow();
    clearLibraries();
}

void TestInstances::oneHolderPerFolder()
{
    const QString a = home_.filePath(QStringLiteral("a")), b = home_.filePath(QStringLiteral("b"));
    QVERIFY(QDir().mkpath(a) && QDir().mkpath(b));
    {
        InstanceLock first(a);
        QCOMPARE(first.acquire(), InstanceLock::State::Held);
        InstanceLock second(a);
        QCOMPARE(second.acquire(), InstanceLock::State::HeldElsewhere);
        InstanceLock other(b);
        QCOMPARE(other.acquire(), InstanceLock::State::Held);
    }
    // Released with its object.
    InstanceLock again(a);
    QCOMPARE(again.acquire(), InstanceLock::State::Held);
}

void TestInstances::holderThatDoesNotAnswer()
{
    const QString folder = home_.filePath(QStringLiteral("silent"));
    InstanceLock holder(folder);
    QCOMPARE(claimDataFolder(holder, folder, {}), StartOutcome::Run);
    QVERIFY(QDir(folder).exists());
    // The holder has the lock but nobody listens: the start must not hang, nor run.
    InstanceLock second(folder);
    QCOMPARE(claimDataFolder(second, folder, {QStringLiteral("/x/a.pcdx")}, 300),
             StartOutcome::OtherUnreachable);
}

void TestInstances::secondStartHandsOverItsFiles()
{
    const QString dataFolder = libraryFolder();
    QVERIFY(QDir().mkpath(dataFolder));
    // Saving collapses the blanks of a group name: a window closed by the second start would
    // show here.
    const QByteArray list = "<groups><group name=\"  My   Drums \"><sound><name>kick</name>"
                            "<file>/s/kick.wav</file></sound></group></groups>";
    QVERIFY(writeFile(libraryFilePath(QStringLiteral("soundlist.xml")), list));

    InstanceLock lock(dataFolder);
    QCOMPARE(claimDataFolder(lock, dataFolder, {}), StartOutcome::Run);
    InstanceServer server(dataFolder);
    QVERIFY(server.listen());
    QVERIFY(openWindow());
    receiveHandedOverStarts(server, w());
    const QString content = write(QStringLiteral("kits.pcdx"), fixture::sampleFile().build());

    QProcess second;
    second.setProcessEnvironment(programEnvironment(
        home_.path(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::tempPath(), runtime_));
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(KITWRIGHT_BINARY), {content});
    QVERIFY(second.waitForStarted());
    // The answer comes from this event loop.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QTRY_COMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents()[0].path, content);
    QVERIFY(!dialogs_->calls.isEmpty());
    QCOMPARE(dialogs_->calls[0].kind, QStringLiteral("information"));
    QCOMPARE(dialogs_->calls[0].title, QStringLiteral("Tip"));
    QCOMPARE(dialogs_->calls[0].text, QStringLiteral("Kitwright is already running."));
    // The second start made no window: the lists are as they were, and only this window's
    // temporary folder exists.
    QCOMPARE(readFile(libraryFilePath(QStringLiteral("soundlist.xml"))), list);
    QCOMPARE(entries(QDir::tempPath()), QStringList{QFileInfo(w().tempDirPath).fileName()});
}

// A start handed over while a modal dialog is open (an Export's progress, a message) changes
// nothing under it; the files are imported once it has closed.
void TestInstances::handedOverFilesWaitForAnOpenDialog()
{
    const QString dataFolder = libraryFolder();
    InstanceLock lock(dataFolder);
    QCOMPARE(claimDataFolder(lock, dataFolder, {}), StartOutcome::Run);
    InstanceServer server(dataFolder);
    QVERIFY(server.listen());
    QVERIFY(openWindow());
    receiveHandedOverStarts(server, w());
    const QString content = write(QStringLiteral("later.pcdx"), fixture::sampleFile().build());

    QDialog modal(&w());
    modal.setModal(true);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    QProcess second;
    second.setProcessEnvironment(programEnvironment(
        home_.path(), qEnvironmentVariable("XDG_DATA_HOME"), QDir::tempPath(), runtime_));
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(KITWRIGHT_BINARY), {content});
    QVERIFY(second.waitForStarted());
    // Answered at once, though the files wait.
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(second.exitCode(), 0);
    QTest::qWait(500);
    QVERIFY(dialogs_->calls.isEmpty());
    QVERIFY(w().importedContents().isEmpty());
    modal.close();
    QTRY_COMPARE(w().importedContents().size(), 1);
    QCOMPARE(dialogs_->calls.value(0).text, QStringLiteral("Kitwright is already running."));
}

// A message whose count of files is far more than its bytes could hold (another program on the
// socket, a damaged message) is refused without the space for that count being taken; the next
// start is still served.
void TestInstances::messageClaimingMoreFilesThanItHolds()
{
    const QString dataFolder = libraryFolder();
    QVERIFY(QDir().mkpath(dataFolder));
    InstanceServer server(dataFolder);
    QVERIFY(server.listen());
    QSignalSpy handed(&server, &InstanceServer::filesHandedOver);

    const auto send = [&](QLocalSocket &socket, quint32 count, const QStringList &files) {
        socket.connectToServer(instanceSocketName(dataFolder));
        if (!socket.waitForConnected(5000))
            return false;
        QByteArray message;
        QDataStream stream(&message, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_15);
        stream << count;
        for (const QString &file : files)
            stream << file;
        return socket.write(message) == message.size() && socket.waitForBytesWritten(5000);
    };
    QLocalSocket liar;
    QVERIFY(send(liar, 0x20000000, {QStringLiteral("/x/a.pcdx")}));
    QTRY_COMPARE(liar.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(liar.bytesAvailable(), 0);
    QCOMPARE(handed.count(), 0);

    const QStringList files{QStringLiteral("/x/b.pcdx")};
    QLocalSocket next;
    QVERIFY(send(next, quint32(files.size()), files));
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed.at(0).at(0).toStringList(), files);
}

void TestInstances::killedRunIsTakenOverAndCleanedUp()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString data = root.filePath(QStringLiteral("data"));
    const QString temp = root.filePath(QStringLiteral("tmp"));
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString folder = data + QStringLiteral("/kitwright");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(temp) && makePrivateFolder(runtime));
    const QProcessEnvironment env = programEnvironment(root.path(), data, temp, runtime);

    QProcess killed;
    killed.setProcessEnvironment(env);
    killed.setProcessChannelMode(QProcess::ForwardedChannels);
    killed.start(QStringLiteral(KITWRIGHT_BINARY), QStringList());
    QVERIFY(killed.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!windowFolderOf(temp, killed.processId()).isEmpty(), 30000);
    const QString killedFolder = windowFolderOf(temp, killed.processId());
    QCOMPARE(lockHolder(folder), killed.processId());
    // A new list file it was writing, and one of a process that still runs (this one).
    const QString killedPartial =
        folder + QStringLiteral("/.kitwright-%1-a1b2c3").arg(killed.processId());
    const QString livePartial = folder + '/' + partialFilePrefix() + QStringLiteral("d4e5f6");
    QVERIFY(writeFile(killedPartial, "half") && writeFile(livePartial, "busy"));
    // An Export it was writing into the documents folder.
    const QString documents = root.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
    const QString killedExport =
        documents + QStringLiteral("/.kitwright-%1-g7h8i9").arg(killed.processId());
    QVERIFY(writeFile(killedExport, "half a content file"));
    // And one into the folder it exported to last.
    const QString exports = root.filePath(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(exports));
    RecentPlaces(root.filePath(QStringLiteral("config/kitwright/kitwright.conf")))
        .setLastExportPath(exports + QStringLiteral("/pad-content.pcdx"));
    const QString killedLastExport =
        exports + QStringLiteral("/.kitwright-%1-j1k2l3").arg(killed.processId());
    QVERIFY(writeFile(killedLastExport, "half a content file"));
    QVERIFY(::kill(pid_t(killed.processId()), SIGKILL) == 0);
    QVERIFY(killed.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(killedFolder));
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/kitwright.lock")));

    QProcess next;
    next.setProcessEnvironment(env);
    next.setProcessChannelMode(QProcess::ForwardedChannels);
    next.start(QStringLiteral(KITWRIGHT_BINARY), QStringList());
    QVERIFY(next.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(!windowFolderOf(temp, next.processId()).isEmpty() ||
                                 next.state() == QProcess::NotRunning,
                             30000);
    QCOMPARE(next.state(), QProcess::Running);
    QCOMPARE(lockHolder(folder), next.processId());
    QVERIFY(!QFileInfo::exists(killedFolder));
    QVERIFY(!QFileInfo::exists(killedPartial));
    QVERIFY(QFileInfo::exists(livePartial));
    QVERIFY(!QFileInfo::exists(killedExport));
    QVERIFY(!QFileInfo::exists(killedLastExport));
    QCOMPARE(entries(temp),
             QStringList{QFileInfo(windowFolderOf(temp, next.processId())).fileName()});

    QVERIFY(::kill(pid_t(next.processId()), SIGTERM) == 0);
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitStatus(), QProcess::NormalExit);
    QCOMPARE(next.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/kitwright.lock")));
    QVERIFY(entries(temp).isEmpty());
    QVERIFY(entries(runtime).isEmpty());
}

QTEST_MAIN(TestInstances)
#include "test_instances.moc"
