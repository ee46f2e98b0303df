// Preview playback, the drag of the pressed row and export, driven through the real window
// with the real media player (its audio sink a fakesink) and scripted dialogs.
#include "audiotesthelpers.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "previewtime.h"
#include "scripteddialogs.h"
#include "windowwidgets.h"

#include <QAbstractButton>
#include <QDrag>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

QStringList shown(const ScriptedDialogs &dialogs)
{
    QStringList calls;
    for (const ScriptedDialogs::Call &c : dialogs.calls)
        calls << c.kind + '/' + c.title + '/' + c.text;
    return calls;
}

} // namespace

class TestAppAudio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startState();
    void playPauseResumeStop();

private:
    void open();
    QTreeView *view(bool midi = false) const
    {
        return widget<QTreeView>(*window_, midi ? "treeViewMidiList" : "treeViewSoundList");
    }
    QAbstractButton *button(const char *name) const
    {
        return widget<QAbstractButton>(*window_, name);
    }
    QString text(const char *label) const { return widget<QLabel>(*window_, label)->text(); }
    // The row of item `item` of group `group` of the sound (or MIDI) list.
    QModelIndex row(int group, int item, bool midi = false) const
    {
        QStandardItemModel *model = midi ? window_->midiModel : window_->soundModel;
        return model->index(item, 0, model->index(group, 0));
    }
    // Makes a row current and selected as a search hit does, then runs the preview steps.
    void select(const QModelIndex &index)
    {
        view()->setCurrentIndex(index);
        window_->selectSoundForPreview();
    }

    QTemporaryDir files_;
    std::unique_ptr<QTemporaryDir> home_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;
    QString tone_, beep_;
};

void TestAppAudio::initTestCase()
{
    QVERIFY(files_.isValid());
    tone_ = files_.filePath("tone.flac");
    beep_ = files_.filePath("beep.wav");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", tone_}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=880:duration=1", beep_}));
}

void TestAppAudio::init()
{
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path()));
    dialogs_ = ScriptedDialogs();
}

void TestAppAudio::cleanup()
{
    window_.reset();
}

void TestAppAudio::open()
{
    LibraryList sounds{{"Drums", {{"Tone", tone_}, {"Beep", beep_}}}};
    QVERIFY(QDir().mkpath(QFileInfo(libraryFilePath("soundlist.xml")).path()));
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"), sounds));
    window_ = std::make_unique<MainWindow>(nullptr, &dialogs_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    dialogs_.calls.clear();
}

void TestAppAudio::startState()
{
    open();
    QVERIFY(!button("btPlay")->isEnabled());
    QVERIFY(!button("btStop")->isEnabled());
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Play"));
    QCOMPARE(button("btPlay")->styleSheet(),
             QStringLiteral("border-image:url(:/new/prefix1/res/play4.png);"));
    QCOMPARE(widget<QStackedWidget>(*window_, "stackedWidget_SoundMidi")->currentIndex(), 0);
    QCOMPARE(window_->mediaPlayer->volume(), 50);
    QCOMPARE(window_->mediaPlayer->notifyInterval(), 10);
    QCOMPARE(widget<QSlider>(*window_, "horizontalSliderPlay")->maximum(), 100000);
    QVERIFY(window_->selectedSoundKey.isEmpty() && window_->loadedSoundKey.isEmpty());
}

void TestAppAudio::playPauseResumeStop()
{
    open();
    select(row(0, 0));
    QCOMPARE(text("labSong"), QStringLiteral("Tone"));
    QCOMPARE(window_->selectedSoundKey, tone_);
    QVERIFY(button("btPlay")->isEnabled());

    button("btPlay")->click();
    QVERIFY2(dialogs_.calls.isEmpty(), qPrintable(shown(dialogs_).join('\n')));
    const QString preview = QDir(window_->playDirPath).filePath("play.wav");
    QVERIFY(QFileInfo(preview).size() > 20 * 96000);
    QCOMPARE(window_->loadedSoundKey, tone_);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Pause"));
    QVERIFY(button("btStop")->isEnabled());

    // Paused at once, before the sink has taken a sample.
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PausedState);
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Play"));
    QVERIFY(button("btStop")->isEnabled());
    QTRY_COMPARE(text("labTotalTime"), QStringLiteral("00:20"));
    QTest::qWait(200);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PausedState);

    // Resuming plays what was loaded: the source is not converted again. The fake sink plays
    // faster than real time, so the sound soon ends and the player stops by itself.
    QVERIFY(QFile::remove(tone_));
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    QVERIFY(dialogs_.calls.isEmpty());
    QTRY_COMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);
    QVERIFY(!button("btStop")->isEnabled());
    QCOMPARE(widget<QSlider>(*window_, "horizontalSliderPlay")->value(), 0);
    QCOMPARE(window_->mediaPlayer->position(), qint64(0));

    // Play again and stop.
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    button("btStop")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);
    QVERIFY(!button("btStop")->isEnabled());
    QCOMPARE(widget<QSlider>(*window_, "horizontalSliderPlay")->value(), 0);
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Play"));
    QVERIFY(dialogs_.calls.isEmpty());
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", tone_}));
}

QTEST_MAIN(TestAppAudio)
#include "test_app_audio.moc"
