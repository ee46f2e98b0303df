// The window side of the audio: conversion, preview playback and export.
#include "dialogreporter.h"
#include "itemkey.h"
#include "mainwindow.h"
#include "previewrequests.h"
#include "previewtime.h"
#include "soundconversion.h"
#include "storedexport.h"
#include "ui_mainwindow.h"
#include "waveformpeaks.h"
#include "waveformview.h"

#include <QDir>
#include <QFile>
#include <QShortcut>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUrl>

namespace {

const char kStoppedLook[] = "border-image:url(:/new/prefix1/res/play4.png);";
const char kPlayingLook[] = "border-image:url(:/new/prefix1/res/pause2.png);";
// Stretches of the sound in its outline: more than the view is wide on any screen.
constexpr int kWaveformColumns = 2048;

void setEnabledAndUpdate(QWidget *widget, bool enabled)
{
    widget->setEnabled(enabled);
    widget->update();
}

// The folder chosen for an export, in native form, remembered for the next one; empty when
// the dialog is cancelled.
QString chooseExportFolder(Dialogs &dialogs, RecentPlaces &places)
{
    const QString folder = QDir::toNativeSeparators(dialogs.getExistingDirectory(
        MainWindow::tr("Output"),
        places.folder(Place::ExportSound,
                      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))));
    places.rememberFolder(Place::ExportSound, folder);
    return folder;
}

} // namespace

int MainWindow::convertSound(const QString &key, const QString &outputPath, bool asWav)
{
    DialogReporter reporter(dialogs());
    return int(::convertSound(key, outputPath, asWav, kitState_.importedContents, reporter));
}

void MainWindow::setUpPlayer()
{
    // The player itself, with its multimedia plugins, is created by the first preview.
    ui->horizontalSliderPlay->setRange(0, 100000);
    setUpWaveform();

    auto *space = new QShortcut(QKeySequence(Qt::Key_Space), ui->treeViewSoundList);
    space->setContext(Qt::WidgetShortcut);
    connect(space, &QShortcut::activated, this, &MainWindow::playSelectedSound);
}

QMediaPlayer *MainWindow::player()
{
    if (mediaPlayer)
        return mediaPlayer;
    mediaPlayer = new QMediaPlayer(this);
    mediaPlayer->setVolume(50);
    connect(mediaPlayer, &QMediaPlayer::positionChanged, this, &MainWindow::updatePosition);
    connect(mediaPlayer, &QMediaPlayer::stateChanged, this, &MainWindow::stateChanged);
    connect(mediaPlayer, &QMediaPlayer::mediaStatusChanged, this, &MainWindow::mediaStatusChanged);
    connect(mediaPlayer, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            &MainWindow::showError);
    connect(mediaPlayer, &QMediaPlayer::durationChanged, this, &MainWindow::getduration);
    // The slider's sliderMoved reaches its slot through connect-by-name already; a second
    // connection would seek twice for every move.
    mediaPlayer->setNotifyInterval(10);
    return mediaPlayer;
}

QMediaPlayer::State MainWindow::playerState() const
{
    return mediaPlayer ? mediaPlayer->state() : QMediaPlayer::StoppedState;
}

void MainWindow::stopPlayer()
{
    if (mediaPlayer)
        mediaPlayer->stop();
}

void MainWindow::setUpWaveform()
{
    waveform_ = new WaveformView(ui->widget_5);
    waveform_->setObjectName(QStringLiteral("waveformView"));
    // Between the play buttons and the times.
    ui->verticalLayout_12->insertWidget(1, waveform_);
    connect(waveform_, &WaveformView::seekRequested, this, &MainWindow::seekPreview);
}

void MainWindow::drawWaveformOf(const QString &wavPath)
{
    stopWaveform();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto peaks = std::make_shared<WaveformPeaks>();
    const quint64 generation = peaksGeneration_;
    peaksCancel_ = cancel;
    peaksThread_.reset(QThread::create([wavPath, cancel, peaks] {
        *peaks = readWaveformPeaks(wavPath, kWaveformColumns, cancel.get());
    }));
    // Delivered on the window's thread once the reading has ended; a reading that was
    // cancelled or replaced meanwhile shows nothing.
    connect(peaksThread_.get(), &QThread::finished, this, [this, generation, peaks] {
        if (generation == peaksGeneration_)
            waveform_->setPeaks(*peaks);
    });
    peaksThread_->start();
}

void MainWindow::stopWaveform()
{
    ++peaksGeneration_;
    if (peaksCancel_)
        peaksCancel_->store(true);
    if (peaksThread_)
        peaksThread_->wait();
    peaksThread_.reset();
    peaksCancel_.reset();
}

void MainWindow::seekPreview(qint64 ms)
{
    QMediaPlayer *preview = player();
    if (preview->state() == QMediaPlayer::StoppedState)
        preview->pause();
    preview->setPosition(ms);
    playPosition = ms;
    ui->horizontalSliderPlay->setValue(int(ms));
    ui->labProcessTime->setText(positionText(ms));
}

void MainWindow::resetPlayerControls()
{
    setPlayLook(false);
    loadedSoundKey.clear();
    selectedSoundKey.clear();
    setEnabledAndUpdate(ui->btPlay, false);
    setEnabledAndUpdate(ui->btStop, false);
    stopWaveform();
    waveform_->clear();
    ui->stackedWidget_SoundMidi->setCurrentIndex(0);
}

void MainWindow::setPlayLook(bool playing)
{
    ui->btPlay->setStyleSheet(QString::fromLatin1(playing ? kPlayingLook : kStoppedLook));
    ui->btPlay->setToolTip(playing ? tr("Pause") : tr("Play"));
    ui->btPlay->update();
}

bool MainWindow::previewRow(const QString &name, const QString &key)
{
    if (name.isEmpty() || key.isEmpty()) {
        stopPlayer();
        setEnabledAndUpdate(ui->btPlay, false);
        setPlayLook(false);
        setEnabledAndUpdate(ui->btStop, false);
        return false;
    }
    setPlayLook(false);
    ui->labSong->setText(name);
    // The outline belongs to the sound the player holds.
    if (key != loadedSoundKey) {
        stopWaveform();
        waveform_->clear();
    }
    if (parseItemKey(key).form == ItemKey::Form::Internal) {
        stopPlayer();
        setEnabledAndUpdate(ui->btPlay, false);
        setEnabledAndUpdate(ui->btStop, false);
    } else if (playerState() != QMediaPlayer::StoppedState) {
        stopPlayer();
    } else {
        setEnabledAndUpdate(ui->btPlay, true);
    }
    // The named sound is the one a play asks for from now on, also while a drag of it runs.
    selectedSoundKey = key;
    return true;
}

void MainWindow::selectSoundForPreview()
{
    QTreeView *view = ui->treeViewSoundList;
    QModelIndex row = view->currentIndex();
    if (!row.isValid() || !view->selectionModel()->isRowSelected(row.row(), row.parent())) {
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        if (rows.isEmpty())
            return;
        row = rows.first();
    }
    const QString name = row.sibling(row.row(), 0).data().toString().trimmed();
    const QString key = row.sibling(row.row(), 1).data().toString().trimmed();
    previewRow(name, key);
}

void MainWindow::playSelectedSound()
{
    const QModelIndex row = ui->treeViewSoundList->currentIndex();
    if (!row.isValid() ||
        !ui->treeViewSoundList->selectionModel()->isRowSelected(row.row(), row.parent()))
        return;
    const QString key = row.sibling(row.row(), 1).data().toString().trimmed();
    if (key.isEmpty() || parseItemKey(key).form == ItemKey::Form::Internal)
        return;
    // The keyboard may have moved the selection since the last press.
    if (key != selectedSoundKey)
        selectSoundForPreview();
    if (ui->btPlay->isEnabled())
        on_btPlay_clicked();
}

void MainWindow::on_btPlay_clicked()
{
    player();
    if (selectedSoundKey != loadedSoundKey) {
        mediaPlayer->stop();
        if (parseItemKey(selectedSoundKey).form == ItemKey::Form::Internal) {
            dialogs().information(tr("Error"), tr("Play preset sound is not supported!"));
            return;
        }
        // The player lets go of the last preview; it then holds no sound.
        mediaPlayer->setMedia(QMediaContent());
        loadedSoundKey.clear();
        // Without the temporary folder there is nowhere to put the preview file.
        if (playDirPath.isEmpty()) {
            dialogs().information(tr("Error"), tr("Play error!"));
            return;
        }
        // The outline being read may be of the file this play replaces.
        stopWaveform();
        waveform_->clear();
        loadedPreviewPath_.clear();
        const PreviewRequests::Request request =
            previewRequests_.begin(selectedSoundKey, playDirPath);
        const SoundPreparation preparation = preparationOf(request.key);
        PreparedSound prepared;
        DelayedProgressReporter reporter(dialogs(), tr("Please wait..."),
                                         tr("The sound is being converted..."));
        // A close while the progress is shown cancels the conversion first.
        beginRun();
        const int length = convertPreparedSound(request.key, request.path, true, preparation,
                                                importedContents(), reporter, &prepared);
        reporter.finish();
        endRun();
        // Cancelled: ffmpeg was stopped and its output removed; nothing to say.
        if (reporter.wasCancelled()) {
            QFile::remove(request.path);
            return;
        }
        // The conversion's messages run event loops, in which another sound may have been
        // chosen or played: this result is then for an item that is no longer asked for.
        if (!previewRequests_.isCurrent(request, selectedSoundKey)) {
            QFile::remove(request.path);
            return;
        }
        if (length == 0) {
            dialogs().information(tr("Error"), tr("Play error!"));
            return;
        }
        loadedPreparation_ = preparation;
        if (prepared.prepared) {
            setSoundToolTip(request.key, preparedSoundText(prepared, preparation));
            preparedWith_.insert(request.key, preparation);
        }
        mediaPlayer->setMedia(QUrl::fromLocalFile(request.path));
        const QString replaced = previewRequests_.loaded(request);
        if (!replaced.isEmpty())
            QFile::remove(replaced);
        loadedSoundKey = request.key;
        loadedPreviewPath_ = request.path;
        drawWaveformOf(request.path);
    } else if (!waveform_->hasPeaks() && !peaksThread_ && !loadedPreviewPath_.isEmpty()) {
        // The outline was taken away while another sound was selected.
        drawWaveformOf(loadedPreviewPath_);
    }
    if (mediaPlayer->state() == QMediaPlayer::PlayingState)
        mediaPlayer->pause();
    else
        mediaPlayer->play();
}

void MainWindow::on_btStop_clicked()
{
    stopPlayer();
}

void MainWindow::updatePosition(qint64 position)
{
    // The player reports positions from its own thread: one taken before a stop can arrive
    // after it and must not move the slider and the text away from 0 again.
    if (playerState() == QMediaPlayer::StoppedState && position != 0)
        return;
    ui->horizontalSliderPlay->setValue(int(position));
    playPosition = position;
    ui->labProcessTime->setText(positionText(position));
    waveform_->setPosition(position);
}

void MainWindow::stateChanged(QMediaPlayer::State state)
{
    switch (state) {
    case QMediaPlayer::PlayingState:
        setPlayLook(true);
        setEnabledAndUpdate(ui->btPlay, true);
        setEnabledAndUpdate(ui->btStop, true);
        break;
    case QMediaPlayer::PausedState:
        setPlayLook(false);
        setEnabledAndUpdate(ui->btStop, true);
        break;
    case QMediaPlayer::StoppedState:
        setPlayLook(false);
        setEnabledAndUpdate(ui->btStop, false);
        mediaPlayer->setPosition(0);
        updatePosition(0);
        break;
    }
}

void MainWindow::mediaStatusChanged(QMediaPlayer::MediaStatus) {}

void MainWindow::showError(QMediaPlayer::Error) {}

void MainWindow::getduration()
{
    const qint64 duration = mediaPlayer->duration();
    ui->horizontalSliderPlay->setMaximum(int(duration));
    ui->labTotalTime->setText(durationText(duration));
}

void MainWindow::on_horizontalSliderPlay_sliderMoved(int position)
{
    if (mediaPlayer)
        mediaPlayer->setPosition(position);
    playPosition = position;
    ui->labProcessTime->setText(positionText(position));
    waveform_->setPosition(position);
}

QVector<ExportRow> MainWindow::exportRowsOf(QTreeView *view) const
{
    QVector<ExportRow> rows;
    for (const QModelIndex &name : view->selectionModel()->selectedRows(0)) {
        ExportRow row;
        row.isGroup = !name.parent().isValid();
        row.name = name.data().toString();
        row.key = name.sibling(name.row(), 1).data().toString();
        rows.append(row);
    }
    return rows;
}

void MainWindow::exportSound()
{
    exportStored(ExportKind::SoundWav, ui->treeViewSoundList);
}

void MainWindow::exportMidi()
{
    exportStored(ExportKind::Midi, ui->treeViewMidiList);
}

void MainWindow::exportStored(ExportKind kind, QTreeView *view)
{
    const QString folder = chooseExportFolder(dialogs(), places_);
    DialogReporter reporter(dialogs());
    const bool showsProgress = !folder.isEmpty();
    if (showsProgress) {
        beginRun();
        dialogs().showProgress(tr("Please wait..."), tr("File is being exported..."));
    }
    bool cancelled = false;
    exportRows(kind, exportRowsOf(view), folder, kitState_.importedContents, reporter, &cancelled);
    if (!showsProgress)
        return;
    dialogs().closeProgress();
    if (cancelled)
        statusBar()->showMessage(tr("Export cancelled."));
    endRun();
}
