// Drum kits in the real window: chosen in the sound list's add dialog, the group, the "Make a
// kit" question, the kit list at its limit, refused archives, and Export of the kit made,
// with ffmpeg converting for real.
#include "contentreader.h"
#include "kitcode.h"
#include "libraryxml.h"
#include "storeditem.h"
#include "tararchive.h"
#include "windowfixture.h"

#include <QLabel>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>

namespace {

QString dataPath(const QString &relative)
{
    return qEnvironmentVariable("KW_TESTDATA") + QStringLiteral("/drumkits/") + relative;
}

// The sample as ffmpeg converts it on its own: mono, 48 kHz, signed 16-bit little-endian.
QByteArray ffmpegPcm(const QString &sample)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", sample, "-ar", "48000",
                                            "-ac", "1", "-f", "s16le", "-"});
    ffmpeg.waitForFinished(-1);
    return ffmpeg.readAllStandardOutput();
}

QByteArray bytesAt(const StoredItemLocation &location)
{
    QFile file(location.path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(location.offset)))
        return QByteArray();
    return file.read(location.length);
}

} // namespace

class TestAppDrumkits : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addMakeAKitThenExport();
    void archiveWithTheKitListFull();
    void refusedArchiveLeavesNothing();
    void samplePathTheListCannotHold();

private:
    // Makes a group and chooses path in its add dialog, answering the question with answer.
    void addThroughTheDialog(const QString &path, QMessageBox::StandardButton answer);
    QStringList calls() const;
};

void TestAppDrumkits::initTestCase()
{
    QVERIFY(enterHome());
}

void TestAppDrumkits::init()
{
    clearLibraries();
    // The data folder of this test program: the lists and the extracted kits of earlier tests.
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QVERIFY(openWindow());
}

void TestAppDrumkits::cleanup()
{
    closeWindow();
}

void TestAppDrumkits::addThroughTheDialog(const QString &path, QMessageBox::StandardButton answer)
{
    dialogs_->textAnswers.enqueue(QStringLiteral("Drums"));
    dialogs_->fileAnswers.enqueue({path});
    dialogs_->buttonAnswers.enqueue(answer);
    click("btSoundAdd");
}

QStringList TestAppDrumkits::calls() const
{
    QStringList lines;
    for (const ScriptedDialogs::Call &c : dialogs_->calls)
        lines << c.kind + "|" + c.title + "|" + c.text;
    return lines;
}

void TestAppDrumkits::addMakeAKitThenExport()
{
    addThroughTheDialog(dataPath("sfz-808/kit.sfz"), QMessageBox::Yes);
    QCOMPARE(calls(),
             (QStringList{"getText|Create a new group|Please enter name for the group",
                          "openFiles|Select file to add|All sound files(*.wav *.ape *.flac "
                          "*.mp3 *.wma *.aac *.aa3 *.ogg drumkit.xml *.h2drumkit *.sfz "
                          "*.pcdx);;Sound Files(*.wav *.ape *.flac);;Sound "
                          "Files(*.mp3 *.wma *.aac *.aa3 *.ogg);;Drum kits(drumkit.xml "
                          "*.h2drumkit *.sfz);;Percussion Pad Data Files(*.pcdx);;Other "
                          "Files(*.*)",
                          "question|Drum kit|Make a kit from \"kit\"?"}));
    QCOMPARE(dialogs_->progressShown, QStringList{"Drum kit|Reading the drum kit..."});
    QCOMPARE(dialogs_->progressValues.last(), 100);
    QVERIFY(!dialogs_->progressOpen);

    // The group after "Drums", one item per note, named after its sample.
    QStandardItemModel *model = w().soundModel;
    QCOMPARE(model->rowCount(), 2);
    QStandardItem *group = model->item(1);
    QCOMPARE(group->text(), QStringLiteral("kit"));
    QCOMPARE(group->rowCount(), 11);
    QCOMPARE(group->child(0, 0)->text(), QStringLiteral("808_Kick_Long"));
    QCOMPARE(group->child(0, 1)->text(),
             QDir::toNativeSeparators(
                 QFileInfo(dataPath("TR808EmulationKit/808_Kick_Long.flac")).absoluteFilePath()));

    // The kit made and shown, after the first kit of the window.
    QCOMPARE(w().kitState().userKits.size(), 2);
    // A copy: the window's kit lists get new storage when an edit or an export changes them.
    const KitRecord kit = w().kitState().userKits.at(1);
    QCOMPARE(kit.name, QStringLiteral("kit"));
    QCOMPARE(int(w().kitState().selectedKit), int(userKitCode(1)));
    QCOMPARE(widget<QLabel>(w(), "labPad14b")->text().section(' ', -1),
             QStringLiteral("808_Kick_Long"));
    QCOMPARE(kit.pads[0].sound1Name, QStringLiteral("808_Snare_2"));
    QCOMPARE(kit.pads[14].sound1Name, QStringLiteral("808_Hat_Pedal"));

    const QString out = home_.filePath("pad-content.pcdx");
    dialogs_->calls.clear();
    dialogs_->fileAnswers.enqueue({out});
    click("btKitCreate");
    QCOMPARE(dialogs_->calls.last().title, QStringLiteral("Done"));
    auto image = std::make_unique<ContentImage>();
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(readContent(*image, &file));
    image->sourcePath = out;
    int checked = 0;
    for (int input = 0; input < kPadCount; ++input) {
        const PadRecord &pad = kit.pads[size_t(input)];
        const quint16 ref = image->skit.pads[1][size_t(input)].sound1Ref;
        if (pad.sound1Key.isEmpty()) {
            QCOMPARE(ref, quint16(0xFFFF));
            continue;
        }
        QVERIFY(ref >= 0x8000);
        StoredItemLocation location;
        QVERIFY(storedSoundLocation(*image, ref - 0x8000, location));
        const QByteArray expected = ffmpegPcm(pad.sound1Key);
        QVERIFY(!expected.isEmpty());
        QVERIFY2(bytesAt(location) == expected, qPrintable(pad.sound1Key));
        ++checked;
    }
    QCOMPARE(checked, 12); // 11 notes, the kick on two inputs
}

void TestAppDrumkits::archiveWithTheKitListFull()
{
    const QString archive = write("GMRockKit.h2drumkit", QByteArray());
    QVERIFY(writeFile(
        archive,
        tarArchive(folderEntries(dataPath("TR808EmulationKit"), "TR808EmulationKit"), true)));
    w().kitState().userKits = QVector<KitRecord>(20, newKitRecord(QStringLiteral("K")));
    addThroughTheDialog(archive, QMessageBox::Yes);
    const QStringList shown = calls();
    QCOMPARE(shown.mid(2),
             (QStringList{"question|Drum kit|Make a kit from \"TR808EmulationKit\"?",
                          "warning|Warning|The number of drum kits has reached its maximum. If "
                          "you want to generate new drum kit, please delete some user drum "
                          "kits!"}));
    QCOMPARE(w().kitState().userKits.size(), 20);
    // Only the group is kept; its samples are those extracted into the data folder.
    const QString folder = libraryFilePath("drumkits") + "/GMRockKit/TR808EmulationKit";
    QStandardItem *group = w().soundModel->item(1);
    QCOMPARE(group->text(), QStringLiteral("TR808EmulationKit"));
    QCOMPARE(group->rowCount(), 16);
    QCOMPARE(group->child(0, 0)->text(), QStringLiteral("Kick Long"));
    QCOMPARE(group->child(0, 1)->text(), QDir::toNativeSeparators(folder + "/808_Kick_Long.flac"));
    QVERIFY(QFileInfo(folder + "/808_Kick_Long.flac").isFile());
}

void TestAppDrumkits::refusedArchiveLeavesNothing()
{
    const QString archive = write("Evil.h2drumkit", QByteArray());
    QVERIFY(writeFile(archive,
                      tarArchive({{"Evil/drumkit.xml", "<drumkit_info/>", AE_IFREG, {}, {}, -1},
                                  {"Evil/../../../x.wav", "x", AE_IFREG, {}, {}, -1}})));
    addThroughTheDialog(archive, QMessageBox::Yes);
    QCOMPARE(calls().mid(2), QStringList{"warning|Error|" + archive +
                                         ": entry \"Evil/../../../x.wav\": path with \"..\""});
    QCOMPARE(w().soundModel->rowCount(), 1); // the empty group "Drums" only
    QCOMPARE(w().kitState().userKits.size(), 1);
    QCOMPARE(QDir(libraryFilePath("drumkits")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// A kit whose samples lie under a folder whose name the list file cannot hold: those samples are
// refused as chosen files are, and the sound list is still saved.
void TestAppDrumkits::samplePathTheListCannotHold()
{
    const QString folder = home_.filePath(QStringLiteral("odd\x01kit"));
    QVERIFY(QDir().mkpath(folder));
    const QString sample = folder + QStringLiteral("/kick.flac");
    QVERIFY(QFile::copy(dataPath("TR808EmulationKit/808_Kick_Long.flac"), sample));
    const QString sfz = folder + QStringLiteral("/kit.sfz");
    QVERIFY(writeFile(sfz, "<region> key=36 sample=kick.flac\n"));
    addThroughTheDialog(sfz, QMessageBox::No);
    QCOMPARE(calls().mid(2),
             QStringList{"warning|Error|" + sample +
                         ":The file is not added: its path holds the character U+0001, which "
                         "the library list cannot hold (XML 1.0 does not allow it)."});
    QCOMPARE(w().soundModel->rowCount(), 1); // the group "Drums" only

    closeWindow();
    LibraryList saved;
    QVERIFY(readLibraryXml(libraryFilePath("soundlist.xml"), saved));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].name, QStringLiteral("Drums"));
}

QTEST_MAIN(TestAppDrumkits)
#include "test_app_drumkits.moc"
