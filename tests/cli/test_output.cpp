// The file kitwright-cli build and midi write: a link at the output is written through, a
// replaced file keeps its owner, and an interrupted build leaves nothing of its own behind:
// no partial file, no temporary folder, no ffmpeg still running.
#include "clirun.h"
#include "contentfixture.h"
#include "contentverify.h"
#include "generationfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace genfixture;

class TestCliOutput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void buildWritesThroughLink();
    void replacedFileKeepsOwner_data();
    void replacedFileKeepsOwner();
    void interruptedBuildLeavesNothing_data();
    void interruptedBuildLeavesNothing();
    void killedBuildIsClearedByTheNextRun();
    void interruptedExportLeavesNothing_data();
    void interruptedExportLeavesNothing();

private:
    QTemporaryDir dir_;
    QString slowFfmpegDir_;
};

namespace {

// The processes whose parent is pid, from /proc.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const qint64 candidate = name.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(candidate));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // "pid (comm) state ppid ...": the command may hold spaces and parentheses.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid)
            children.append(candidate);
    }
    return children;
}

bool alive(qint64 pid)
{
    return ::kill(pid_t(pid), 0) == 0;
}

// Waits (a bounded number of checks) for a condition that a running program brings about.
template <typename Condition> bool eventually(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return false;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

qint64 ownerOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_uid) : -1;
}

qint64 groupOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? qint64(status.st_gid) : -1;
}

} // namespace

void TestCliOutput::initTestCase()
{
    QVERIFY(dir_.isValid());
    writeFile(dir_.filePath("kick.wav"), wavFile(4800, 1));
    // Twenty seconds of sound, converted by the real ffmpeg at the pace of playback, so that
    // a build is still converting when the test interrupts it.
    writeFile(dir_.filePath("long.wav"), wavFile(48000 * 20, 2));
    writeFile(dir_.filePath("quick.json"),
              R"({"kits": [{"name": "A", "inputs": {"1": {"sound1": "kick.wav"}}}]})");
    writeFile(dir_.filePath("slow.json"),
              R"({"kits": [{"name": "A", "inputs": {"1": {"sound1": "long.wav"}}}]})");
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY(!ffmpeg.isEmpty());
    slowFfmpegDir_ = dir_.filePath("slow-ffmpeg");
    QVERIFY(QDir().mkpath(slowFfmpegDir_));
    const QString script = slowFfmpegDir_ + QStringLiteral("/ffmpeg");
    writeFile(script, "#!/bin/sh\nexec " + QFile::encodeName(ffmpeg) + " -re \"$@\"\n");
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestCliOutput::buildWritesThroughLink()
{
    QTemporaryDir out;
    const QString real = out.filePath("real.pcdx");
    const QString link = out.filePath("link.pcdx");
    writeFile(real, "the old file");
    QVERIFY(QFile::link(QStringLiteral("real.pcdx"), link));
    const CliRun run = runCli({"build", dir_.filePath("quick.json"), link});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    QVERIFY(verifyContentFile(real));
    QCOMPARE(entries(out.path()), (QStringList{"link.pcdx", "real.pcdx"}));
}

void TestCliOutput::replacedFileKeepsOwner_data()
{
    QTest::addColumn<QStringList>("args"); // the output is appended
    QTest::newRow("build") << QStringList{"build", dir_.filePath("quick.json")};
    const QString song = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) +
                         QStringLiteral("/midi/jazz__test-2-tracks-type-1.mid");
    QTest::newRow("midi") << QStringList{"midi", song};
}

void TestCliOutput::replacedFileKeepsOwner()
{
    QFETCH(QStringList, args);
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir out;
    const QString target = out.filePath("theirs");
    writeFile(target, "another user's file");
    constexpr uid_t kOther = 4321;
    constexpr gid_t kOtherGroup = 4322;
    QCOMPARE(::chown(QFile::encodeName(target).constData(), kOther, kOtherGroup), 0);
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    const CliRun run = runCli(args << target);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(readFile(target) != QByteArray("another user's file"));
    QCOMPARE(ownerOf(target), qint64(kOther));
    QCOMPARE(groupOf(target), qint64(kOtherGroup));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(entries(out.path()), QStringList{"theirs"});
}

void TestCliOutput::interruptedBuildLeavesNothing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("existing");
    QTest::newRow("SIGTERM, new file") << int(SIGTERM) << false;
    QTest::newRow("SIGINT, new file") << int(SIGINT) << false;
    QTest::newRow("SIGTERM, existing file") << int(SIGTERM) << true;
    QTest::newRow("SIGINT, existing file") << int(SIGINT) << true;
}

void TestCliOutput::interruptedBuildLeavesNothing()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, existing);
    QTemporaryDir out;
    QTemporaryDir temp;
    const QString target = out.filePath("out.pcdx");
    if (existing)
        writeFile(target, "the user's file");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", slowFfmpegDir_ + QLatin1Char(':') + env.value("PATH"));
    env.insert("TMPDIR", temp.path());

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KW_CLI_PATH), {"build", dir_.filePath("slow.json"), target});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    // Mid-run, once the sounds are checked: ffmpeg converts, the new file waits beside the
    // target, the sounds' folder exists.
    const QString prefix = QStringLiteral(".kitwright-%1-").arg(pid);
    QList<qint64> children;
    QVERIFY(eventually([&] {
        children = childrenOf(pid);
        return !children.isEmpty() &&
               !QDir(out.path()).entryList({prefix + '*'}, QDir::Files | QDir::Hidden).isEmpty();
    }));
    children = childrenOf(pid);
    QCOMPARE(QDir(out.path()).entryList({prefix + '*'}, QDir::Files | QDir::Hidden).size(), 1);
    QCOMPARE(entries(temp.path()).size(), 1);
    QVERIFY(entries(temp.path()).first().startsWith(QStringLiteral("kitwright-%1-").arg(pid)));

    QCOMPARE(::kill(pid_t(pid), signalNumber), 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    for (qint64 child : children)
        QVERIFY2(!alive(child), "ffmpeg still runs");
    QCOMPARE(entries(out.path()), existing ? QStringList{"out.pcdx"} : QStringList());
    if (existing)
        QCOMPARE(readFile(target), QByteArray("the user's file"));
    QCOMPARE(entries(temp.path()), QStringList());
}

void TestCliOutput::killedBuildIsClearedByTheNextRun()
{
    QTemporaryDir out;
    QTemporaryDir temp;
    const QString target = out.filePath("out.pcdx");
    writeFile(target, "the user's file");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", slowFfmpegDir_ + QLatin1Char(':') + env.value("PATH"));
    env.insert("TMPDIR", temp.path());
    // A leftover-like name of a process that is alive (this one) stays.
    const QString living = QStringLiteral(".kitwright-%1-abcdef").arg(::getpid());
    writeFile(out.filePath(living), "not stale");

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KW_CLI_PATH), {"build", dir_.filePath("slow.json"), target});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    // Killed while ffmpeg converts, after the sounds were checked.
    QList<qint64> children;
    QVERIFY(eventually([&] {
        children = childrenOf(pid);
        return !children.isEmpty() && entries(out.path()).size() == 3;
    }));
    children = childrenOf(pid);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QVERIFY(process.waitForFinished(30000));
    // Nothing could run at a SIGKILL: the orphaned ffmpeg is ended here.
    for (qint64 child : children)
        ::kill(pid_t(child), SIGKILL);
    QVERIFY(eventually([&] { return !alive(pid); }));
    QCOMPARE(entries(out.path()).size(), 3);
    QCOMPARE(entries(temp.path()).size(), 1);

    QProcessEnvironment quick = env;
    quick.remove("PATH");
    quick.insert("PATH", QProcessEnvironment::systemEnvironment().value("PATH"));
    const CliRun run = runExecutable(QStringLiteral(KW_CLI_PATH),
                                     {"build", dir_.filePath("quick.json"), target}, quick);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(verifyContentFile(target));
    QCOMPARE(entries(out.path()), (QStringList{living, "out.pcdx"}));
    QCOMPARE(entries(temp.path()), QStringList());
}

int runOutputTests(int argc, char **argv)
{
    TestCliOutput test;
    return QTest::qExec(&test, argc, argv);
}

void TestCliOutput::interruptedExportLeavesNothing_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

// An export cut short leaves no WAV under the item's name, so the next export writes that name
// again instead of a "~1" beside a cut file.
void TestCliOutput::interruptedExportLeavesNothing()
{
    QFETCH(int, signalNumber);
    // One stored sound of 3 GiB, the last bytes of a sparse file: copying it out takes long
    // enough to be interrupted, and the file itself costs no disk space.
    fixture::File file;
    file.sounds = {{"long", QByteArray(16, '\0')}};
    const QByteArray bytes = file.build();
    const quint32 length = 3u << 30;
    QByteArray head = bytes.left(int(file.sounAt) + 16 + 40);
    const auto putLe32 = [&head](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            head[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    putLe32(int(file.sounAt) + 4, 16 + 40 + length); // the SOUN chunk's length
    putLe32(int(file.sounAt) + 16 + 24, length);     // the entry's data length
    QTemporaryDir work;
    const QString pcdx = work.filePath("long.pcdx");
    {
        QFile out(pcdx);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(head), qint64(head.size()));
        QVERIFY(out.resize(qint64(head.size()) + length));
    }
    const QString folder = work.filePath("out");
    QVERIFY(QDir().mkpath(folder));

    QProcess process;
    process.start(QStringLiteral(KW_CLI_PATH), {"export", pcdx, folder, "--sounds"});
    QVERIFY(process.waitForStarted());
    const qint64 pid = process.processId();
    const QString prefix = QStringLiteral(".kitwright-%1-").arg(pid);
    QVERIFY(eventually([&] {
        return !QDir(folder).entryList({prefix + '*'}, QDir::Files | QDir::Hidden).isEmpty();
    }));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("long.wav")));
    QCOMPARE(::kill(pid_t(pid), signalNumber), 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(entries(folder), QStringList());
}

#include "test_output.moc"
