// Which preparation a library sound gets: the library's set in the settings, the groups' own in
// their file beside the list files.
#include "soundpreparation.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

SoundPreparation preparation(bool trim, int db, bool normalize)
{
    SoundPreparation p;
    p.trimStart = trim;
    p.thresholdDb = db;
    p.normalize = normalize;
    return p;
}

} // namespace

// The cases share one temporary folder for group files and one QSettings store. Qt Test runs the
// slots in order of declaration, and librarySetInTheSettings() needs a store that nothing has
// written to since initTestCase() cleared it, so a new case that writes settings has to clear them
// again.
class TestSoundPreparation : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The settings go to a folder of the test's own, never to the user's.
        QStandardPaths::setTestModeEnabled(true);
        // A run that was cut short may have left values behind, and librarySetInTheSettings()
        // expects the defaults first.
        QSettings().clear();
    }
    void cleanupTestCase() { QSettings().clear(); }

    void groupOverridesTheLibrary()
    {
        // The second string of each pair is the key that is looked up; "k" and "k2" are two
        // entries with one path.
        const LibraryList list{
            {QStringLiteral("Kicks"), {{QStringLiteral("k"), QStringLiteral("/s/kick.wav")}}},
            {QStringLiteral("Loops"),
             {{QStringLiteral("l"), QStringLiteral("/s/loop.wav")},
              {QStringLiteral("k2"), QStringLiteral("/s/kick.wav")}}},
            {QStringLiteral("Snares"), {{QStringLiteral("s"), QStringLiteral("/s/snare.wav")}}}};
        // The three sets differ from each other, so a lookup that picks the wrong one cannot pass
        // by chance.
        const SoundPreparation library = preparation(true, -50, true);
        const SoundPreparation kicks = preparation(true, -30, false);
        const SoundPreparation loops = preparation(false, -50, false);
        const GroupPreparations groups{{QStringLiteral("Kicks"), kicks},
                                       {QStringLiteral("Loops"), loops}};
        QVERIFY(preparationForKey(QStringLiteral("/s/loop.wav"), list, library, groups) == loops);
        // A sound in two groups takes the first group's.
        QVERIFY(preparationForKey(QStringLiteral("/s/kick.wav"), list, library, groups) == kicks);
        // Snares is in the list but has no set of its own, and other.wav below is in no group;
        // both fall back to the library's set.
        QVERIFY(preparationForKey(QStringLiteral("/s/snare.wav"), list, library, groups) ==
                library);
        QVERIFY(preparationForKey(QStringLiteral("/s/other.wav"), list, library, groups) ==
                library);
    }

    void groupFileRoundTrip()
    {
        // The folder "sub" does not exist yet, so the write succeeds only if it makes the folder
        // too.
        const QString path = dir.filePath(QStringLiteral("sub/soundprepare.json"));
        // The second name holds a non-ASCII character and quotation marks, which JSON has to
        // escape, and -90 is the lowest threshold that a group file may hold.
        const GroupPreparations groups{
            {QStringLiteral("Kicks"), preparation(true, -30, false)},
            {QString::fromUtf8("鼓 \"x\""), preparation(false, -90, true)}};
        QString error;
        QVERIFY2(writeGroupPreparations(path, groups, &error), qPrintable(error));
        GroupPreparations back;
        QVERIFY(readGroupPreparations(path, back, &error));
        QCOMPARE(back.keys(), groups.keys());
        for (const QString &name : groups.keys())
            QVERIFY(back.value(name) == groups.value(name));
        // No groups left: no file.
        QVERIFY(writeGroupPreparations(path, {}, &error));
        QVERIFY(!QFile::exists(path));
        // A missing file means no groups and is no error. The map still holds the two groups read
        // before, so the read has to empty it.
        QVERIFY(readGroupPreparations(path, back, &error));
        QVERIFY(back.isEmpty());
    }

    void unreadableGroupFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("not JSON") << QByteArray("{\"groups\": [") << QString();
        QTest::newRow("no groups") << QByteArray("{\"kits\": []}") << "groups: not a list";
        QTest::newRow("entry without name") << QByteArray(R"({"groups": [{"prepare": {}}]})")
                                            << R"(groups[0]: not {"name": ..., "prepare": {...}})";
        QTest::newRow("bad field")
            << QByteArray(R"({"groups": [{"name": "A", "prepare": {"thresholdDb": 0}}]})")
            << "groups[0].prepare.thresholdDb: not a whole number from -90 to -10";
    }

    void unreadableGroupFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString path = dir.filePath(QStringLiteral("bad.json"));
        QVERIFY(writeFile(path, bytes));
        // Starting with a group in the map shows that a failed read empties it and does not leave
        // the old groups standing.
        GroupPreparations groups{{QStringLiteral("old"), SoundPreparation()}};
        QString reason;
        QVERIFY(!readGroupPreparations(path, groups, &reason));
        QVERIFY(groups.isEmpty());
        QVERIFY(!reason.isEmpty());
        // The row "not JSON" gives no expected text: a reason is still required, but its wording
        // is left open.
        if (!error.isEmpty())
            QCOMPARE(reason, error);
        QCOMPARE(readFile(path), bytes);
    }

    void librarySetInTheSettings()
    {
        QVERIFY(readLibraryPreparation() == SoundPreparation());
        QVERIFY(!readLibraryPreparation().isActive());
        writeLibraryPreparation(preparation(true, -42, true));
        QVERIFY(readLibraryPreparation() == preparation(true, -42, true));
        // A threshold out of range is brought into it.
        QSettings().setValue(QStringLiteral("prepare/thresholdDb"), -300);
        // The value went in past writeLibraryPreparation(), so it is the reading side that turns
        // -300 into the minimum. A group file with a threshold out of range, such as the 0 above,
        // is refused instead.
        QCOMPARE(readLibraryPreparation().thresholdDb, kMinThresholdDb);
    }
};

QTEST_GUILESS_MAIN(TestSoundPreparation)
#include "test_soundpreparation.moc"
