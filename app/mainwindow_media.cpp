// The window side of generation, preview playback and export.
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::on_btKitCreate_clicked() {}

void MainWindow::on_btPlay_clicked() {}

void MainWindow::on_btStop_clicked() {}

void MainWindow::updatePosition(qint64) {}

void MainWindow::stateChanged(QMediaPlayer::State) {}

void MainWindow::mediaStatusChanged(QMediaPlayer::MediaStatus) {}

void MainWindow::showError(QMediaPlayer::Error) {}

void MainWindow::getduration() {}

void MainWindow::on_horizontalSliderPlay_sliderMoved(int) {}

void MainWindow::exportSound() {}

void MainWindow::exportMidi() {}
