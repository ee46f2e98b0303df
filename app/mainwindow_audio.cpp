// The window side of the audio: conversion, preview playback and export.
#include "dialogreporter.h"
#include "mainwindow.h"
#include "soundconversion.h"
#include "ui_mainwindow.h"

int MainWindow::convertSound(const QString &key, const QString &outputPath, bool asWav)
{
    DialogReporter reporter(dialogs());
    return int(::convertSound(key, outputPath, asWav, importedContents, reporter));
}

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
