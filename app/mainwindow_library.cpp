// The window side of the sound and MIDI libraries: adding, deleting, renaming and searching.
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::loadLibraries() {}

void MainWindow::saveLibraries() {}

void MainWindow::searchSoundList() {}

void MainWindow::searchMidiList() {}

void MainWindow::on_btSoundAdd_clicked() {}

void MainWindow::on_btMidiAdd_clicked() {}

void MainWindow::on_btMidiRemove_clicked() {}

void MainWindow::on_btSoundRemove_clicked() {}

void MainWindow::on_btSoundImport_clicked() {}

void MainWindow::on_btMidiImport_clicked() {}

void MainWindow::soundListItemModelChanged(QStandardItem *) {}

void MainWindow::midiListItemModelChanged(QStandardItem *) {}

void MainWindow::on_btFindPrevious_clicked() {}

void MainWindow::on_btFindNext_clicked() {}
