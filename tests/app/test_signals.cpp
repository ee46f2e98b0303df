// The real program ended by a signal: SIGTERM, SIGINT and SIGHUP close the window as the user's
// close does, so the lists are saved and the temporary folder goes. The program is run from a
// copy under another file name, so its data folder must not follow the executable's name.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestSignals : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void closesAsTheUserDoes_data();
    void closesAsTheUserDoes();

private:
    QTemporaryDir binDir_;
    QString program_;
};

void TestSignals::initTestCase()
{
    QVERIFY(binDir_.isValid());
    program_ = binDir_.filePath(QStringLiteral("renamed-pad-editor"));
    QVERIFY(QFile::copy(QStringLiteral(KITWRIGHT_BINARY), program_));
    QVERIFY(QFile::setPermissions(program_, QFile::ReadOwner | QFile::ExeOwner));
}

void TestSignals::closesAsTheUserDoes_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestSignals::closesAsTheUserDoes()
{
    QFETCH(int, signal);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString data = root.filePath(QStringLiteral("data"));
    const QString temp = root.filePath(QStringLiteral("tmp"));
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    const QString folder = data + QStringLiteral("/kitwright");
    QVERIFY(QDir().mkpath(folder) && QDir().mkpath(temp) && QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Saving collapses the blanks of a group name: the file shows that it was written.
    {
        QFile list(folder + QStringLiteral("/soundlist.xml"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("<groups><group name=\"  My   Drums \"><sound><name>kick</name>"
                   "<file>/s/kick.wav</file></sound></group></groups>");
    }

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), root.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.insert(QStringLiteral("TMPDIR"), temp); // holds the program's temporary folder only
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program_, QStringList());
    QVERIFY(process.waitForStarted());

    // The window is up once its temporary folder holds "play".
    QDir tempDir(temp);
    QTRY_VERIFY_WITH_TIMEOUT(
        !tempDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty() &&
            QFileInfo::exists(tempDir.filePath(
                tempDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).first() + "/play")),
        30000);
    QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);

    QFile sound(folder + QStringLiteral("/soundlist.xml"));
    QVERIFY(sound.open(QIODevice::ReadOnly));
    QVERIFY2(sound.readAll().contains("<group name=\"My Drums\">"), "the sound list was not saved");
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("/midilist.xml")));
    QVERIFY(tempDir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TestSignals)
#include "test_signals.moc"
