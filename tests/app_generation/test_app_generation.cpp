// Generation from the real window, headless: sounds and a MIDI file dropped on pads, Export
// pressed, the file chosen through the scripted save dialog, ffmpeg converting for real.
#include "contentfixture.h"
#include "contentreader.h"
#include "contentverify.h"
#include "generationfixture.h"
#include "generator.h"
#include "interruption.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <memory>

#include <csignal>

namespace {

// Scripted dialogs with the real progress dialog over the window: the window is as modal as
// the user sees it. A step can run at each progress value, as the user's input would.
class RealProgressDialogs : public ScriptedDialogs {
public:
    std::function<void(int)> atProgress;

    // The window the progress dialog is modal to, once it exists.
    void attach(QWidget *window) { real_ = std::make_unique<QtDialogs>(window); }

    void showProgress(const QString &title, const QString &label) override
    {
        ScriptedDialogs::showProgress(title, label);
        real_->showProgress(title, label);
    }
    void setProgress(int value) override
    {
        ScriptedDialogs::setProgress(value);
        real_->setProgress(value);
        if (atProgress)
            atProgress(value);
    }
    void closeProgress() override
    {
        ScriptedDialogs::closeProgress();
        real_->closeProgress();
    }

private:
    std::unique_ptr<QtDialogs> real_;
};

} // namespace

class TestAppGeneration : public QObject, private WindowFixture {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void refusedBeforeTheSaveDialog_data();
    void refusedBeforeTheSaveDialog();
    void noPathChosen();
    void dropsThenExport();
    void failureShowsNoDone();
    void cancelWhileFfmpegConverts();
    void closeWhileFfmpegConverts();
    void chosenFolderRefused();
    void exportWritesThroughLink();
    void whileExportRunsTheChosenNameIsUntouched_data();
    void whileExportRunsTheChosenNameIsUntouched();
    void overwritingTheBaseFile();
    void overwritingAnotherImportedFile();
    void overwritingKeepsGroupsOfOtherFiles();
    void starInANameKeepsTheKey();
    void goldenFilesImportBack_data();
    void goldenFilesImportBack();
    void midiListKeepsItsSizeOverRoundTrips();
    void acceptingTheSuggestedNameAddsTheSuffix();
    void clearAllDuringExportChangesNothing_data();
    void clearAllDuringExportChangesNothing();

private:
    void exportTo(const QString &path);
    // The names of the preset kits, then of the user kits.
    QStringList kitNames() const
    {
        QStringList names;
        for (const KitRecord &kit : window_->presetKits())
            names << "P:" + kit.name;
        for (const KitRecord &kit : window_->userKits())
            names << "U:" + kit.name;
        return names;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QStringList calls() const;
};

void TestAppGeneration::initTestCase()
{
    QVERIFY(enterHome());
}

void TestAppGeneration::init()
{
    clearLibraries();
    QVERIFY(openWindow());
}

void TestAppGeneration::cleanup()
{
    closeWindow();
}

void TestAppGeneration::exportTo(const QString &path)
{
    dialogs_->calls.clear();
    dialogs_->progressValues.clear();
    dialogs_->progressShown.clear();
    dialogs_->fileAnswers.enqueue({path});
    click("btKitCreate");
}

QStringList TestAppGeneration::calls() const
{
    QStringList lines;
    for (const ScriptedDialogs::Call &c : dialogs_->calls)
        lines << c.kind + "|" + c.title + "|" + c.text;
    return lines;
}

void TestAppGeneration::refusedBeforeTheSaveDialog_data()
{
    QTest::addColumn<int>("userKits");
    QTest::addColumn<int>("maxUserKits");
    QTest::addColumn<QString>("text");
    QTest::newRow("no kits") << 0 << 20 << "No drum kit is set!";
    QTest::newRow("more than the limit")
        << 21 << 20
        << "The number of drum kits has reached its maximum. Please delete some of user drum "
           "kits!";
}

void TestAppGeneration::refusedBeforeTheSaveDialog()
{
    QFETCH(int, userKits);
    QFETCH(int, maxUserKits);
    QFETCH(QString, text);
    w().userKits() = QVector<KitRecord>(userKits, newKitRecord(QStringLiteral("K")));
    w().maxUserKits() = quint8(maxUserKits);
    exportTo(home_.filePath("never.pcdx"));
    QCOMPARE(calls(), QStringList{"information|Error|" + text});
    QVERIFY(!QFileInfo::exists(home_.filePath("never.pcdx")));
}

void TestAppGeneration::noPathChosen()
{
    exportTo(QString());
    QCOMPARE(calls(), (QStringList{"saveFile|Output|pcdx files(*.pcdx)",
                                   "information|Error|The output file is not set."}));
    QVERIFY(dialogs_->progressValues.isEmpty());
}

void TestAppGeneration::dropsThenExport()
{
    const QString kick = write("kick.wav", genfixture::wavFile(4800, 1));
    const QString hat = write("hat.wav", genfixture::wavFile(2400, 2));
    const QString midi = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) +
                         QStringLiteral("/midi/jazz__test-c-major-scale.mid");
    dropOn(0, "Kick", kick);
    dropOn(0, "Hat", hat);
    dropOn(9, "Hat", hat);
    click("btMidi");
    dropOn(4, "Scale", midi);

    const QString out = home_.filePath("pad-content.pcdx");
    exportTo(out);
    QCOMPARE(dialogs_->progressShown,
             QStringList{QStringLiteral("Please wait...|File is being generated...")});
    QVERIFY(!dialogs_->progressOpen);
    QCOMPARE(calls(), (QStringList{"saveFile|Output|pcdx files(*.pcdx)",
                                   "information|Done|The file has been generated:\r\nFile "
                                   "location:\r\n" +
                                       QDir::toNativeSeparators(out)}));
    // Values are set again while conversions run; each step is shown in order.
    QVector<int> steps;
    for (int v : dialogs_->progressValues) {
        if (steps.isEmpty() || steps.last() != v)
            steps.append(v);
    }
    QCOMPARE(steps, (QVector<int>{1, 5, 8, 9, 11, 51, 92, 95, 96, 97, 98, 99, 100}));
    QStringList problems;
    QVERIFY2(verifyContentFile(out, &problems), qPrintable(problems.join(" | ")));

    auto image = std::make_unique<ContentImage>();
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(readContent(*image, &file));
    QCOMPARE(int(image->skit.userCount), 1);
    QCOMPARE(int(image->sound.count), 2);
    QCOMPARE(image->sound.entries[0].dataLength, 9600u);
    QCOMPARE(image->sound.entries[1].dataLength, 4800u);
    QCOMPARE(image->skit.pads[0][0].sound1Ref, quint16(0x8000));
    QCOMPARE(image->skit.pads[0][0].sound2Ref, quint16(0x8001));
    QCOMPARE(image->skit.pads[0][9].sound1Ref, quint16(0x8001));
    QCOMPARE(image->skit.pads[0][4].midiRef, quint16(0x8000));
    QCOMPARE(decodeName(image->midi.entries[0].name, 20), QStringLiteral("Scale.mid"));
    QCOMPARE(w().soundItems.size(), 2);
    QCOMPARE(w().midiItems.size(), 1);
}

void TestAppGeneration::failureShowsNoDone()
{
    dropOn(0, "Broken", write("broken.wav", "not audio"));
    exportTo(home_.filePath("out.pcdx"));
    const QStringList shown = calls();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1], QStringLiteral("information|Error|Export stopped: 1 problem. Nothing was "
                                      "written.\r\nKit 1 \"NewKit\", pad 1, sound 1: broken.wav: "
                                      "ffmpeg cannot read it (Invalid data found when processing "
                                      "input)"));
    QVERIFY(!QFileInfo::exists(home_.filePath("out.pcdx")));
    QVERIFY(!dialogs_->progressValues.contains(100));
    QVERIFY(!dialogs_->progressOpen);
}

namespace {

// An ffmpeg beside the program that writes part of its output, notes its process id and then
// hangs; removed again at the end of the scope.
struct HangingFfmpeg {
    QString path = QDir(QCoreApplication::applicationDirPath()).filePath("ffmpeg");
    QString pidFile;
    explicit HangingFfmpeg(const QString &pidFile) : pidFile(pidFile)
    {
        writeFile(path, "#!/bin/sh\n"
                        "for last; do :; done\n"
                        "head -c 1000 /dev/zero > \"$last\"\n"
                        "echo $$ > \"$KW_HANGING_PID\"\n"
                        "exec sleep 60\n");
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner);
        qputenv("KW_HANGING_PID", QFile::encodeName(pidFile));
    }
    ~HangingFfmpeg() { QFile::remove(path); }
    qint64 pid() const { return readFile(pidFile).trimmed().toLongLong(); }
};

bool processExists(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

// Cancel while ffmpeg converts: ffmpeg is stopped, nothing of the new file or the converted
// sound is left, the file that was at the chosen path is as it was, and no box is shown.
void TestAppGeneration::cancelWhileFfmpegConverts()
{
    QVERIFY(!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("ffmpeg")));
    const HangingFfmpeg ffmpeg(home_.filePath("ffmpeg.pid"));
    dropOn(0, "Kick", write("kick.wav", genfixture::wavFile(48000, 1)));
    dropOn(1, "Snare", write("snare.wav", genfixture::wavFile(4800, 1)));
    const QString out = home_.filePath("out.pcdx");
    writeFile(out, "the user's file");
    dialogs_->cancelWhen = [&] { return QFileInfo::exists(ffmpeg.pidFile); };
    exportTo(out);

    QVERIFY(QFileInfo::exists(ffmpeg.pidFile));
    QVERIFY2(!processExists(ffmpeg.pid()), "ffmpeg still runs");
    QCOMPARE(calls(), (QStringList{"saveFile|Output|pcdx files(*.pcdx)",
                                   "information|Tip|If you want to view the file "
                                   "information,import the file after generating."}));
    QCOMPARE(w().statusBar()->currentMessage(), QStringLiteral("Export cancelled."));
    QCOMPARE(readFile(out), QByteArray("the user's file"));
    QCOMPARE(QDir(home_.path()).entryList({"*out.pcdx*"}, QDir::Files | QDir::Hidden),
             QStringList{"out.pcdx"});
    QCOMPARE(QDir(w().tempDirPath).entryList(QDir::Files), QStringList());
    QVERIFY(!dialogs_->progressOpen);
}

// A close (as a signal makes it) while ffmpeg hangs cancels the run, then closes the window.
void TestAppGeneration::closeWhileFfmpegConverts()
{
    const HangingFfmpeg ffmpeg(home_.filePath("ffmpeg-close.pid"));
    dropOn(0, "Kick", write("kick.wav", genfixture::wavFile(48000, 1)));
    const QString out = home_.filePath("closed.pcdx");
    bool closeAsked = false;
    dialogs_->cancelWhen = [&] {
        if (QFileInfo::exists(ffmpeg.pidFile) && !closeAsked) {
            closeAsked = true;
            w().close();
        }
        return false;
    };
    exportTo(out);
    QVERIFY(closeAsked);
    QVERIFY2(!processExists(ffmpeg.pid()), "ffmpeg still runs");
    QVERIFY(!QFileInfo::exists(out));
    QCOMPARE(QDir(home_.path()).entryList({"*closed.pcdx*"}, QDir::Files | QDir::Hidden),
             QStringList());
    QVERIFY(w().isVisible());
    QTRY_VERIFY(!w().isVisible());
}

void TestAppGeneration::chosenFolderRefused()
{
    const QString out = home_.filePath("folder.pcdx");
    QVERIFY(QDir().mkpath(out + "/inside"));
    exportTo(out);
    QCOMPARE(calls(), (QStringList{"saveFile|Output|pcdx files(*.pcdx)",
                                   "warning|Error|" + QDir::toNativeSeparators(out) +
                                       ":Failed to open file!"}));
    QCOMPARE(QDir(home_.path()).entryList({"folder.pcdx*"}), QStringList{"folder.pcdx"});
    QVERIFY(QFileInfo(out).isDir());
    QVERIFY(!dialogs_->progressValues.contains(100));
    QVERIFY(!dialogs_->progressOpen);
}

// A link at the chosen path stays a link; the file it leads to becomes the new content file.
void TestAppGeneration::exportWritesThroughLink()
{
    QVERIFY(QDir(home_.path()).mkdir("linked"));
    const QString real = write("linked/real.pcdx", "the old file");
    const QString link = home_.filePath("linked/link.pcdx");
    QVERIFY(QFile::link(QStringLiteral("real.pcdx"), link));
    exportTo(link);
    QVERIFY(dialogs_->progressValues.contains(100));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
    QVERIFY(verifyContentFile(real));
    QCOMPARE(QDir(home_.filePath("linked"))
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             (QStringList{"link.pcdx", "real.pcdx"}));
}

void TestAppGeneration::whileExportRunsTheChosenNameIsUntouched_data()
{
    QTest::addColumn<bool>("replacing");
    QTest::newRow("new name") << false;
    QTest::newRow("existing file") << true;
}

// While a sound is converted, the moment a kill would find, the chosen name is absent or still
// the old file, and the new one is being written beside it under this process's marker, which a
// later start recognises as a killed run's.
void TestAppGeneration::whileExportRunsTheChosenNameIsUntouched()
{
    QFETCH(bool, replacing);
    const QString realFfmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    QVERIFY(!realFfmpeg.isEmpty());
    QTemporaryDir bin, out;
    QVERIFY(bin.isValid() && out.isValid());
    const QString record = bin.filePath(QStringLiteral("listing"));
    const QString seen = bin.filePath(QStringLiteral("seen"));
    const QString chosen = out.filePath(QStringLiteral("pad-content.pcdx"));
    // ffmpeg after a look at the output folder.
    const QString standIn = bin.filePath(QStringLiteral("ffmpeg"));
    QVERIFY(writeFile(standIn, QStringLiteral("#!/bin/sh\nls -A '%1' > '%2'\n"
                                              "[ -e '%3' ] && cp '%3' '%4'\nexec '%5' \"$@\"\n")
                                   .arg(out.path(), record, chosen, seen, realFfmpeg)
                                   .toLocal8Bit()));
    QVERIFY(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::ExeOwner));
    if (replacing)
        QVERIFY(writeFile(chosen, "the old file"));
    dropOn(0, "Kick", write("kick.wav", genfixture::wavFile(4800, 1)));

    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    exportTo(chosen);
    qputenv("PATH", path);

    const QStringList listing =
        QString::fromLocal8Bit(readFile(record)).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(listing.size(), replacing ? 2 : 1);
    QVERIFY2(listing.first().startsWith(partialFilePrefix()), qPrintable(listing.join(' ')));
    if (replacing) {
        QCOMPARE(listing[1], QStringLiteral("pad-content.pcdx"));
        QCOMPARE(readFile(seen), QByteArray("the old file"));
    } else {
        QVERIFY(!QFileInfo::exists(seen));
    }
    QVERIFY(dialogs_->progressValues.contains(100));
    QVERIFY(verifyContentFile(chosen));
    QCOMPARE(QDir(out.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"pad-content.pcdx"});
}

void TestAppGeneration::overwritingTheBaseFile()
{
    const QString base = write("base.pcdx", fixture::sampleFile().build());
    import(base);
    QCOMPARE(w().baseContentPath(), base);
    QCOMPARE(w().soundModel->rowCount(), 2);
    const QStringList namesBefore = kitNames();
    const QStringList referencedBefore = referencedContentPaths(w().presetKits(), w().userKits());
    exportTo(base);
    QCOMPARE(calls(),
             (QStringList{"saveFile|Output|pcdx files(*.pcdx)",
                          "information|Tip|If you want to view the file information,import the "
                          "file after generating.",
                          "information|Done|The file has been generated:\r\nFile "
                          "location:\r\n" +
                              base}));
    QVERIFY(verifyContentFile(base));
    QVERIFY(!QFileInfo::exists(base + "000000000"));
    // The new file is imported again: the same kits, now taken from it.
    QCOMPARE(kitNames(), namesBefore);
    QCOMPARE(w().baseContentPath(), base);
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents()[0].path, base);
    QCOMPARE(referencedContentPaths(w().presetKits(), w().userKits()), referencedBefore);
    QCOMPARE(w().soundModel->rowCount(), 2);
    // The new file holds the imported kits, and exporting the kits again gives the same bytes.
    auto image = std::make_unique<ContentImage>();
    QFile file(base);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(readContent(*image, &file));
    QCOMPARE(int(image->skit.presetCount), 1);
    QCOMPARE(int(image->skit.userCount), 2);
    const QString again = QDir(home_.path()).filePath("again.pcdx");
    exportTo(again);
    QVERIFY(calls().last().contains(QStringLiteral("|Done|")));
    QCOMPARE(readFile(again), readFile(base));
}

void TestAppGeneration::overwritingAnotherImportedFile()
{
    const QString first = write("first.pcdx", fixture::sampleFile().build());
    fixture::File other = fixture::sampleFile();
    other.kits[0].name = "Other";
    const QString second = write("second.pcdx", other.build());
    // Only the preset kits of the first file, which the second file's replace.
    widget<QCheckBox>(w(), "checkBox_UserKit")->setChecked(false);
    import(first);
    widget<QCheckBox>(w(), "checkBox_UserKit")->setChecked(true);
    import(second);
    QCOMPARE(w().baseContentPath(), second);
    // Pads of the kits refer only to the second file now.
    QCOMPARE(referencedContentPaths(w().presetKits(), w().userKits()), QStringList{second});
    QCOMPARE(w().importedContents().size(), 2);
    const int kits = w().presetKits().size() + w().userKits().size();
    QCOMPARE(w().soundModel->item(2)->text(), QStringLiteral("first User Sound"));
    exportTo(first);
    QCOMPARE(calls().last().left(10), QStringLiteral("informatio"));
    QVERIFY(calls().last().contains(QStringLiteral("|Done|")));
    QCOMPARE(w().presetKits().size() + w().userKits().size(), kits);
    QCOMPARE(w().baseContentPath(), second);
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents()[0].path, second);
    for (int r = 0; r < w().soundModel->rowCount(); ++r)
        QVERIFY(!w().soundModel->item(r)->child(0, 1)->text().contains(first));
    for (int r = 0; r < w().midiModel->rowCount(); ++r)
        QVERIFY(!w().midiModel->item(r)->child(0, 1)->text().contains(first));
    QVERIFY(verifyContentFile(first));
}

// Replacing a content file drops the groups of that file only: a user group of files in a
// folder whose path begins with the file's path stays, in the window and in the saved list.
void TestAppGeneration::overwritingKeepsGroupsOfOtherFiles()
{
    QVERIFY(QDir(home_.path()).mkpath("kits"));
    const QString kick = write("kits/kick.wav", genfixture::wavFile(480, 1));
    dialogs_->textAnswers.enqueue("Mine");
    dialogs_->fileAnswers.enqueue({kick});
    click("btSoundAdd");
    dropOn(0, "kick", kick);
    const QString out = QDir::toNativeSeparators(home_.filePath("kit"));
    exportTo(out);
    QVERIFY(calls().last().contains(QStringLiteral("|Done|")));
    import(out);
    QCOMPARE(w().soundModel->rowCount(), 2);
    QCOMPARE(w().soundModel->item(0)->text(), QStringLiteral("kit User Sound"));

    exportTo(out);
    QVERIFY(calls().last().contains(QStringLiteral("|Done|")));
    // The replaced file's group is dropped and the new file, which the kits come from, is
    // imported again; the user's own group stays.
    QCOMPARE(w().importedContents().size(), 1);
    QCOMPARE(w().importedContents()[0].path, out);
    QStringList groups;
    for (int r = 0; r < w().soundModel->rowCount(); ++r)
        groups << w().soundModel->item(r)->text();
    groups.sort();
    QCOMPARE(groups, (QStringList{"Mine", "kit User Sound"}));
    closeWindow();
    LibraryList saved;
    QVERIFY(readLibraryXml(libraryFilePath(QString::fromLatin1(kSoundListFileName)), saved));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].name, QStringLiteral("Mine"));
    QCOMPARE(saved[0].items.size(), 1);
    QCOMPARE(saved[0].items[0].file, kick);
}

// A library item whose name holds "*" (here from its file's name) is dragged from the list to a
// pad with its key whole, and the export reads the file.
void TestAppGeneration::starInANameKeepsTheKey()
{
    const QString midi =
        write("beat*1.mid", readFile(QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) +
                                     "/midi/jazz__test-c-major-scale.mid"));
    click("btMidi");
    dialogs_->textAnswers.enqueue("Grooves");
    dialogs_->fileAnswers.enqueue({midi});
    click("btMidiAdd");
    auto *list = widget<QTreeView>(w(), "treeViewMidiList");
    list->expandAll();
    const QModelIndex row = w().midiModel->index(0, 0, w().midiModel->index(0, 0));
    QCOMPARE(row.data().toString(), QStringLiteral("beat*1"));
    const QByteArray payload = pressRow(list, row);
    QVERIFY(!payload.isEmpty());
    dropOn(0, payload);
    QCOMPARE(w().userKits()[0].pads[0].midiName, QStringLiteral("beat*1"));
    QCOMPARE(w().userKits()[0].pads[0].midiKey, midi);

    const QString out = home_.filePath("star.pcdx");
    exportTo(out);
    QVERIFY2(calls().last().contains(QStringLiteral("|Done|")), qPrintable(calls().join("\n")));
    auto image = std::make_unique<ContentImage>();
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(readContent(*image, &file));
    QCOMPARE(int(image->midi.count), 1);
    QCOMPARE(image->skit.pads[0][0].midiRef, quint16(0x8000));
}

void TestAppGeneration::goldenFilesImportBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("kits");
    QTest::addColumn<QStringList>("groups");
    QTest::newRow("no base") << "nobase.pcdx" << QStringList{"User Kit", "NewKit", "Rock", "Empty"}
                             << QStringList{"nobase User Sound|Kick|Snare|Hat",
                                            "nobase User MIDI|Scale|Two Tracks"};
    QTest::newRow("base") << "base.pcdx"
                          << QStringList{"Preset Kit", "Factory", "User Kit", "NewKit", "Mine"}
                          << QStringList{"base Preset Sound|Kick 1|Snare 1|Hi-Hat",
                                         "base User Sound|clap|rim shot|Kick",
                                         "base Preset MIDI|Rock Beat|Shuffle",
                                         "base User MIDI|Groove|fill|Scale"};
}

// A generated file reads back into the kit list and both libraries.
void TestAppGeneration::goldenFilesImportBack()
{
    QFETCH(QString, file);
    QFETCH(QStringList, kits);
    QFETCH(QStringList, groups);
    const QString path = write(file, readFile(QStringLiteral(KW_GOLDEN_DIR "/") + file));
    import(path);
    QStringList kitTexts;
    for (int r = 0; r < w().kitModel->rowCount(); ++r) {
        kitTexts << w().kitModel->item(r)->text();
        for (int c = 0; c < w().kitModel->item(r)->rowCount(); ++c)
            kitTexts << w().kitModel->item(r)->child(c, 1)->text();
    }
    QCOMPARE(kitTexts, kits);
    QStringList groupTexts;
    for (const QStandardItemModel *model : {w().soundModel, w().midiModel}) {
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList line{model->item(r)->text()};
            for (int c = 0; c < model->item(r)->rowCount(); ++c)
                line << model->item(r)->child(c, 0)->text();
            groupTexts << line.join(QLatin1Char('|'));
        }
    }
    QCOMPARE(groupTexts, groups);
}

QTEST_MAIN(TestAppGeneration)

namespace {

std::unique_ptr<ContentImage> readBack(const QString &path)
{
    auto image = std::make_unique<ContentImage>();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !readContent(*image, &file))
        return nullptr;
    return image;
}

QStringList midiNames(const ContentImage &image)
{
    QStringList names;
    for (int i = 0; i < image.midi.count; ++i)
        names << decodeName(image.midi.entries[size_t(i)].name, kItemNameWidth);
    return names;
}

} // namespace

// The MIDI list keeps its files; importing a file written from them adds their stored copies
// beside them. Export, import and Export again write the same entries, and the pads of both
// kits refer to the one entry.
void TestAppGeneration::midiListKeepsItsSizeOverRoundTrips()
{
    const QString corpus = QString::fromLocal8Bit(qgetenv("KW_TESTDATA")) + "/midi/";
    const QString scale = QDir::toNativeSeparators(home_.filePath("scale.mid"));
    const QString tracks = QDir::toNativeSeparators(home_.filePath("tracks.mid"));
    QFile::remove(scale);
    QFile::remove(tracks);
    QVERIFY(QFile::copy(corpus + "jazz__test-c-major-scale.mid", scale));
    QVERIFY(QFile::copy(corpus + "jazz__test-2-tracks-type-1.mid", tracks));
    click("btMidi");
    dialogs_->textAnswers.enqueue("Grooves");
    dialogs_->fileAnswers.enqueue({scale, tracks});
    click("btMidiAdd");
    dropOn(4, "scale", scale);

    const QString first = home_.filePath("first.pcdx");
    exportTo(first);
    import(QDir::toNativeSeparators(first));
    QCOMPARE(w().userKits().size(), 2);
    const QString second = home_.filePath("second.pcdx");
    exportTo(second);
    QVERIFY(calls().last().startsWith("information|Done|"));

    const auto once = readBack(first);
    const auto twice = readBack(second);
    QVERIFY(once && twice);
    QCOMPARE(midiNames(*once), (QStringList{"scale.mid", "tracks.mid"}));
    QCOMPARE(midiNames(*twice), midiNames(*once));
    QCOMPARE(w().midiItems.size(), 2);
    QCOMPARE(twice->skit.pads[0][4].midiRef, quint16(0x8000));
    QCOMPARE(twice->skit.pads[1][4].midiRef, quint16(0x8000));
    QStringList problems;
    QVERIFY2(verifyContentFile(second, &problems), qPrintable(problems.join(" | ")));
}

// The real Qt dialogs: the save dialog is accepted with the name it suggests, and the Done box
// is closed. The file written carries the content file's suffix.
void TestAppGeneration::acceptingTheSuggestedNameAddsTheSuffix()
{
    closeWindow();
    const QString config = home_.filePath("config");
    const QString documents = home_.filePath("documents");
    QVERIFY(QDir().mkpath(config) && QDir().mkpath(documents));
    write("config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);

    QStringList seen;
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&seen] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *save = qobject_cast<QFileDialog *>(modal)) {
                seen << QStringLiteral("save");
                static_cast<QDialog *>(save)->accept(); // QFileDialog::accept is protected
            } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                seen << box->windowTitle();
                box->accept();
            }
        });
        answer.start(20);
        widget<QAbstractButton>(window, "btKitCreate")->click();
        answer.stop();
    }
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    QCOMPARE(seen, (QStringList{"save", "Done"}));
    QCOMPARE(QDir(documents).entryList(QDir::Files), QStringList{"pad-content.pcdx"});
    QVERIFY(verifyContentFile(documents + "/pad-content.pcdx"));
}

void TestAppGeneration::clearAllDuringExportChangesNothing_data()
{
    QTest::addColumn<bool>("throughTheScreen");
    // A click as the user makes it, which the modal progress dialog must keep from the window;
    // and Clear All run by the window itself, which must not reach the kits being written.
    QTest::newRow("mouse click") << true;
    QTest::newRow("slot run") << false;
}

// Clear All pressed at the first progress value of an Export that converts sounds with the real
// ffmpeg: the file written is the one written without the press.
void TestAppGeneration::clearAllDuringExportChangesNothing()
{
    QFETCH(bool, throughTheScreen);
    closeWindow();
    RealProgressDialogs dialogs;
    window_ = std::make_unique<MainWindow>(nullptr, &dialogs);
    dialogs.attach(window_.get());
    w().show();
    QVERIFY(QTest::qWaitForWindowExposed(&w()));
    const char *const names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i)
        dropOn(i, names[i],
               write(QStringLiteral("%1.wav").arg(names[i]),
                     genfixture::wavFile(4800 * (i + 1), i + 1)));

    const QString plain = home_.filePath("plain.pcdx");
    dialogs.fileAnswers.enqueue({plain});
    click("btKitCreate");
    QVERIFY(verifyContentFile(plain));

    auto *clear = widget<QAbstractButton>(w(), "btKitConfigClear");
    bool pressed = false;
    dialogs.atProgress = [&](int) {
        if (pressed)
            return;
        pressed = true;
        if (throughTheScreen)
            QTest::mouseClick(w().windowHandle(), Qt::LeftButton, {},
                              clear->mapTo(&w(), clear->rect().center()));
        else
            QMetaObject::invokeMethod(&w(), "on_btKitConfigClear_clicked");
    };
    const QString pressedPath = home_.filePath("pressed.pcdx");
    dialogs.calls.clear();
    dialogs.fileAnswers.enqueue({pressedPath});
    click("btKitCreate");
    dialogs.atProgress = nullptr;
    QVERIFY(pressed);
    QCOMPARE(dialogs.calls.last().title, QStringLiteral("Done"));
    QCOMPARE(readFile(pressedPath), readFile(plain));
    // The click itself is kept from the window; the slot run clears the pads of the window only.
    QCOMPARE(w().userKits().first().pads[0].sound1Key.isEmpty(), !throughTheScreen);
    window_.reset();
}

#include "test_app_generation.moc"
