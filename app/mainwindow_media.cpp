// The window side of import and generation.
#include "mainwindow.h"
#include "ui_mainwindow.h"

void MainWindow::on_btKitImport_clicked() {}

void MainWindow::on_btKitCreate_clicked() {}
