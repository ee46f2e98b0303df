// Preview playback, the drag of the pressed row and export, driven through the real window
// with the real media player (its audio sink a fakesink) and scripted dialogs.
#include "audiotesthelpers.h"
#include "libraryxml.h"
#include "mainwindow.h"
#include "mytreeview.h"
#include "preparationdialog.h"
#include "previewtime.h"
#include "scripteddialogs.h"
#include "soundconversion.h"
#include "soundpreparation.h"
#include "windowwidgets.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDrag>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <csignal>

#include <functional>
#include <memory>

namespace {

// Flattens each recorded dialog to one "kind/title/text" string, so a single comparison checks
// which dialogs appeared, their wording and their order. An information box titled Error with the
// text Play error! becomes "information/Error/Play error!".
QStringList shown(const ScriptedDialogs &dialogs)
{
    QStringList calls;
    for (const ScriptedDialogs::Call &c : dialogs.calls)
        calls << c.kind + '/' + c.title + '/' + c.text;
    return calls;
}

} // namespace

// QtTest calls init() before and cleanup() after each test function, and for the data-driven ones
// around each data row. The sound files are made once and shared by the whole run, while the data
// folder, the settings, the scripted dialogs and the window start anew each time. A test that
// changes a shared sound file has to put it back.
class TestAppAudio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startState();
    void playPauseResumeStop();
    void anotherSoundStopsThePreview();
    void presetAndGroupRows();
    void conversionFailureIsShownTwice();
    void slowPreviewCanBeCancelled();
    void timeTexts();
    void spaceKeyPlaysAndPauses();
    void searchHitsSelectTheSound();
    void dragCarriesThePressedRow_data();
    void dragCarriesThePressedRow();
    void exportThroughTheWindow();
    void preparedSoundsInPreviewAndExport();
    void preparationDialogWidgets();
    void burstOfSwitchesPlaysTheSelectedSound();
    void resultForAnEarlierChoiceIsDropped();
    void contentFileReplacedAfterImport_data();
    void contentFileReplacedAfterImport();

private:
    void open();
    // Without an argument this is the sound list, even while the MIDI page is the one on show.
    // exportThroughTheWindow relies on that when it goes back to the sounds after working in the
    // MIDI list.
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
        // Groups are top-level rows and their sounds are child rows. Column 0 holds the name and
        // column 1 the key, so callers reach the key through sibling(). With the library written
        // by open(), row(0, 1) is "Beep" in "Drums".
        return model->index(item, 0, model->index(group, 0));
    }
    // Makes a row current and selected as a search hit does, then runs the preview steps.
    void select(const QModelIndex &index)
    {
        // Changing the current index does not run the preview steps by itself, so the second call
        // is needed. Tests that want a row to be current without being previewed call
        // setCurrentIndex() alone.
        view()->setCurrentIndex(index);
        window_->selectSoundForPreview();
    }

    // Presses a row with the mouse; returns the "mimeformat" bytes of the drag that the press
    // started (the drag is cancelled at once, after duringDrag has run in its loop), or null
    // bytes when none started.
    QByteArray pressRow(QTreeView *view, const QModelIndex &index,
                        const std::function<void()> &duringDrag = {})
    {
        QByteArray payload;
        // The timer has to be set before the press: a press that starts a drag does not return
        // until the drag's own event loop ends, and this callback is what ends it. Both captured
        // references stay valid because the callback gets its turn before the function returns.
        QTimer::singleShot(0, this, [this, &payload, &duringDrag] {
            // The drag is looked up among the window's descendants, and the last one found is
            // used. If there is none, payload keeps its null value, which is how a caller sees
            // that no drag began.
            const QList<QDrag *> drags = window_->findChildren<QDrag *>();
            if (!drags.isEmpty() && drags.last()->mimeData())
                payload = drags.last()->mimeData()->data(QStringLiteral("mimeformat"));
            // This runs before the cancel, so the clicks and keys it sends arrive while the drag's
            // loop is still active.
            if (duringDrag)
                duringDrag();
            QDrag::cancel();
        });
        // A row inside a collapsed group has no visible rectangle, so callers expand the tree
        // before pressing a row.
        const QPoint at = view->visualRect(index).center();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
        // When no drag began, nothing has run the timer yet. This turn of the event loop lets it
        // fire while payload and duringDrag still exist.
        QTest::qWait(0);
        return payload;
    }
    // A group of preset sounds as kit import adds it.
    void addPresetGroup()
    {
        // The group is appended after those already in the model. After open() it is therefore
        // group 1, and row(1, 0) is the preset sound.
        auto *group = new QStandardItem(QStringLiteral("Preset Sound"));
        group->appendRow({new QStandardItem(QStringLiteral("Internal kick")),
                          new QStandardItem(QStringLiteral("/x/pad.pcdx:I00001"))});
        window_->soundModel->appendRow({group, new QStandardItem()});
    }

    // This folder lives as long as the test object and holds the shared sounds, whereas home_ is
    // replaced before each test.
    QTemporaryDir files_;
    std::unique_ptr<QTemporaryDir> home_;
    // Declared before window_ so that it is destroyed after it: the window is given a pointer to
    // this object. init() assigns a new value to it rather than creating another object, so its
    // address stays the same.
    ScriptedDialogs dialogs_;
    std::unique_ptr<MainWindow> window_;
    QString tone_, beep_, gone_, chime_;
};

void TestAppAudio::initTestCase()
{
    QVERIFY(files_.isValid());
    tone_ = files_.filePath("tone.flac");
    beep_ = files_.filePath("beep.wav");
    // Only the path is set and no file is made, so playing this sound is the way to get a
    // conversion failure.
    gone_ = files_.filePath("gone.wav");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", tone_}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=880:duration=1", beep_}));
    // The settings of every window of this run go to a folder of the test's own.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(files_.filePath("config")));
    // The three sounds last 20, 1 and 3 seconds. The different lengths let the burst test tell
    // from the duration and the file size which sound the player really holds.
    chime_ = files_.filePath("chime.ogg");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=660:duration=3", chime_}));
}

void TestAppAudio::init()
{
    // The previous window is gone by now, since cleanup() destroyed it, so replacing the folder
    // takes nothing away from a live window. The variable is set before a test builds its window.
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home_->path()));
    QSettings().clear();
    // Assigning a fresh object also drops answers left in the queues, the cancel settings and the
    // callbacks of the test before.
    dialogs_ = ScriptedDialogs();
}

void TestAppAudio::cleanup()
{
    // The window goes first, so that settings it may write while closing are cleared by the next
    // line and do not reach the following test.
    window_.reset();
    QSettings().clear();
}

void TestAppAudio::open()
{
    // "Gone" is listed although its file does not exist, and the MIDI entries are bare paths for
    // which no file is written here. The lists only need names and keys until something is played
    // or exported.
    LibraryList sounds{{"Drums", {{"Tone", tone_}, {"Beep", beep_}, {"Gone", gone_}}}};
    LibraryList midis{{"Grooves", {{"Rock", "/m/rock.mid"}, {"Shuffle", "/m/shuffle.mid"}}}};
    QVERIFY(QDir().mkpath(QFileInfo(libraryFilePath("soundlist.xml")).path()));
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"), sounds));
    QVERIFY(writeLibraryXml(libraryFilePath("midilist.xml"), midis));
    // The list files must be complete before this line, because the tests use the rows right after
    // the window has been built.
    window_ = std::make_unique<MainWindow>(nullptr, &dialogs_);
    window_->show();
    // Mouse presses, focus and row rectangles depend on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // Forgets dialogs recorded while the window started, so that a test can compare the complete
    // list with what its own actions caused.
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
    // The player and its plugins wait for the first preview.
    QVERIFY(!window_->mediaPlayer);
    // Slider values are milliseconds, as timeTexts shows with 65000 giving 01:05, so the range
    // before a sound is loaded spans 100 seconds.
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
    // The preview file of this play, in the play folder.
    const QString preview = window_->mediaPlayer->media().request().url().toLocalFile();
    QCOMPARE(QFileInfo(preview).absolutePath(), QFileInfo(window_->playDirPath).absoluteFilePath());
    // Previews are 48000 mono samples a second at 2 bytes each, that is 96000 bytes a second.
    // Twenty seconds make 1920000 bytes of samples, and the WAV header takes the file above that.
    QVERIFY(QFileInfo(preview).size() > 20 * 96000);
    QCOMPARE(window_->loadedSoundKey, tone_);
    QCOMPARE(window_->mediaPlayer->volume(), 50);
    QCOMPARE(window_->mediaPlayer->notifyInterval(), 10);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Pause"));
    QVERIFY(button("btStop")->isEnabled());

    // Paused at once, before the sink has taken a sample.
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PausedState);
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Play"));
    QVERIFY(button("btStop")->isEnabled());
    // The total time appears once the player has read the file. The wait after it gives a late
    // load event time to arrive, and the player must still be paused then.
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
    // After the natural end the position is back at zero, so the next click plays from the start.
    // It again uses the loaded file, because tone_ is still missing.
    QCOMPARE(window_->mediaPlayer->position(), qint64(0));

    // Play again and stop.
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    // A position as the player reports it while playing.
    QVERIFY(QMetaObject::invokeMethod(window_.get(), "updatePosition", Q_ARG(qint64, 3000)));
    button("btStop")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);
    QVERIFY(!button("btStop")->isEnabled());
    QCOMPARE(widget<QSlider>(*window_, "horizontalSliderPlay")->value(), 0);
    QCOMPARE(text("labProcessTime"), QStringLiteral("00:00"));
    // A position the player took before the stop and reports after it changes nothing.
    QVERIFY(QMetaObject::invokeMethod(window_.get(), "updatePosition", Q_ARG(qint64, 3000)));
    QCOMPARE(widget<QSlider>(*window_, "horizontalSliderPlay")->value(), 0);
    QCOMPARE(text("labProcessTime"), QStringLiteral("00:00"));
    QCOMPARE(window_->playPosition, qint64(0));
    QCOMPARE(button("btPlay")->toolTip(), QStringLiteral("Play"));
    QVERIFY(dialogs_.calls.isEmpty());
    // Later tests play the same shared file, so it is made again after its removal above.
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=20", tone_}));
}

void TestAppAudio::anotherSoundStopsThePreview()
{
    open();
    select(row(0, 0));
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    select(row(0, 1));
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);
    QCOMPARE(text("labSong"), QStringLiteral("Beep"));
    // The two keys have different jobs: selectedSoundKey follows the choice in the list, while
    // loadedSoundKey names the sound whose converted file the player holds. They differ from the
    // moment another sound is chosen until play is pressed.
    QCOMPARE(window_->selectedSoundKey, beep_);
    QCOMPARE(window_->loadedSoundKey, tone_); // converted only when play is pressed
    QVERIFY(button("btPlay")->isEnabled());
    button("btPlay")->click();
    QCOMPARE(window_->loadedSoundKey, beep_);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    QVERIFY(dialogs_.calls.isEmpty());
}

void TestAppAudio::presetAndGroupRows()
{
    open();
    addPresetGroup();
    select(row(0, 0));
    button("btPlay")->click();
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);

    // A preset sound: playing stops and both buttons go off.
    select(row(1, 0));
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);
    QVERIFY(!button("btPlay")->isEnabled());
    QVERIFY(!button("btStop")->isEnabled());
    QCOMPARE(text("labSong"), QStringLiteral("Internal kick"));
    // A disabled button ignores click(), so the slot is called directly to reach its own check for
    // preset sounds.
    QVERIFY(QMetaObject::invokeMethod(window_.get(), "on_btPlay_clicked"));
    QCOMPARE(shown(dialogs_), QStringList{"information/Error/Play preset sound is not supported!"});
    QCOMPARE(window_->loadedSoundKey, tone_);

    // A group row: the same, and the key stays what it was.
    select(row(0, 0));
    // Going back to a playable sound switches the button on, so that finding it off below can only
    // come from the group row.
    QVERIFY(button("btPlay")->isEnabled());
    view()->setCurrentIndex(window_->soundModel->index(0, 0));
    window_->selectSoundForPreview();
    QVERIFY(!button("btPlay")->isEnabled());
    QVERIFY(!button("btStop")->isEnabled());
    QCOMPARE(window_->selectedSoundKey, tone_);
    QCOMPARE(button("btPlay")->styleSheet(),
             QStringLiteral("border-image:url(:/new/prefix1/res/play4.png);"));
}

void TestAppAudio::conversionFailureIsShownTwice()
{
    open();
    select(row(0, 0));
    button("btPlay")->click();
    QCOMPARE(window_->loadedSoundKey, tone_);
    select(row(0, 2));
    button("btPlay")->click();
    // The first message comes from the failed conversion and names the file, the second from the
    // play step that gets no result. Their order is part of the check.
    QCOMPARE(shown(dialogs_), (QStringList{"information/Error/File not found:" + gone_,
                                           "information/Error/Play error!"}));
    // The key is emptied on failure. If it still named the tone, choosing the tone again would
    // look like a sound that is already loaded.
    QVERIFY(window_->loadedSoundKey.isEmpty());
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);

    // The sound played before the failure is converted again, not taken for still loaded.
    select(row(0, 0));
    button("btPlay")->click();
    QCOMPARE(window_->loadedSoundKey, tone_);
    QVERIFY(!window_->mediaPlayer->media().isNull());
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    // Still the two messages from the failure, so the second conversion of the tone added none.
    QCOMPARE(dialogs_.calls.size(), 2);
}

// A preview conversion that runs past a second shows the progress; its Cancel stops ffmpeg
// (an ffmpeg beside the program that hangs) and nothing is said or played.
void TestAppAudio::slowPreviewCanBeCancelled()
{
    const QString fake = QDir(QCoreApplication::applicationDirPath()).filePath("ffmpeg");
    // Makes sure that the script written below does not overwrite an existing program, which the
    // guard would then delete.
    QVERIFY(!QFileInfo::exists(fake));
    // A failed QVERIFY returns from the function at once. The destructor removes the script on
    // that path too, as otherwise later previews would start the hanging program instead of the
    // real one.
    struct Remove {
        QString path;
        ~Remove() { QFile::remove(path); }
    } remove{fake};
    const QString pidFile = files_.filePath("preview-ffmpeg.pid");
    // The shell writes its own process id and is then replaced by sleep through exec, which keeps
    // the id. The number in the file is therefore that of the process which hangs, not of a parent
    // that has already ended.
    QVERIFY(writeFile(fake, "#!/bin/sh\necho $$ > \"$KW_HANGING_PID\"\nexec sleep 60\n"));
    QVERIFY(QFile(fake).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner));
    qputenv("KW_HANGING_PID", QFile::encodeName(pidFile));
    open();
    select(row(0, 0));
    dialogs_.calls.clear();
    // The cancel waits for the id file, so it comes when the program is certainly running and not
    // before it has started.
    dialogs_.cancelWhen = [&] { return QFileInfo::exists(pidFile); };
    button("btPlay")->click();
    // The callback refers to the local pidFile and must not outlive this function.
    dialogs_.cancelWhen = nullptr;

    QCOMPARE(dialogs_.progressShown, QStringList{"Please wait...|The sound is being converted..."});
    QVERIFY(!dialogs_.progressOpen);
    QCOMPARE(shown(dialogs_), QStringList());
    const qint64 pid = readFile(pidFile).trimmed().toLongLong();
    // Also guards the next line: kill() with an id of 0 would address the test's own process
    // group.
    QVERIFY(pid > 0);
    // Signal 0 delivers nothing and only asks whether the process exists. An ended child that
    // nobody has waited for still counts as existing, so this also requires that the program was
    // reaped.
    QVERIFY2(::kill(pid_t(pid), 0) != 0, "ffmpeg still runs");
    QVERIFY(window_->loadedSoundKey.isEmpty());
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::StoppedState);
}

void TestAppAudio::timeTexts()
{
    open();
    // The signal is emitted by hand because setValue() does not send sliderMoved, which belongs to
    // dragging the handle. No player exists yet, so the time must be shown without one.
    emit widget<QSlider>(*window_, "horizontalSliderPlay")->sliderMoved(65000);
    QCOMPARE(text("labProcessTime"), QStringLiteral("01:05"));
    QCOMPARE(window_->playPosition, qint64(65000));
    // 3725000 ms are 1 hour, 2 minutes and 5 seconds. The texts have only minutes and seconds and
    // the hour is dropped, which leaves 02:05.
    QCOMPARE(positionText(3725000), QStringLiteral("02:05"));
    QCOMPARE(durationText(3725000), QStringLiteral("02:05"));
    // Part seconds are cut off, not rounded: 59.999 seconds stay 00:59 and do not become 01:00.
    QCOMPARE(durationText(59999), QStringLiteral("00:59"));
}

void TestAppAudio::spaceKeyPlaysAndPauses()
{
    open();
    addPresetGroup();
    view()->setFocus();
    // Moved there by the keyboard: no press ran the preview steps.
    view()->setCurrentIndex(row(0, 1));
    // The key press has to take over the current row itself, since selectSoundForPreview() has not
    // run for it. Otherwise no sound would be selected to play.
    QTest::keyClick(view(), Qt::Key_Space);
    QCOMPARE(window_->loadedSoundKey, beep_);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    QTest::keyClick(view(), Qt::Key_Space);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PausedState);

    // Preset sounds and group rows: nothing happens.
    view()->setCurrentIndex(row(1, 0));
    // The player is paused on "Beep" at this point. Space on a row that cannot be played must
    // neither resume it nor stop it.
    QTest::keyClick(view(), Qt::Key_Space);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PausedState);
    view()->setCurrentIndex(window_->soundModel->index(0, 0));
    QTest::keyClick(view(), Qt::Key_Space);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PausedState);
    QCOMPARE(window_->loadedSoundKey, beep_);
    QVERIFY(dialogs_.calls.isEmpty());
}

void TestAppAudio::searchHitsSelectTheSound()
{
    open();
    auto *line = widget<QLineEdit>(*window_, "lineEdit");
    // The letter occurs in "Tone", "Beep" and "Gone" but not in the group name "Drums", so the
    // hits follow the order of the sounds.
    line->setText("e");
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(text("labSong"), QStringLiteral("Tone"));
    QCOMPARE(window_->selectedSoundKey, tone_);
    QVERIFY(button("btPlay")->isEnabled());
    button("btFindNext")->click();
    QCOMPARE(text("labSong"), QStringLiteral("Beep"));
    QCOMPARE(window_->selectedSoundKey, beep_);
    button("btFindPrevious")->click();
    QCOMPARE(window_->selectedSoundKey, tone_);
}

void TestAppAudio::dragCarriesThePressedRow_data()
{
    QTest::addColumn<bool>("midi");
    QTest::newRow("sound list") << false;
    QTest::newRow("MIDI list") << true;
}

// With two rows selected, a press on the second drags the second.
void TestAppAudio::dragCarriesThePressedRow()
{
    QFETCH(bool, midi);
    open();
    if (midi)
        button("btMidi")->click();
    QTreeView *list = view(midi);
    list->expandAll();
    list->selectionModel()->select(QItemSelection(row(0, 0, midi), row(0, 1, midi)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Both rows must really be selected before the press. With a single row selected, the test
    // could not tell the pressed row from the selection.
    QCOMPARE(list->selectionModel()->selectedRows().size(), 2);
    const QModelIndex second = row(0, 1, midi);
    const QString name = second.data().toString();
    const QString key = second.sibling(second.row(), 1).data().toString();
    QCOMPARE(pressRow(list, second), (name + '*' + key).toUtf8());
    // In the sound list the press also runs the preview steps, so the pressed sound becomes the
    // selected one although the drag was cancelled.
    if (!midi) {
        QCOMPARE(text("labSong"), QStringLiteral("Beep"));
        QCOMPARE(window_->selectedSoundKey, beep_);
    }
}

void TestAppAudio::exportThroughTheWindow()
{
    fixture::File content;
    content.sounds = {{"Kick", QByteArray(100, '\x21')}, {"Snare", QByteArray(6, '\x42')}};
    // The length is given because the data contains zero bytes, and without it the array would end
    // at the first of them. The 18 bytes are 4 + 4 + 4 + 2 + 4.
    content.midi = {{"groove", QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60MTrk", 18)}};
    const QString pad = files_.filePath("export.pcdx");
    QVERIFY(writeFile(pad, fixture::sealed(content.build())));
    QTemporaryDir out;
    open();

    view()->setCurrentIndex(window_->soundModel->index(0, 0));
    // Answers are queued before the action that asks for them, because the scripted dialog takes
    // its answer as soon as it is opened.
    dialogs_.fileAnswers.enqueue({pad});
    button("btSoundImport")->click();
    const QModelIndex group = window_->soundModel->index(1, 0);
    QCOMPARE(group.data().toString(), QStringLiteral("export User Sound"));
    view()->expandAll();
    // The group row is selected together with its two sounds. The export must warn about the group
    // once and still write both sounds.
    view()->selectionModel()->select(QItemSelection(group, group.sibling(group.row(), 1)),
                                     QItemSelectionModel::ClearAndSelect |
                                         QItemSelectionModel::Rows);
    view()->selectionModel()->select(QItemSelection(row(1, 0), row(1, 1)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    dialogs_.calls.clear();
    dialogs_.fileAnswers.enqueue({out.path()});
    contextActions().exportSound->trigger();
    const QString folder = QDir::toNativeSeparators(out.path());
    QCOMPARE(shown(dialogs_),
             (QStringList{"directory/Output/",
                          "warning/Warning/The export of sound group is not supported,\r\n"
                          "but this will not affect the sound export.",
                          "information/Done/Kick.wav is successfully exported.\r\n"
                          "Snare.wav is successfully exported.\r\nFile location:\r\n" +
                              folder}));
    // The first 44 bytes are the WAV header and the stored samples follow unchanged. "Snare" has 6
    // bytes of samples, so its file is 50 bytes long.
    QCOMPARE(readFile(out.filePath("Kick.wav")).mid(44), content.sounds[0].data);
    QCOMPARE(readFile(out.filePath("Snare.wav")).size(), 50);

    // The stored MIDI file, through the MIDI list.
    button("btMidi")->click();
    view(true)->setCurrentIndex(window_->midiModel->index(0, 0));
    dialogs_.fileAnswers.enqueue({pad});
    button("btMidiImport")->click();
    view(true)->expandAll();
    view(true)->selectionModel()->select(QItemSelection(row(1, 0, true), row(1, 0, true)),
                                         QItemSelectionModel::ClearAndSelect |
                                             QItemSelectionModel::Rows);
    dialogs_.calls.clear();
    dialogs_.fileAnswers.enqueue({out.path()});
    contextActions().exportMidi->trigger();
    // Entry 0 is the folder dialog and entry 1 the result. value() gives an empty string when
    // there is no second entry, so the comparison fails cleanly instead of reading past the end.
    QCOMPARE(shown(dialogs_).value(1),
             "information/Done/groove.mid is successfully exported.\r\nFile location:\r\n" +
                 folder);
    // Compared from the first byte, because a MIDI file is written out as stored and gets no
    // header.
    QCOMPARE(readFile(out.filePath("groove.mid")), content.midi[0].data);

    // Cancelled after the first file: it is removed again, and no box is shown.
    view()->selectionModel()->select(QItemSelection(row(1, 0), row(1, 1).sibling(1, 1)),
                                     QItemSelectionModel::ClearAndSelect |
                                         QItemSelectionModel::Rows);
    QTemporaryDir cancelledOut;
    dialogs_.calls.clear();
    dialogs_.cancelAt = 50;
    dialogs_.fileAnswers.enqueue({cancelledOut.path()});
    contextActions().exportSound->trigger();
    QCOMPARE(shown(dialogs_), QStringList{"directory/Output/"});
    QCOMPARE(dialogs_.progressShown.last(),
             QStringLiteral("Please wait...|File is being exported..."));
    // Hidden files are listed as well, so a partly written dot file left behind would also fail
    // the test.
    QCOMPARE(QDir(cancelledOut.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(window_->statusBar()->currentMessage(), QStringLiteral("Export cancelled."));
    QVERIFY(!dialogs_.progressOpen);
    // Switches the cancel off again, so that it cannot act on what follows in this test.
    dialogs_.cancelAt = -1;

    // No folder chosen.
    dialogs_.calls.clear();
    // No answer is queued here, which stands for closing the folder dialog without a choice. The
    // MIDI row selected earlier is still selected.
    contextActions().exportMidi->trigger();
    QCOMPARE(shown(dialogs_), (QStringList{"directory/Output/",
                                           "information/Error/The output file path is not set."}));
}

void TestAppAudio::preparedSoundsInPreviewAndExport()
{
    // The same hit after 100 ms of silence in two groups; only "Hits" trims it.
    const QString hit = QStringLiteral("aevalsrc='if(gte(t,0.1),0.5*exp(-(t-0.1)*9)*"
                                       "sin(2*PI*180*(t-0.1)),0)':s=48000:d=0.5");
    const QString late = files_.filePath("late.flac");
    const QString loop = files_.filePath("loop.flac");
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", hit, late}));
    QVERIFY(ffmpeg({"-f", "lavfi", "-i", hit, loop}));
    const QString rawReference = files_.filePath("late.reference.raw");
    // Decoded to bare samples in the preview's format, so the prepared data can be compared with
    // it byte for byte.
    QVERIFY(ffmpeg({"-i", late, "-ar", "48000", "-ac", "1", "-f", "s16le", rawReference}));
    const QByteArray reference = readFile(rawReference);
    QVERIFY(reference.size() > 40000);
    const LibraryList sounds{{"Hits", {{"Late", late}}}, {"Loops", {{"Loop", loop}}}};
    QVERIFY(QDir().mkpath(QFileInfo(libraryFilePath("soundlist.xml")).path()));
    QVERIFY(writeLibraryXml(libraryFilePath("soundlist.xml"), sounds));
    window_ = std::make_unique<MainWindow>(nullptr, &dialogs_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    dialogs_.calls.clear();

    // Right-click on a sound of "Hits": the dialog offers the library's set and the group's.
    view()->setCurrentIndex(row(0, 0));
    PreparationChoice offered;
    offered.groupName = "Hits";
    offered.group = offered.library;
    PreparationChoice answer = offered;
    // The library's set and the group's set are given different values, so storing one in place of
    // the other would show in the checks below.
    answer.library.normalize = false;
    answer.library.thresholdDb = -45;
    answer.groupHasOwn = true;
    answer.group.trimStart = true;
    dialogs_.preparationAnswers.enqueue(answer);
    contextActions().prepareSounds->trigger();
    QCOMPARE(dialogs_.preparationShown.size(), 1);
    QVERIFY(dialogs_.preparationShown[0] == offered);
    // The one recorded call is the preparation dialog itself. Previewing below must leave the
    // count at 1, which means that no message was shown.
    QVERIFY2(dialogs_.calls.size() == 1, qPrintable(shown(dialogs_).join('\n')));

    // Kept: the library's set in the settings, the group's beside the list files.
    QVERIFY(readLibraryPreparation() == answer.library);
    const QString groupFile = libraryFilePath("soundprepare.json");
    QCOMPARE(QFileInfo(groupFile).path(), QFileInfo(libraryFilePath("soundlist.xml")).path());
    GroupPreparations groups;
    QVERIFY(readGroupPreparations(groupFile, groups));
    QCOMPARE(groups.keys(), QStringList{"Hits"});
    QVERIFY(groups.value("Hits") == answer.group);

    // The preview plays the trimmed sound and the list shows its length.
    // The file the player holds.
    const auto preview = [this] {
        return window_->mediaPlayer->media().request().url().toLocalFile();
    };
    select(row(0, 0));
    button("btPlay")->click();
    QVERIFY2(dialogs_.calls.size() == 1, qPrintable(shown(dialogs_).join('\n')));
    const QByteArray trimmed = readFile(preview()).mid(44);
    // The silence is 4800 samples. At least 4700 must be gone, which leaves a little room for
    // where the trimming finds the start of the hit.
    QVERIFY(trimmed.size() < reference.size() - 2 * 4700);
    // The result has to equal the tail of the reference: only the beginning is cut, and the
    // samples that stay are not altered.
    QVERIFY(trimmed == reference.mid(reference.size() - trimmed.size()));
    const QString tip = row(0, 0).data(Qt::ToolTipRole).toString();
    // The times are bytes divided by 96000. If exactly 9600 of 48000 bytes were cut, the text
    // would be "0.400 s (0.100 s of silence trimmed)".
    QCOMPARE(tip, QStringLiteral("%1 s (%2 s of silence trimmed)")
                      .arg(trimmed.size() / 96000.0, 0, 'f', 3)
                      .arg((reference.size() - trimmed.size()) / 96000.0, 0, 'f', 3));
    QCOMPARE(row(0, 0).sibling(0, 1).data(Qt::ToolTipRole).toString(), tip);
    QCOMPARE(window_->soundList.size(), sounds.size());

    // The group that follows the library (all off) previews ffmpeg's own WAV.
    window_->mediaPlayer->stop();
    select(row(1, 0));
    button("btPlay")->click();
    RecordingReporter reporter;
    const QString plainWav = files_.filePath("loop.plain.wav");
    QVERIFY(convertSound(loop, plainWav, true, {}, reporter) > 0);
    // Whole files are compared, header included. A sound without preparation must come out exactly
    // as a conversion with an empty set writes it.
    QVERIFY(readFile(preview()) == readFile(plainWav));
    QVERIFY(row(1, 0).data(Qt::ToolTipRole).toString().isEmpty());
    window_->mediaPlayer->stop();

    // Export writes the trimmed hit for "Hits" and the whole one for "Loops".
    PadRecord &pad = window_->userKits()[0].pads[0];
    pad.sound1Key = late;
    pad.sound1Name = "Late";
    pad.sound2Key = loop;
    pad.sound2Name = "Loop";
    const QString out = files_.filePath("prepared.pcdx");
    dialogs_.fileAnswers.enqueue({out});
    button("btKitCreate")->click();
    QCOMPARE(dialogs_.calls.last().title, QStringLiteral("Done"));
    const ImportedContent written = importContent(out);
    QCOMPARE(int(written.image.sound.count), 2);
    // The entries follow the order of the pad's two sounds, and their lengths count the sample
    // bytes alone. The first matches the trimmed preview and the second the full reference.
    QCOMPARE(qint64(written.image.sound.entries[0].dataLength), qint64(trimmed.size()));
    QCOMPARE(qint64(written.image.sound.entries[1].dataLength), qint64(reference.size()));

    // Back to the library's set: the file goes, and so does the length shown.
    answer.groupHasOwn = false;
    dialogs_.preparationAnswers.enqueue(answer);
    // This time the group row is current instead of a sound in it. The dialog must find the same
    // group either way.
    view()->setCurrentIndex(row(0, 0).parent());
    contextActions().prepareSounds->trigger();
    QCOMPARE(dialogs_.preparationShown.last().groupName, QStringLiteral("Hits"));
    QVERIFY(dialogs_.preparationShown.last().groupHasOwn);
    QVERIFY(!QFileInfo::exists(groupFile));
    QVERIFY(row(0, 0).data(Qt::ToolTipRole).toString().isEmpty());
    // "Loop" was played last, so its key may remain. The key of "Late" must not, since its trimmed
    // preview no longer fits the settings.
    QVERIFY(window_->loadedSoundKey.isEmpty() || window_->loadedSoundKey == loop);
}

void TestAppAudio::preparationDialogWidgets()
{
    PreparationChoice choice;
    choice.groupName = "Kicks";
    choice.library.normalize = true;
    choice.group = choice.library;
    PreparationDialog dialog(choice);
    auto *groupBox = dialog.findChild<QGroupBox *>("groupBox");
    auto *threshold = dialog.findChild<QSpinBox *>("groupThreshold");
    QVERIFY(groupBox && threshold);
    QVERIFY(!groupBox->isChecked());
    // The group's fields start from the library's set.
    QVERIFY(dialog.findChild<QCheckBox *>("groupNormalize")->isChecked());
    // The threshold belongs to trimming, so it stays disabled until the group has its own set and
    // its trim box is ticked.
    QVERIFY(!threshold->isEnabled());
    QCOMPARE(threshold->minimum(), kMinThresholdDb);
    QCOMPARE(threshold->maximum(), kMaxThresholdDb);
    // A dialog that nobody edited must return exactly what it was given, although the group's
    // fields already show the library's values.
    QVERIFY(dialog.choice() == choice);

    groupBox->setChecked(true);
    dialog.findChild<QCheckBox *>("groupTrim")->setChecked(true);
    QVERIFY(threshold->isEnabled());
    threshold->setValue(-35);
    // The group's set is only filled from the library's when the dialog opens. Switching this off
    // later must leave the group's own normalize on, as checked below.
    dialog.findChild<QCheckBox *>("libraryNormalize")->setChecked(false);
    const PreparationChoice edited = dialog.choice();
    QVERIFY(edited.groupHasOwn);
    QVERIFY(edited.group.trimStart && edited.group.normalize);
    QCOMPARE(edited.group.thresholdDb, -35);
    QVERIFY(!edited.library.isActive());

    // Without a group there is only the library's set.
    PreparationDialog libraryOnly(PreparationChoice{});
    // An empty group name means that the choice concerns the library alone, so the group's part is
    // not created at all.
    QVERIFY(!libraryOnly.findChild<QGroupBox *>("groupBox"));
    QVERIFY(libraryOnly.choice() == PreparationChoice{});
}

// Play, pause, stop, Space and switches in fast turns: whenever the player settles, it holds
// and plays the sound that is selected and named, with that sound's duration.
void TestAppAudio::burstOfSwitchesPlaysTheSelectedSound()
{
    open();
    auto *chime = new QStandardItem(QStringLiteral("Chime"));
    // The new row comes after "Gone" and has index 3. "Gone" itself is left out of the table
    // below, because it could never be played.
    window_->soundModel->item(0)->appendRow({chime, new QStandardItem(chime_)});
    view()->expandAll();
    view()->setFocus();
    struct Sound {
        QModelIndex row;
        QString name, key, duration;
        qint64 samples; // bytes of sample data in its preview file
    };
    const Sound sounds[] = {{row(0, 0), "Tone", tone_, "00:20", 20 * 96000},
                            {row(0, 1), "Beep", beep_, "00:01", 96000},
                            {row(0, 3), "Chime", chime_, "00:03", 3 * 96000}};
    // A fixed seed repeats the same choices in each run, so the step named in a failure can be
    // reached again. Unsigned arithmetic wraps by definition, and the upper 16 bits are used
    // because the low bits of such a generator vary poorly. The first draw is 54236, and 54236 % 3
    // is 2, so step 1 takes "Chime".
    quint32 seed = 12345;
    const auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    // A failed check in here leaves only the lambda. The caller therefore asks currentTestFailed()
    // afterwards and ends the test itself.
    const auto settlesOn = [this](const Sound &sound) {
        // The player exists once a sound has been played.
        if (!window_->mediaPlayer || window_->mediaPlayer->state() != QMediaPlayer::PlayingState)
            button("btPlay")->click();
        QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
        QCOMPARE(text("labSong"), sound.name);
        QCOMPARE(window_->loadedSoundKey, sound.key);
        const QUrl media = window_->mediaPlayer->media().request().url();
        // ffmpeg's header holds a few optional fields.
        const qint64 size = QFileInfo(media.toLocalFile()).size();
        // 44 bytes is the plain WAV header, and the upper limit leaves room for a header of up to
        // 199 bytes. The sounds differ by far more than that, so the size tells them apart.
        QVERIFY2(size >= sound.samples + 44 && size < sound.samples + 200,
                 qPrintable(QString::number(size)));
        QTRY_COMPARE(text("labTotalTime"), sound.duration);
        // 96 bytes make one millisecond, so the tone's 1920000 bytes give 20000 ms. Up to 100 ms
        // of difference is accepted.
        QTRY_VERIFY(qAbs(window_->mediaPlayer->duration() - sound.samples / 96) < 100);
        // Read once more after the duration has settled, so a late update from the sound before
        // cannot pass unnoticed.
        QCOMPARE(text("labTotalTime"), sound.duration);
    };
    // While the player plays, it plays the sound that the window names.
    int wrong = 0;
    // Counts mismatches instead of failing on the spot, because it also runs inside a drag's event
    // loop, where a failed check would leave only this lambda. The main loop tests the count after
    // each step.
    const auto playsWhatIsNamed = [this, &sounds, &wrong] {
        if (!window_->mediaPlayer || window_->mediaPlayer->state() != QMediaPlayer::PlayingState)
            return;
        for (const Sound &sound : sounds) {
            if (sound.name == text("labSong") && sound.key != window_->loadedSoundKey)
                ++wrong;
        }
    };
    const auto act = [this, &next, &playsWhatIsNamed] {
        // Between 0 and 3 actions are done. The limit is drawn once, and the other draws choose
        // the action and the length of a wait.
        for (quint32 actions = next(4); actions > 0; --actions) {
            switch (next(4)) {
            case 0:
                if (button("btPlay")->isEnabled())
                    button("btPlay")->click();
                break;
            case 1:
                QTest::keyClick(view(), Qt::Key_Space);
                break;
            case 2:
                if (button("btStop")->isEnabled())
                    button("btStop")->click();
                break;
            default:
                // Waits 0 to 4 ms, so that events of the player can arrive between two actions.
                QTest::qWait(int(next(5)));
            }
            playsWhatIsNamed();
        }
    };
    for (int step = 1; step <= 200; ++step) {
        const Sound &sound = sounds[next(3)];
        // A press runs the drag's own event loop, where clicks and keys arrive too.
        if (next(2) == 0)
            pressRow(view(), sound.row, act);
        else
            select(sound.row);
        // Runs again after the choice. On the drag path the actions thus happen both during the
        // drag and after it.
        act();
        QCOMPARE(wrong, 0);
        if (step % 25 == 0) {
            // Every 25th step, eight times in 200, the player is brought to rest on the sound
            // chosen last and checked completely.
            settlesOn(sound);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after step %1").arg(step)));
        }
    }
    QVERIFY2(dialogs_.calls.isEmpty(), qPrintable(shown(dialogs_).join('\n')));
}

// While the failure of one sound is shown, the user chooses and plays another: that one plays,
// and the first sound's "Play error!" does not come after it.
void TestAppAudio::resultForAnEarlierChoiceIsDropped()
{
    open();
    select(row(0, 2));
    // This runs inside the first click, while its message is still open. The inner click converts
    // and starts "Beep" before the outer one goes on, so the outer one finds that the selection
    // has changed.
    dialogs_.whileNextMessageOpen = [this] {
        select(row(0, 1));
        button("btPlay")->click();
    };
    button("btPlay")->click();
    QCOMPARE(shown(dialogs_), QStringList{"information/Error/File not found:" + gone_});
    QCOMPARE(text("labSong"), QStringLiteral("Beep"));
    QCOMPARE(window_->loadedSoundKey, beep_);
    QCOMPARE(window_->mediaPlayer->state(), QMediaPlayer::PlayingState);
    const qint64 size =
        QFileInfo(window_->mediaPlayer->media().request().url().toLocalFile()).size();
    QVERIFY2(size >= 96000 + 44 && size < 96000 + 200, qPrintable(QString::number(size)));
    // Only the file the player holds is left in the play folder.
    QCOMPARE(QDir(window_->playDirPath).entryList(QDir::Files).size(), 1);
}

// A replaced file can be noticed by its size or by its modification time. The rows test each sign
// for both uses of a stored sound.
void TestAppAudio::contentFileReplacedAfterImport_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("sameSize");
    QTest::newRow("export, other size") << false << false;
    QTest::newRow("export, same size, later time") << false << true;
    QTest::newRow("preview, other size") << true << false;
    QTest::newRow("preview, same size, later time") << true << true;
}

// A content file replaced on disk after its sounds were added: its stored sound is neither
// exported nor previewed from the offsets read before, and the message names the file.
void TestAppAudio::contentFileReplacedAfterImport()
{
    QFETCH(bool, preview);
    QFETCH(bool, sameSize);
    fixture::File content;
    content.sounds = {{"Kick", QByteArray(100, '\x21')}, {"Snare", QByteArray(6, '\x42')}};
    const QString pad = QDir::toNativeSeparators(files_.filePath("replaced.pcdx"));
    QVERIFY(writeFile(pad, fixture::sealed(content.build())));
    QTemporaryDir out;
    open();
    view()->setCurrentIndex(window_->soundModel->index(0, 0));
    dialogs_.fileAnswers.enqueue({pad});
    button("btSoundImport")->click();
    QCOMPARE(window_->soundModel->index(1, 0).data().toString(),
             QStringLiteral("replaced User Sound"));

    // Another file under the same name: the sounds swapped, or one more sound.
    fixture::File other = content;
    // Swapping the 100 and the 6 bytes keeps the total, so the size stays the same while the old
    // offsets point at the wrong data. Adding a third sound makes the file longer.
    if (sameSize)
        std::swap(other.sounds[0].data, other.sounds[1].data);
    else
        other.sounds.append({"Hat", QByteArray(10, '\x63')});
    const QByteArray replacement = fixture::sealed(other.build());
    // Confirms the premise of the data row: the sealed files are equally long exactly when the row
    // says so.
    QCOMPARE(replacement.size() == QFileInfo(pad).size(), sameSize);
    const QDateTime imported = QFileInfo(pad).lastModified();
    QVERIFY(writeFile(pad, replacement));
    if (sameSize) {
        QFile file(pad);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // With equal sizes only the time can give the change away. A quick rewrite might keep the
        // same time stamp on a coarse file system, so it is set to 60 seconds after the one seen
        // at import.
        QVERIFY(file.setFileTime(imported.addSecs(60), QFileDevice::FileModificationTime));
    }

    view()->expandAll();
    const QString changed = pad + ":The file has changed since it was imported. Please import it "
                                  "again.";
    dialogs_.calls.clear();
    if (preview) {
        select(row(1, 0));
        button("btPlay")->click();
        // A refused preview ends with the same closing message as a missing source file does,
        // whereas the export below shows a single warning.
        QCOMPARE(shown(dialogs_),
                 (QStringList{"information/Error/" + changed, "information/Error/Play error!"}));
        QVERIFY(window_->loadedSoundKey.isEmpty());
    } else {
        view()->selectionModel()->select(row(1, 0), QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
        dialogs_.fileAnswers.enqueue({out.path()});
        contextActions().exportSound->trigger();
        QCOMPARE(shown(dialogs_), (QStringList{"directory/Output/", "warning/Error/" + changed}));
        // The folder was chosen before the change was noticed, yet no file may be left in it, not
        // even an empty one.
        QVERIFY(QDir(out.path()).isEmpty());
    }

    // Imported again, the file's sounds are taken as they are now.
    window_->soundModel->removeRow(1);
    view()->setCurrentIndex(window_->soundModel->index(0, 0));
    dialogs_.fileAnswers.enqueue({pad});
    button("btSoundImport")->click();
    view()->expandAll();
    view()->selectionModel()->select(row(1, 0), QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    dialogs_.calls.clear();
    dialogs_.fileAnswers.enqueue({out.path()});
    contextActions().exportSound->trigger();
    // Only the start is compared, enough to tell the "Done" box from an error. The contents are
    // checked next.
    QCOMPARE(shown(dialogs_).value(1).left(14), QStringLiteral("information/Do"));
    // The file name is taken from the row, and the data must be that of the replacement. In the
    // same-size case this is the 6 bytes that had belonged to the other sound before the swap.
    QCOMPARE(readFile(out.filePath(row(1, 0).data().toString() + ".wav")).mid(44),
             other.sounds[0].data);
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAppAudio)
#include "test_app_audio.moc"
